#pragma once
// The statement executor as the screens use it: the failure is shown once,
// then traced.
#include <QString>

// Runs strSQL as one command text on gcnDB. On failure strErr = number CR LF
// description; unless blnQuiet a warning box shows it with the statement,
// and an error record is traced. lngRecords gets the affected-row count.
bool F_ExecuteSQL(const QString& strSQL, QString& strErr, bool blnQuiet, long& lngRecords);
// F_UseSQL(database) on gcnDB; a failure shows the error box and is traced.
// False when the session did not move there (it stays where it was).
bool S_ExecuteUse(const QString& strDBName);
