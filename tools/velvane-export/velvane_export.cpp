// velvane-export: writes design documents, data, INSERT or CREATE statements
// of tables and views to files, as the output screens write them.
#include "basics/clsText.h"
#include "basics/modAppPaths.h"
#include "basics/modCommon.h"
#include "basics/modFileName.h"
#include "basics/modINI.h"
#include "basics/modINI_Option.h"
#include "basics/modIdentifiers.h"
#include "catalogue/modDBInfo_S.h"
#include "catalogue/modDBInfo_S_SqlText.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "connection/AdoConnectString.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "connection/modPassword.h"
#include "output/modOthers_S_Batch.h"
#include "output/modOthers_S_Design.h"
#include "output/modOthers_S_Excel.h"
#include "output/modOthers_S_File.h"
#include "output/modOthers_S_Report.h"
#include "output/modOthers_S_Text.h"
#include "services/modExeSQL_S.h"
#include "services/modNotice.h"
#include "services/modSession.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <functional>

#include <unistd.h>
#include <cstdio>

namespace {

// A failure or message of the shared code becomes a line on the error output.
void complain(const QString& text) {
    // Shared messages may span lines with CR LF. Joining them keeps each complaint on one line of
    // standard error, after the program's name.
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    std::fprintf(stderr, "velvane-export: %s\n", line.toUtf8().constData());
}

// A plain message box shows only the description; any other box shows the failure's full text.
void complainOfNotice(NoticeBox box, const Failure& failure) {
    complain(box == NoticeBox::Message ? failure.description : failure.text());
}

// Lets each check report its failure and return its exit code in one statement.
int fail(const QString& text, int code) {
    complain(text);
    return code;
}

// Printed unchanged by --help. The exit statuses it lists are the codes the functions below
// return: 1 from the argument checks, 2 and 3 from connectProfile, 4 from findObjects, 5 to 7
// while writing.
const char* kHelp =
    "Writes tables and views of a saved connection profile to files.\n\n"
    "  velvane-export [--settings FILE] --profile N|NAME --content design|data|insert|create\n"
    "                 --format csv|txt|xlsx|sql [--header] [--border] [--no-owner]\n"
    "                 (--out FILE | --out-dir DIR) [--where TEXT] [--encoding cp932|utf8|utf8-bom]\n"
    "                 [--kind KIND --owner OWNER | OBJECT...]\n\n"
    "Contents and formats: design csv|txt|xlsx, data csv|txt|xlsx, insert sql, create sql.\n"
    "OBJECT is owner.name, as T-SQL reads it ([own.er].[na]]me] for names with dots or brackets;\n"
    "a bare name belongs to the login's default owner): a table or view, or\n"
    "for create also a procedure, function or trigger. --kind table|view with --owner NAME (or *)\n"
    "takes every object of that kind instead; for create also --kind index|procedure|function|trigger.\n"
    "--out writes every object to one file; --out-dir writes one file per object, named owner.name\n"
    "and the extension (--no-owner: name alone, refused when two objects share a name). Characters\n"
    "a file name cannot hold (/ \\ : * ? \" < > |) become their full-width forms, a leading or\n"
    "trailing dot a full-width dot, control characters and trailing spaces _; two objects that would\n"
    "share a file (names alike but for those or for case) are refused before anything is written.\n"
    "--encoding: the text files' encoding, code page 932, UTF-8, or UTF-8 with a byte order mark\n"
    "(default: the option FILE_ENCODING of the settings, else cp932); workbooks are not affected.\n"
    "The settings are VLVN_S.ini of the folder the program keeps its files in (see the README).\n"
    "An object without rows gives a file with the heading alone (when asked) and \"0 rows\" here.\n"
    "The password comes from the secret store, or from VELVANE_PASSWORD when it is set.\n"
    "Exit status: 0 written, 1 wrong arguments, 2 profile, 3 login, 4 object, 5 writing,\n"
    "6 statement (the server refused the query, for example its --where),\n"
    "7 connection lost (the server went away after the login; standard error tells what reached the files).\n";

// Exit status 7 of the help text. A lost connection takes this code in place of 4, 5 or 6.
constexpr int kExitLinkLost = 7;

// After the login, a connection failure means the server went away.
bool isLinkLost(const MaybeFailure& failure) { return failure && failure->number == AdoErrorNumber::ConnectionFailed; }

// A number within the profile range is taken as an index first, so a profile named "3" cannot be
// reached by its name. Otherwise the first section whose Name equals the text wins, and -1 means
// none did. An empty text never matches, so unnamed profiles do not answer an empty --profile.
int profileIndex(const QString& wanted) {
    bool number = false;
    const int n = wanted.toInt(&number);
    if (number && n >= 0 && n < kProfileCount) return n;
    for (int i = 0; i < kProfileCount; ++i)
        if (!wanted.isEmpty() && F_ReadIni(F_ProfileSection(i), QStringLiteral("Name"), {}, gstrIniPath) == wanted)
            return i;
    return -1;
}

// Batch kinds (0 tables, 1 views, 2 indexes, 3 procedures, 4 functions, 7 triggers) by --kind word.
const QMap<QString, int> kKinds{{QStringLiteral("table"), 0},    {QStringLiteral("view"), 1},
                                {QStringLiteral("index"), 2},    {QStringLiteral("procedure"), 3},
                                {QStringLiteral("function"), 4}, {QStringLiteral("trigger"), 7}};

// The batch kind of a sysobjects type; -1 for a type nothing here writes.
int kindOfType(const QString& type) {
    // Trimmed and upper-cased before comparing, so "fn " and "FN" both give 4. Every type not
    // listed gives -1, which findObjects refuses.
    const QString t = type.trimmed().toUpper();
    if (t == QLatin1String("U")) return 0;
    if (t == QLatin1String("V")) return 1;
    if (t == QLatin1String("P")) return 3;
    if (t == QLatin1String("FN")) return 4;
    if (t == QLatin1String("TR")) return 7;
    return -1;
}

// Every object of a kind, as the batch takes them (an index with its key label and table).
QList<ListObject> objectsOfKind(int kind, const QString& owner) {
    QList<ListObject> items;
    AdoRecordset rs;
    // Indexes come from their own list query, with their table and key label. Every other kind
    // reads sysobjects below.
    if (kind == 2) {
        // Every owner's user tables, filtered here: one owner's list would hold its system tables' indexes.
        rs.Open(F_IndexListSQL(QStringLiteral("*"), false), gstrConnect);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const QString indexOwner = rs.Field(QStringLiteral("IDX_OWNER")).Value().toString();
            if (!F_OwnerPasses(owner, indexOwner)) continue;
            items << ListObject{{indexOwner, rs.Field(QStringLiteral("INDEX_NAME")).Value().toString()},
                                {rs.Field(QStringLiteral("TBL_OWNER")).Value().toString(),
                                 rs.Field(QStringLiteral("TABLE_NAME")).Value().toString()},
                                F_IndexKeyLabel(rs.Field(QStringLiteral("INDEX_TYPE")).Value().toLongLong())};
        }
        return items;
    }
    // Indexed by batch kind. Slot 2 is handled above, and slots 5 and 6 stay empty because neither
    // kKinds nor kindOfType produces them.
    static const char* types[] = {"U", "V", "", "P", "FN", "", "", "TR"};
    QString sql = QStringLiteral(
                      "SELECT u.name, o.name FROM sysobjects o INNER JOIN sysusers u ON o.uid = u.uid "
                      "WHERE o.xtype = '") +
                  QLatin1String(types[kind]) + QStringLiteral("'");
    // An --owner of * leaves out the filter. Otherwise u.name is upper-cased to compare with the
    // literal F_UpperNameLiteral makes of owner.
    if (owner != QLatin1String("*")) sql += QStringLiteral(" AND UPPER(u.name) = ") + F_UpperNameLiteral(owner);
    sql += QStringLiteral(" ORDER BY u.name, o.name");
    rs.Open(sql, gstrConnect);
    // Only the object's owner and name are filled; the table and key label stay empty for these
    // kinds.
    for (; !rs.IsEOF(); rs.MoveNext()) items << ListObject{{rs.Value(0).toString(), rs.Value(1).toString()}, {}, {}};
    return items;
}

