#pragma once
// The text of an import file. A file that starts with a UTF-8 byte order mark
// (Excel's "CSV UTF-8") is UTF-8; any other is read in the encoding of the
// option, and one that is not valid there is refused with the line of its
// first bad byte, so that nothing garbled reaches the table. Refusals have
// number 0, a read failure the file error number; shown with
// clsText::F_FailureText.
#include "basics/TextEncoding.h"
#include "basics/modFailure.h"

#include <QByteArray>
#include <QString>

// The file's bytes as text; a refusal names the file line (counted from 1).
Outcome<QString> F_DecodeImportBytes(const QByteArray& bytes, TextEncoding encoding = TextEncoding());
// Reads the whole file; a missing file gives path + "が見つかりません".
Outcome<QString> F_ReadImportFile(const QString& strPath, TextEncoding encoding);
