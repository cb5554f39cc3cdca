#pragma once
// The column dictionary file: one column definition per line, six fields
// separated by TAB (the sixth may be missing), code page 932, CR LF.
#include "basics/modFailure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

using typDicRow = std::array<QString, 6>;

// A line as the screens show it: false for a line without TAB or with fewer
// than five fields. Fields are trimmed; the marks normalised to "×" / "○".
bool F_ParseDicLine(const QString& strLine, typDicRow& row);
QString F_DicRowLine(const typDicRow& row);

// The rows of the file; a missing file gives no rows and no failure. The
// reader's failure (shown with clsText::F_FailureText) when it cannot be read.
Outcome<std::vector<typDicRow>> F_ReadDictionary(const QString& strPath);
// The rows of the file's bytes, and the bytes the writer puts in the file.
std::vector<typDicRow> F_DictionaryRows(const QByteArray& bytes);
QByteArray F_DictionaryBytes(const std::vector<typDicRow>& rows);
// Rewrites the whole file: every row, CR LF after each, one more CR LF at
// the end. The old file stays whole when writing fails; the failure is the
// file error number and its description (the screens show the description).
MaybeFailure F_WriteDictionary(const QString& strPath, const std::vector<typDicRow>& rows);

// The non-empty first fields of every line; empty when the file is missing
// or unreadable.
QStringList F_DicKnownNames(const QString& strPath);
QStringList F_DicNamesOf(const QByteArray& bytes);
bool F_DicContainsName(const QStringList& knownNames, const QString& strName);

enum class DicAppend { Added, Known, NoFile };
// Appends one line when the file exists and no line has that name yet; the
// failure of the write (shown with clsText::F_FailureText) when it fails.
Outcome<DicAppend> F_AppendDicLine(const QString& strPath, const QString& strName, const QString& strLine);
// Appends the lines whose names the file does not hold, as one block with an
// empty line after it, creating the file when missing. `names` and `lines`
// run in parallel. The failure as for F_AppendDicLine.
Outcome<DicAppend> F_AppendDicBlock(const QString& strPath, const QStringList& names, const QStringList& lines);

inline const QString kDicKnownMessage = QStringLiteral("既に登録済みです！");
inline const QString kDicAddedMessage = QStringLiteral("辞書へ登録しました。");