// The sysobjects type of owner.name; "" when there is no such object.
QString typeOfObject(const QString& owner, const QString& name) {
    AdoRecordset rs;
    rs.Open(F_SqlLines({QStringLiteral("SELECT OBJ.xtype"), QStringLiteral("  FROM sysobjects OBJ, sysusers USR"),
                        QStringLiteral(" WHERE OBJ.uid = USR.uid"), F_NameCondition(QStringLiteral("OBJ.name"), name),
                        F_NameCondition(QStringLiteral("USR.name"), owner)}),
            gstrConnect);
    // Only the first row's type is used; no row gives the empty string that findObjects reports as
    // not found.
    return rs.IsEOF() ? QString() : rs.Value(0).toString();
}

void showProgress(int done, int total, const QString& name) {
    // Progress shows only on a terminal, so redirected error output holds just the complaints.
    // "\r" returns to the start of the line and "\033[K" clears the rest of it.
    if (!::isatty(2)) return;
    std::fprintf(stderr, "\r[%d/%d] %s\033[K", done, total, name.toUtf8().constData());
    // Once done reaches total the line is wiped, so later messages start on a clean line.
    if (done == total) std::fprintf(stderr, "\r\033[K");
}

// What the command line asks for, once checked.
struct Arguments {
    QString content;
    QString format;
    QString out;
    QString outDir;
    QString where;
    // Set for --content create, the only content that takes indexes, procedures, functions and
    // triggers.
    bool create = false;
    bool header = false;
    bool border = false;
    bool noOwner = false;
    int listKind = -1;                     // a --kind, or -1 for the objects named
    QString owner;                         // with --kind
    QStringList typed;                     // the OBJECT arguments as given
    QList<ListObject> objects;             // what is written, found on the server
    QList<int> kinds;                      // the batch kind of each object
    QStringList files;                     // --out-dir: the file of each object
    std::optional<TextEncoding> encoding;  // --encoding; else the settings' option
};

