#pragma once
// File names made from names the server holds (objects, owners, servers,
// databases). Such a name is a value, not a path: it must never reach another
// folder, hide a file, or name a file Windows cannot hold. One function turns
// it into a file-name part, one joins a part to the chosen folder and proves
// the result is a file of that folder, and one proves that many objects get
// as many files.
#include "basics/modFailure.h"

#include <QString>
#include <QStringList>

// The name as a file-name part, the same on every system:
//   / \ : * ? " < > |       their full-width forms ／ ＼ ： ＊ ？ ＂ ＜ ＞ ｜
//   a leading or trailing .  ．  (no hidden file, no "." or "..", nothing
//                                 Windows would drop)
//   control characters       _   (U+0000-U+001F and U+007F)
//   trailing spaces          _   each (Windows would drop them)
//   CON PRN AUX NUL COM1-9 LPT1-9 before the first dot, any case: _ appended
//   an empty name            _
// Every other character stays as it is: letters of any script, full-width
// forms, spaces inside the name, dots inside the name (dbo.T stays dbo.T).
QString F_FileNamePart(const QString& strName);

// strFolder joined with strFileName, a file name the caller made with
// F_FileNamePart; refused unless the result is a file directly inside the
// folder (an empty folder is refused too: it would mean the current one).
Outcome<QString> F_FileInFolder(const QString& strFolder, const QString& strFileName);

// One file per name: each name through F_FileNamePart, then strSuffix, inside
// strFolder. Refused when a path leaves the folder, or when two names give
// the same file name; the comparison ignores case, since Windows and macOS
// would write both to one file.
Outcome<QStringList> F_DistinctFiles(const QString& strFolder, const QStringList& lstNames, const QString& strSuffix);
