#pragma once
// The statement executor on the session connection and the daily SQL trace
// log (statement and error records, code page 932, CR LF).
#include <QDateTime>
#include <QString>

// Runs strSQL as one command text on gcnDB. On failure strErr = number CR LF
// description; unless blnQuiet a warning box shows it with the statement,
// and an error record is traced. lngRecords gets the affected-row count.
bool F_ExecuteSQL(const QString& strSQL, QString& strErr, bool blnQuiet, long& lngRecords);
// "USE " + database on gcnDB; a failure shows the error box and is traced.
void S_ExecuteUse(const QString& strDBName);
// Append a record when gblnTrace is on; nothing otherwise.
void S_WriteTrace(const QString& strSQL, const QString& strPlace);
void S_WriteErrorLog(const QString& strErrNumber, const QString& strErrDescription);

// The record texts exactly as written (without the CR LF that follows each).
QString F_TraceRecord(const QString& strSQL, const QString& strPlace, const QDateTime& when);
QString F_ErrorRecord(const QString& strErrNumber, const QString& strErrDescription, const QDateTime& when);
// The day's file under the given base folder (ending in "/").
QString F_TraceFilePath(const QString& strBase, const QDate& day);
// Appends a record by the folder rules; `when` picks the day's file.
void S_AppendTraceRecord(const QString& strRecord, const QDateTime& when);