// The result of a step that lets the run go on.
constexpr int kGoOn = -1;

// OBJECT arguments arrive as positionals, not options. help is declared here like the other
// options, and main prints kHelp when it is set.
void addOptions(QCommandLineParser& p) {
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
                  {QStringLiteral("encoding"), QString(), QStringLiteral("ENCODING")},
                  {QStringLiteral("help"), QString()}});
}

// Content, format, kind and the place to write, before anything is opened.
int checkArguments(const QCommandLineParser& p, Arguments& a) {
    a.content = p.value(QStringLiteral("content"));
    a.format = p.value(QStringLiteral("format"));
    // design and data take csv, txt or xlsx, while insert and create take only sql. Any other
    // content, an empty one included, fails.
    const bool fits =
        (a.content == QLatin1String("design") || a.content == QLatin1String("data"))
            ? QStringList{QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("xlsx")}.contains(a.format)
            : (a.content == QLatin1String("insert") || a.content == QLatin1String("create")) &&
                  a.format == QLatin1String("sql");
    if (!fits)
        return fail(QStringLiteral("内容[%1]と形式[%2]は組み合わせられません。--help を参照して下さい。")
                        .arg(a.content, a.format),
                    1);
    a.create = a.content == QLatin1String("create");
    const QString kindWord = p.value(QStringLiteral("kind"));
    // An unknown word gives -1 and is refused below. Kinds above 1 need create: --kind index with
    // --content data gives 2 without create, so the run exits 1.
    a.listKind = p.isSet(QStringLiteral("kind")) ? kKinds.value(kindWord, -1) : -1;
    if (p.isSet(QStringLiteral("kind")) && (a.listKind < 0 || (a.listKind > 1 && !a.create)))
        return fail(QStringLiteral("--kind %1 は使えません。table と view はどの内容にも、index, procedure, "
                                   "function, trigger は --content create にだけ使えます。")
                        .arg(kindWord),
                    1);
    a.out = p.value(QStringLiteral("out"));
    a.outDir = p.value(QStringLiteral("out-dir"));
    // Exactly one of the two must be set; both empty or both set is refused.
    if (a.out.isEmpty() == a.outDir.isEmpty())
        return fail(QStringLiteral("--out か --out-dir のどちらか一つを指定して下さい。"), 1);
    // A missing folder exits 5, the writing status, not 1.
    if (!a.outDir.isEmpty() && !QFileInfo(a.outDir).isDir())
        return fail(QStringLiteral("フォルダ[%1]が存在しません。").arg(a.outDir), 5);
    if (!a.out.isEmpty() && QFileInfo(a.out).isDir()) return fail(a.out + QStringLiteral("はフォルダです。"), 5);
    // absoluteDir resolves a relative --out against the current directory, so "out.csv" is checked
    // in the working folder.
    if (!a.out.isEmpty() && !QFileInfo(a.out).absoluteDir().exists())
        return fail(QStringLiteral("フォルダ[%1]が存在しません。").arg(QFileInfo(a.out).absolutePath()), 5);
    if (p.isSet(QStringLiteral("encoding"))) {
        // Only the word is checked here. When --encoding is absent, connectProfile takes the
        // encoding from the settings.
        a.encoding = TextEncoding::F_FromWord(p.value(QStringLiteral("encoding")));
        if (!a.encoding)
            return fail(QStringLiteral("--encoding %1 は使えません。cp932, utf8, utf8-bom のどれかを指定して下さい。")
                            .arg(p.value(QStringLiteral("encoding"))),
                        1);
    }
    a.where = p.value(QStringLiteral("where"));
    a.header = p.isSet(QStringLiteral("header"));
    a.border = p.isSet(QStringLiteral("border"));
    a.noOwner = p.isSet(QStringLiteral("no-owner"));
    // Without --owner every owner is taken; * is the word objectsOfKind reads as no filter.
    a.owner = p.isSet(QStringLiteral("owner")) ? p.value(QStringLiteral("owner")) : QStringLiteral("*");
    // Used only when no --kind is given; a --kind lists its objects from the server instead.
    a.typed = p.positionalArguments();
    return kGoOn;
}

