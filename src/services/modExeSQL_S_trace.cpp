/*
 * Builds the statement and error records of the SQL trace and appends them to a log file for each
 * day, inside a folder for each connection. S_WriteTrace and S_WriteErrorLog read the clock once,
 * build the record with F_TraceRecord or F_ErrorRecord, and hand it to S_AppendTraceRecord with
 * that same time. A failure from the append goes to the handler installed by
 * S_SetTraceFailureHandler; while none is installed, the failure is dropped.
 */
#include "services/modExeSQL_S.h"

#include "basics/clsText.h"
#include "basics/modAppPaths.h"
#include "basics/modCommon.h"
#include "basics/modPathExists.h"
#include "basics/modPrivateFiles.h"
#include "basics/modSqlSecrets.h"
#include "services/modSession.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kStars = QString(50, u'*');
const QString kDashes = QString(50, u'-');

QString stamp(const QDateTime& when) { return when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")); }

// Each pass turns every doubled CR LF into one, working left to right, so `times` limits how far a
// run shrinks: with times 2, five CR LF in a row become three after the first pass and two after
// the second.
QString collapseEmptyLines(QString text, int times) {
    for (int i = 0; i < times; ++i) text.replace(kCrLf + kCrLf, kCrLf);
    return text;
}

// Qt's editors hand back LF line ends; the file and its blank-line rule use CR LF.
QString withCrLf(QString text) {
    // An existing CR LF is first reduced to LF, so the next step does not turn it into CR CR LF.
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(u'\n', kCrLf);
    return text;
}

bool folderExists(const QString& path) { return !path.isEmpty() && F_PathIsFolder(path); }

// A function-local static is made on first use, so the handler exists whatever the order of static
// initialisation.
std::function<void(const Failure&)>& traceFailureHandler() {
    static std::function<void(const Failure&)> handler;
    return handler;
}

void appendNow(const QString& strRecord, const QDateTime& now) {
    const MaybeFailure failure = S_AppendTraceRecord(strRecord, now);
    if (failure && traceFailureHandler()) traceFailureHandler()(*failure);
}

}  // namespace

QString F_TraceRecord(const QString& strSQL, const QString& strPlace, const QDateTime& when) {
    const QString record = kStars + kCrLf + QStringLiteral("実行日時　") + stamp(when) + kCrLf +
                           QStringLiteral("実行場所　") + strPlace + kCrLf + kDashes + kCrLf +
                           withCrLf(F_MaskSecrets(strSQL)) + kCrLf + kStars + kCrLf;
    // Two passes shrink blank lines inside the statement and at its end: a statement ending in CR
    // LF puts two CR LF before the closing stars, and they become one.
    return collapseEmptyLines(record, 2);
}

QString F_ErrorRecord(const QString& strErrNumber, const QString& strErrDescription, const QDateTime& when) {
    const QString record = kStars + kCrLf + QStringLiteral("エラー日時　") + stamp(when) + kCrLf +
                           QStringLiteral("エラー番号　") + strErrNumber + kCrLf + QStringLiteral("エラー内容　") +
                           kCrLf + kDashes + kCrLf + withCrLf(strErrDescription) + kCrLf + kDashes + kCrLf;
    // Only one pass here, so three CR LF in a row inside the description still leave two, which is
    // one blank line.
    return collapseEmptyLines(record, 1);
}

QString F_TraceFilePath(const QString& strBase, const QDate& day) {
    // The pattern is base + connection path + "/SQL" + gstrDBKind + yyyyMMdd + ".log", so each
    // connection and each day gets its own file.
    return strBase + F_ServerDBPath() + u'/' + QStringLiteral("SQL") + gstrDBKind +
           day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
}

void S_SetTraceFailureHandler(std::function<void(const Failure&)> handler) {
    traceFailureHandler() = std::move(handler);
}

MaybeFailure S_AppendTraceRecord(const QString& strRecord, const QDateTime& when) {
    // gstrPathC is used only when it names an existing folder; otherwise the state folder is used,
    // and if that is missing too, the record is refused with the message to show.
    const QString base = folderExists(gstrPathC) ? gstrPathC : F_StateFolder();
    if (!folderExists(base))
        return Failure{0, QStringLiteral("Trace ファイル出力先フォルダ[") + base +
                              QStringLiteral("]が見つかりません。") + kCrLf +
                              QStringLiteral("オプション画面で設定を見直して下さい！")};
    const QString folder = base + F_ServerDBPath() + u'/';
    // A connection folder that cannot be made drops the record, with no failure returned.
    if (!F_MakePrivateFolder(folder)) return std::nullopt;
    const QString file = F_TraceFilePath(base, when.date());
    // The file is prepared before the write, so a file made by this call gets the private mode.
    S_PreparePrivateFile(file);
    // A read-only or locked file is skipped without a word.
    clsText().F_WriteText(file, strRecord, 1, true);
    return std::nullopt;
}

void S_WriteTrace(const QString& strSQL, const QString& strPlace) {
    // This is checked before the clock is read, so with tracing off no record is built.
    if (!gblnTrace) return;
    // One timestamp serves both the record's text and the choice of the day's file, so a record
    // made around midnight goes into the file of the date it shows.
    const QDateTime now = QDateTime::currentDateTime();
    appendNow(F_TraceRecord(strSQL, strPlace, now), now);
}

void S_WriteErrorLog(const QString& strErrNumber, const QString& strErrDescription) {
    if (!gblnTrace) return;
    const QDateTime now = QDateTime::currentDateTime();
    appendNow(F_ErrorRecord(strErrNumber, strErrDescription, now), now);
}
