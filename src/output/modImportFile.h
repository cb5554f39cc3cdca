#pragma once
// The text of an import file. A file that starts with a UTF-8 byte order mark
// (Excel's "CSV UTF-8") is UTF-8; any other file is code page 932, and one
// that is not valid there is refused with the line of its first bad byte, so
// that nothing garbled reaches the table.
#include <QByteArray>
#include <QString>

struct ImportFileText {
    QString text;
    QString strError;  // a reader's failure or the refusal; "" when text holds the file
};

// The file's bytes as text; a refusal names the file line (counted from 1).
ImportFileText F_DecodeImportBytes(const QByteArray& bytes);
// Reads the whole file; a missing file gives path + "が見つかりません".
ImportFileText F_ReadImportFile(const QString& strPath);