// The profile's connection, with its password from the secret store or
// VELVANE_PASSWORD; the encoding from the settings when none was given.
int connectProfile(const QCommandLineParser& p, Arguments& a) {
    // The application folders are chosen before --settings replaces gstrIniPath.
    S_SetAppPaths(F_ChooseAppFolders(QCoreApplication::applicationDirPath(), F_ProcessEnvironment()));
    if (p.isSet(QStringLiteral("settings"))) gstrIniPath = p.value(QStringLiteral("settings"));
    // A FILE_ENCODING value that F_FromSettingText rejects, or none at all, falls back to a
    // default TextEncoding rather than failing. From here on a.encoding is always set.
    if (!a.encoding)
        a.encoding =
            TextEncoding::F_FromSettingText(F_ReadIni(kIniSectionOption, kIniKeyFileEncoding, QString(), gstrIniPath))
                .value_or(TextEncoding());
    const int index = profileIndex(p.value(QStringLiteral("profile")));
    // Reads one key of the chosen profile, with d when the key is absent.
    auto key = [&](const char* k, const QString& d = {}) {
        return F_ReadIni(F_ProfileSection(index), QString::fromLatin1(k), d, gstrIniPath);
    };
    // A profile counts as missing when no index was found or it has no Server. index is tested
    // first, so key() never runs with -1.
    if (index < 0 || key("Server").isEmpty())
        return fail(QStringLiteral("プロファイル[%1]が見つかりません。").arg(p.value(QStringLiteral("profile"))), 2);
    // A set VELVANE_PASSWORD wins even when empty, so a blank password can override the stored
    // one.
    QString pass = qEnvironmentVariable("VELVANE_PASSWORD");
    if (!qEnvironmentVariableIsSet("VELVANE_PASSWORD")) pass = F_LoadPass(key("Pass"));
    // LoginMode "0", or no LoginMode, selects mode 0, and any other value mode 1. Encrypt and
    // TrustServerCert are on only for exactly "1".
    gstrConnect = F_MakeConnectString(key("LoginMode", QStringLiteral("0")) == QLatin1String("0") ? 0 : 1,
                                      key("Server"), key("DB"), key("User"), pass, key("Encrypt") == QLatin1String("1"),
                                      key("TrustServerCert") == QLatin1String("1"));
    try {
        gcnDB = std::make_shared<AdoConnection>();
        // A failed login throws AdoError, reported with exit 3.
        gcnDB->Open(gstrConnect);
    } catch (const AdoError& e) { return fail(QStringLiteral("接続できません: ") + e.text(), 3); }
    return kGoOn;
}

