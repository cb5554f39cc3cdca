// velvane-export: writes design documents, data, INSERT or CREATE statements
// of tables and views to files, as the output screens write them.
#include "catalogue/modDBInfo_S_Table.h"
#include "connection/AdoConnectString.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "connection/modPassword.h"
#include "controls/DialogSeam.h"
#include "core/modAppPaths.h"
#include "core/modCommon.h"
#include "core/modINI.h"
#include "core/modIdentifiers.h"
#include "output/modOthers_S_Batch.h"
#include "output/modOthers_S_Design.h"
#include "output/modOthers_S_Excel.h"
#include "output/modOthers_S_Report.h"
#include "output/modOthers_S_Text.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>
#include <cstdio>

namespace {

// Message boxes of the shared code become lines on the error output.
class ConsoleDialogs final : public DialogSeam {
public:
    MsgResult message(QWidget*, const QString& text, MsgIcon icon, MsgButtons, MsgResult defaultButton) override {
        if (icon != MsgIcon::Information) complain(text);
        return defaultButton;
    }
    std::optional<QString> inputBox(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString fileDialog(QWidget*, const FileDialogRequest&) override { return {}; }
    QString folderDialog(QWidget*, const QString&, const QString&) override { return {}; }
    void setClipboardText(const QString&) override {}
    QString clipboardText() override { return {}; }
    bool openTextViewer(const QString&) override { return false; }
    static void complain(const QString& text) {
        QString line = text;
        line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        std::fprintf(stderr, "velvane-export: %s\n", line.toUtf8().constData());
    }
};

int fail(const QString& text, int code) {
    ConsoleDialogs::complain(text);
    return code;
}

const char* kHelp =
    "Writes tables and views of a saved connection profile to files.\n\n"
    "  velvane-export [--settings FILE] --profile N|NAME --content design|data|insert|create\n"
    "                 --format csv|txt|xlsx|sql [--header] [--border] [--no-owner]\n"
    "                 (--out FILE | --out-dir DIR) [--where TEXT] [--kind KIND --owner OWNER | OBJECT...]\n\n"
    "Contents and formats: design csv|txt|xlsx, data csv|txt|xlsx, insert sql, create sql.\n"
    "OBJECT is owner.name (a bare name belongs to the login's default owner). --kind table|view\n"
    "with --owner NAME (or *) takes every object of that kind instead. --out writes every object\n"
    "to one file; --out-dir writes one file per object, named owner.name and the extension.\n"
    "The password comes from the secret store, or from VELVANE_PASSWORD when it is set.\n"
    "Exit status: 0 written, 1 wrong arguments, 2 profile, 3 login, 4 object, 5 writing.\n";

int profileIndex(const QString& wanted) {
    bool number = false;
    const int n = wanted.toInt(&number);
    if (number && n >= 0 && n < kProfileCount) return n;
    for (int i = 0; i < kProfileCount; ++i)
        if (!wanted.isEmpty() && F_ReadIni(F_ProfileSection(i), QStringLiteral("Name"), {}, gstrIniPath) == wanted)
            return i;
    return -1;
}

QStringList objectsOfKind(const QString& kind, const QString& owner) {
    QString sql = QStringLiteral(
                      "SELECT u.name, o.name FROM sysobjects o INNER JOIN sysusers u ON o.uid = u.uid "
                      "WHERE o.xtype = '") +
                  (kind == QLatin1String("view") ? QStringLiteral("V") : QStringLiteral("U")) + QStringLiteral("'");
    if (owner != QLatin1String("*"))
        sql += QStringLiteral(" AND UPPER(u.name) = N'") + owner.toUpper().replace(u'\'', QStringLiteral("''")) +
               QStringLiteral("'");
    sql += QStringLiteral(" ORDER BY u.name, o.name");
    AdoRecordset rs;
    rs.Open(sql, gstrConnect);
    QStringList names;
    for (; !rs.IsEOF(); rs.MoveNext()) names << rs.Value(0).toString() + u'.' + rs.Value(1).toString();
    return names;
}

void showProgress(int done, int total, const QString& name) {
    if (!::isatty(2)) return;
    std::fprintf(stderr, "\r[%d/%d] %s\033[K", done, total, name.toUtf8().constData());
    if (done == total) std::fprintf(stderr, "\r\033[K");
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    setDialogs(std::make_unique<ConsoleDialogs>());
    QCommandLineParser p;
    p.addOptions({{QStringLiteral("settings"), QString(), QStringLiteral("FILE")},
                  {QStringLiteral("profile"), QString(), QStringLiteral("N|NAME")},
                  {QStringLiteral("content"), QString(), QStringLiteral("CONTENT")},
                  {QStringLiteral("format"), QString(), QStringLiteral("FORMAT")},
                  {QStringLiteral("header"), QString()},
                  {QStringLiteral("border"), QString()},
                  {QStringLiteral("no-owner"), QString()},
                  {QStringLiteral("out"), QString(), QStringLiteral("FILE")},
                  {QStringLiteral("out-dir"), QString(), QStringLiteral("DIR")},
                  {QStringLiteral("where"), QString(), QStringLiteral("TEXT")},
                  {QStringLiteral("kind"), QString(), QStringLiteral("KIND")},
                  {QStringLiteral("owner"), QString(), QStringLiteral("OWNER")},
                  {QStringLiteral("help"), QString()}});
    if (!p.parse(app.arguments())) return fail(p.errorText(), 1);
    if (p.isSet(QStringLiteral("help"))) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    const QString content = p.value(QStringLiteral("content"));
    const QString format = p.value(QStringLiteral("format"));
    const bool fits =
        (content == QLatin1String("design") || content == QLatin1String("data"))
            ? QStringList{QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("xlsx")}.contains(format)
            : (content == QLatin1String("insert") || content == QLatin1String("create")) &&
                  format == QLatin1String("sql");
    if (!fits)
        return fail(
            QStringLiteral("内容[%1]と形式[%2]は組み合わせられません。--help を参照して下さい。").arg(content, format),
            1);
    const QString out = p.value(QStringLiteral("out")), outDir = p.value(QStringLiteral("out-dir"));
    if (out.isEmpty() == outDir.isEmpty())
        return fail(QStringLiteral("--out か --out-dir のどちらか一つを指定して下さい。"), 1);
    if (!outDir.isEmpty() && !QFileInfo(outDir).isDir())
        return fail(QStringLiteral("フォルダ[%1]が存在しません。").arg(outDir), 5);
    if (!out.isEmpty() && QFileInfo(out).isDir()) return fail(out + QStringLiteral("はフォルダです。"), 5);

    S_SetAppPaths(QCoreApplication::applicationDirPath());
    if (p.isSet(QStringLiteral("settings"))) gstrIniPath = p.value(QStringLiteral("settings"));
    const int index = profileIndex(p.value(QStringLiteral("profile")));
    auto key = [&](const char* k, const QString& d = {}) {
        return F_ReadIni(F_ProfileSection(index), QString::fromLatin1(k), d, gstrIniPath);
    };
    if (index < 0 || key("Server").isEmpty())
        return fail(QStringLiteral("プロファイル[%1]が見つかりません。").arg(p.value(QStringLiteral("profile"))), 2);
    QString pass = qEnvironmentVariable("VELVANE_PASSWORD");
    if (!qEnvironmentVariableIsSet("VELVANE_PASSWORD")) pass = F_LoadPass(key("Pass"));
    gstrConnect = F_MakeConnectString(key("LoginMode", QStringLiteral("0")) == QLatin1String("0") ? 0 : 1,
                                      key("Server"), key("DB"), key("User"), pass, key("Encrypt") == QLatin1String("1"),
                                      key("TrustServerCert") == QLatin1String("1"));
    QStringList objects = p.positionalArguments();
    try {
        gcnDB = std::make_shared<AdoConnection>();
        gcnDB->Open(gstrConnect);
        AdoRecordset who;
        who.Open(QStringLiteral("SELECT USER_NAME()"), *gcnDB);
        gstrDefaultOwner = who.IsEOF() ? QStringLiteral("dbo") : who.Value(0).toString();
        if (p.isSet(QStringLiteral("kind")))
            objects = objectsOfKind(p.value(QStringLiteral("kind")), p.isSet(QStringLiteral("owner"))
                                                                         ? p.value(QStringLiteral("owner"))
                                                                         : QStringLiteral("*"));
    } catch (const AdoError& e) { return fail(QStringLiteral("接続できません: ") + e.text(), 3); }
    if (objects.isEmpty()) return fail(QStringLiteral("出力するオブジェクトがありません。"), 4);
    bool anyView = false;
    for (QString& object : objects) {
        if (!object.contains(u'.')) object = gstrDefaultOwner + u'.' + object;
        QString owner, name;
        S_SplitOwnerName(object, owner, name);
        try {
            if (F_GetObjectID(owner, name) == 0)
                return fail(QStringLiteral("オブジェクト[%1]が見つかりません。").arg(object), 4);
        } catch (const AdoError& e) { return fail(e.text(), 4); }
        anyView = anyView || p.value(QStringLiteral("kind")) == QLatin1String("view");
    }

    const bool noOwner = p.isSet(QStringLiteral("no-owner"));
    const int total = int(objects.size());
    if (content == QLatin1String("design") || content == QLatin1String("create")) {
        BatchRequest r;
        r.intKind = anyView ? 1 : 0;
        r.intContent = content == QLatin1String("create") ? CreateSql
                       : format == QLatin1String("csv")   ? DesignCsv
                       : format == QLatin1String("txt")   ? DesignTxt
                                                          : DesignExcel;
        r.blnSepFile = out.isEmpty();
        r.blnNoSchema = noOwner;
        r.strPath = out.isEmpty() ? outDir : out;
        r.lstItems = objects;
        int done = 0;
        r.F_Continue = [&] {
            showProgress(done, total, objects.value(done));
            ++done;
            return true;
        };
        gblnNoMsg = true;
        const BatchResult result = F_RunBatch(r);
        showProgress(total, total, {});
        if (!result.strFailed.isEmpty()) return fail(F_BatchClosingText(r, result, true), 5);
        return 0;
    }

    ExcelBook book;
    if (!out.isEmpty() && format == QLatin1String("xlsx"))
        if (QString err = book.F_Begin(out); !err.isEmpty()) return fail(err, 5);
    for (int i = 0; i < total; ++i) {
        const QString& object = objects[i];
        showProgress(i, total, object);
        gblnIsTable = true;
        S_ReadTableInfo(object);
        const QString query = F_OutputQuery(object, p.value(QStringLiteral("where")), gstrPKColumns);
        const QString name = noOwner ? F_GetObjectName(object) : object;
        const QString ext = format == QLatin1String("xlsx") ? QStringLiteral(".xlsx") : u'.' + format;
        const QString file = out.isEmpty() ? QDir(outDir).filePath(name + ext) : out;
        OutputRun run;
        run.blnAppend = !out.isEmpty() && i > 0;
        OutputResult result;
        if (content == QLatin1String("insert"))
            result = F_WriteInsertFile(query, file, object, run);
        else if (format != QLatin1String("xlsx"))
            result = F_WriteDataFile(query, file, p.isSet(QStringLiteral("header")),
                                     format == QLatin1String("csv") ? u',' : u'\t', run);
        else if (out.isEmpty())
            result = F_WriteExcelData(query, file, p.isSet(QStringLiteral("header")), p.isSet(QStringLiteral("border")),
                                      name, run);
        else
            result = book.F_AddDataSheet(query, name, p.isSet(QStringLiteral("header")),
                                         p.isSet(QStringLiteral("border")), run);
        if (result.end == OutputEnd::QueryFailed)
            return fail(QString::number(result.lngError) + u' ' + result.strMessage, 4);
        if (result.end == OutputEnd::WriteFailed) return fail(result.strMessage, 5);
        if (result.end == OutputEnd::RowsLeftOut) ConsoleDialogs::complain(F_OutputResultText(result));
    }
    showProgress(total, total, {});
    if (book.F_IsOpen())
        if (QString err = book.F_Finish(); !err.isEmpty()) return fail(err, 5);
    return 0;
}
