#pragma once
// The statement executor on the session connection and the daily SQL trace
// log (statement and error records, code page 932, CR LF).
#include "basics/modFailure.h"

#include <QDateTime>
#include <QString>
#include <functional>

// Runs strSQL as one command text on gcnDB: the affected-row count, or the
// failure (neither shown nor traced; the caller does both).
Outcome<long> F_RunSQL(const QString& strSQL);
// "USE [database]": the name quoted as every object name is, so that a
// database such as Sales-2024 or "my db" is reached and not refused.
QString F_UseSQL(const QString& strDBName);
// F_UseSQL(database) on gcnDB; the failure, neither shown nor traced.
MaybeFailure F_RunUse(const QString& strDBName);
// Append a record when gblnTrace is on; nothing otherwise. A trace folder
// that cannot be found goes to the trace failure handler.
void S_WriteTrace(const QString& strSQL, const QString& strPlace);
void S_WriteErrorLog(const QString& strErrNumber, const QString& strErrDescription);
// Told the failure of a trace record written along the way (the screens
// install one that shows it); nothing until set.
void S_SetTraceFailureHandler(std::function<void(const Failure&)> handler);

// The record texts exactly as written (without the CR LF that follows each);
// a statement's passwords are masked (modSqlSecrets.h).
QString F_TraceRecord(const QString& strSQL, const QString& strPlace, const QDateTime& when);
QString F_ErrorRecord(const QString& strErrNumber, const QString& strErrDescription, const QDateTime& when);
// The day's file under the given base folder (ending in "/").
QString F_TraceFilePath(const QString& strBase, const QDate& day);
// Appends a record by the folder rules; `when` picks the day's file. A
// missing folder is a failure (number 0, the text to show); a read-only or
// locked file is skipped without one. Folder 0700 and file 0600 when made.
MaybeFailure S_AppendTraceRecord(const QString& strRecord, const QDateTime& when);