// The objects of the --kind, or the named ones with their kinds, each found on the server.
int findObjects(Arguments& a) {
    try {
        AdoRecordset who;
        who.Open(QStringLiteral("SELECT USER_NAME()"), *gcnDB);
        // The login's own user name becomes the owner of bare OBJECT names; dbo is used only when
        // the query yields no row.
        gstrDefaultOwner = who.IsEOF() ? QStringLiteral("dbo") : who.Value(0).toString();
        if (a.listKind >= 0) {
            a.objects = objectsOfKind(a.listKind, a.owner);
            // Every listed object gets the same kind, which keeps kinds parallel to objects.
            for (int i = 0; i < a.objects.size(); ++i) a.kinds << a.listKind;
        } else {
            for (const QString& typed : a.typed) {
                ObjectName object = F_ParseTypedName(typed);
                // Names typed without an owner take gstrDefaultOwner, so typeOfObject always gets
                // both parts.
                if (object.owner.isEmpty()) object.owner = gstrDefaultOwner;
                const QString type = typeOfObject(object.owner, object.name);
                if (type.isEmpty()) return fail(QStringLiteral("オブジェクト[%1]が見つかりません。").arg(typed), 4);
                const int kind = kindOfType(type);
                // An object of a type nothing here writes, or a procedure, function or trigger
                // without --content create, exits 4 before any file is opened.
                if (kind < 0 || (kind > 1 && !a.create))
                    return fail(QStringLiteral("オブジェクト[%1]はこの内容では出力できません。").arg(typed), 4);
                a.objects << ListObject{object, {}, {}};
                a.kinds << kind;
            }
        }
    } catch (const AdoError& e) {
        // A lost link at this point exits 7 with a note that no file was written. Any other
        // catalogue error counts as an object failure, 4.
        if (isLinkLost(e.failure()))
            return fail(
                QStringLiteral("出力する前にサーバーとの接続が切れました。ファイルは出力されていません。") + e.text(),
                kExitLinkLost);
        return fail(e.text(), 4);
    }
    // An empty --kind list, or no OBJECT arguments at all, ends here with 4.
    if (a.objects.isEmpty()) return fail(QStringLiteral("出力するオブジェクトがありません。"), 4);
    return kGoOn;
}

// Refused before anything is written: two objects would share one file, sheet
// or heading name, or a name would lead out of --out-dir.
int refuseSharedNames(Arguments& a) {
    QStringList names;
    for (int i = 0; i < a.objects.size(); ++i) {
        const QString name = F_BatchItemName(a.objects[i], a.noOwner);
        // The check ignores case, so dbo.Orders and sales.orders, both named "orders" without
        // owners, clash under --no-owner.
        if (a.noOwner && names.contains(name, Qt::CaseInsensitive))
            return fail(QStringLiteral("--no-owner では名前[%1]のオブジェクトが複数あるため出力しません。"
                                       "所有者付きの名前で出力するか、対象を絞って下さい。")
                            .arg(name),
                        1);
        names << name;
    }
    // One --out file or workbook holds every object, so only per-object files need distinct names.
    if (!a.out.isEmpty()) return kGoOn;
    // Every content's files carry the format as extension (.csv, .txt, .xlsx, .sql).
    const Outcome<QStringList> files = F_DistinctFiles(a.outDir, names, u'.' + a.format);
    // A clash of file names is reported with exit 1, as a wrong argument.
    if (!files) return fail(files.failure().description, 1);
    // files[i] is the file of objects[i], the way writeObjectRows reads it.
    a.files = files.value();
    return kGoOn;
}

// Design documents and CREATE statements, through the output screen's batch.
int writeByBatch(const Arguments& a) {
    const int total = int(a.objects.size());
    BatchRequest r;
    // intKind takes the first object's kind, while lstKinds carries each object's own kind for a
    // mixed OBJECT list.
    r.intKind = a.kinds.value(0);
    r.lstKinds = a.kinds;
    // Reached only for design and create. create wins; otherwise the format picks the design
    // writer, with xlsx falling to the last branch.
    r.intContent = a.create                           ? CreateSql
                   : a.format == QLatin1String("csv") ? DesignCsv
                   : a.format == QLatin1String("txt") ? DesignTxt
                                                      : DesignExcel;
    // Without --out there is one file per object under --out-dir.
    r.blnSepFile = a.out.isEmpty();
    r.blnNoSchema = a.noOwner;
    r.strPath = a.out.isEmpty() ? a.outDir : a.out;
    r.lstObjects = a.objects;
    r.encoding = *a.encoding;
    int done = 0;
    // Each call shows the object at done and advances the count. It always returns true, so
    // nothing here stops the batch.
    r.F_Continue = [&] {
        showProgress(done, total, a.objects.value(done).object.F_Display());
        ++done;
        return true;
    };
    gblnNoMsg = true;
    const BatchResult result = F_RunBatch(r);
    showProgress(total, total, {});
    // A non-empty strFailed means some object failed. The exit is 7 only when the reason is
    // numbered and a lost connection, else 5.
    if (!result.strFailed.isEmpty())
        return fail(F_BatchClosingText(r, result, true),
                    result.blnReasonNumbered && isLinkLost(result.reason) ? kExitLinkLost : 5);
    return 0;
}

// What reached the files when the link was lost while object i was written.
QString linkLostText(const Arguments& a, int i, const OutputResult& result) {
    QString text = QStringLiteral("[%1]の出力中にサーバーとの接続が切れました。").arg(a.objects[i].object.F_Display()) +
                   result.failure->text() + QStringLiteral(" ");
    // One workbook for --out: it is dropped, with the objects before this one.
    if (!a.out.isEmpty() && a.format == QLatin1String("xlsx")) return text + F_CutShortText(0);
    // Otherwise the note gives the rows of this object that were written, plus the count of
    // earlier objects when there are any. Losing the link at the third object gives i = 2, so two
    // objects are said to be complete.
    text += F_CutShortText(result.lngRows);
    if (i > 0) text += QStringLiteral("(それまでの%1件は出力されています)").arg(i);
    return text;
}

// One object's rows as data or INSERT statements; kGoOn when the next may follow.
int writeObjectRows(const Arguments& a, ExcelBook& book, int i) {
    const ObjectName& object = a.objects[i].object;
    gblnIsTable = true;
    // Runs before the query is built, which takes gstrPKColumns.
    S_ReadTableInfo(object);
    const QString query = F_OutputQuery(object, a.where, gstrPKColumns);
    const QString name = F_BatchItemName(a.objects[i], a.noOwner);
    // With --out-dir each object gets its own file from refuseSharedNames; with --out all objects
    // share one.
    const QString file = a.out.isEmpty() ? a.files[i] : a.out;
    OutputRun run;
    // Object 0 starts the --out file and later objects append to it; separate files never append.
    run.blnAppend = !a.out.isEmpty() && i > 0;
    run.blnEmptyFile = true;  // an empty result still leaves its file, as the Excel writers are asked to
    run.encoding = *a.encoding;
    OutputResult result;
    // insert writes sql whatever the content of the file. data writes csv with commas or txt with
    // tabs, one workbook per object under --out-dir, or one sheet of the shared book for --out.
    if (a.content == QLatin1String("insert"))
        result = F_WriteInsertFile(query, file, object, run);
    else if (a.format != QLatin1String("xlsx"))
        result = F_WriteDataFile(query, file, a.header, a.format == QLatin1String("csv") ? u',' : u'\t', run);
    else if (a.out.isEmpty())
        result = F_WriteExcelData(query, file, a.header, a.border, name, run, true);
    else
        result = book.F_AddDataSheet(query, name, a.header, a.border, run, false, true);
    // The lost link is tested first, so it gets 7 rather than 6.
    if (result.end == OutputEnd::QueryFailed && isLinkLost(result.failure))
        return fail(linkLostText(a, i, result), kExitLinkLost);
    // A refused query, for example a bad --where, exits 6 with the server's error number and
    // description.
    if (result.end == OutputEnd::QueryFailed && result.failure)
        return fail(QStringLiteral("[%1]の問い合わせをサーバーが受け付けませんでした: ").arg(object.F_Display()) +
                        QString::number(result.failure->number) + u' ' + result.failure->description,
                    6);
    if (result.end == OutputEnd::WriteFailed && result.failure) return fail(clsText::F_FailureText(*result.failure), 5);
    // Rows left out and cut cells are only warnings; the run goes on to the next object.
    if (result.end == OutputEnd::RowsLeftOut)
        complain(F_OutputResultText(result));
    else if (result.lngCellsCut > 0)
        complain(F_CellsCutText(result.lngCellsCut));
    // An empty result still leaves its file, and standard error says "0 rows".
    if (result.end == OutputEnd::NoData) complain(object.F_Display() + QStringLiteral(": 0 rows"));
    return kGoOn;
}

// Data and INSERT statements, object by object; one workbook for --out with xlsx.
int writeRows(const Arguments& a) {
    const int total = int(a.objects.size());
    ExcelBook book;
    // For --out with xlsx, every sheet goes into one book opened before the loop. Otherwise the
    // book is never begun.
    if (!a.out.isEmpty() && a.format == QLatin1String("xlsx"))
        if (const MaybeFailure failure = book.F_Begin(a.out)) return fail(clsText::F_FailureText(*failure), 5);
    for (int i = 0; i < total; ++i) {
        showProgress(i, total, a.objects[i].object.F_Display());
        // The first failing object stops the run, and the files of earlier objects stay written.
        if (const int code = writeObjectRows(a, book, i); code != kGoOn) return code;
    }
    showProgress(total, total, {});
    // Finishes the one book once, after every sheet has been added.
    if (book.F_IsOpen())
        if (const MaybeFailure failure = book.F_Finish()) return fail(clsText::F_FailureText(*failure), 5);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Created first, since connectProfile reads applicationDirPath from it.
    QCoreApplication app(argc, argv);
    // From here on, notices and traced failures of the shared code become lines on standard error.
    S_SetNoticeHandler(complainOfNotice);
    S_SetTraceFailureHandler([](const Failure& failure) { complain(failure.description); });
    QCommandLineParser p;
    addOptions(p);
    // A parse error, such as an unknown option, exits 1.
    if (!p.parse(app.arguments())) return fail(p.errorText(), 1);
    if (p.isSet(QStringLiteral("help"))) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    Arguments a;
    // Each step returns kGoOn to go on, or an exit code. The order is needed: connectProfile reads
    // the checked arguments, findObjects needs the connection, and refuseSharedNames needs the
    // objects found.
    for (const auto& step : {std::function<int()>([&] { return checkArguments(p, a); }),
                             std::function<int()>([&] { return connectProfile(p, a); }),
                             std::function<int()>([&] { return findObjects(a); }),
                             std::function<int()>([&] { return refuseSharedNames(a); })})
        if (const int code = step(); code != kGoOn) return code;
    // Design documents and CREATE statements go through the batch; data and INSERT rows go through
    // writeRows.
    if (a.content == QLatin1String("design") || a.create) return writeByBatch(a);
    return writeRows(a);
}
