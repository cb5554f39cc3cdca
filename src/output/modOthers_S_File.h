#pragma once
// An output file written in pieces in the encoding of the option. Failures come back as
// the text file writer's (clsText): "読取専用ファイルです。" (number 0) for a
// read-only file, otherwise the file error number and its description.
#include "basics/TextEncoding.h"
#include "basics/modFailure.h"

#include <QFile>
#include <QString>

class OutputFile {
public:
    // Replaces the file, or appends to it with blnAppend. A file written from
    // its start (replaced, new or empty) begins with the encoding's F_FileStart.
    MaybeFailure F_Open(const QString& strPath, bool blnAppend, TextEncoding encoding);
    MaybeFailure F_Write(const QString& strText);
    MaybeFailure F_Close();

private:
    QFile m_file;
    TextEncoding m_encoding;
};

// True for an existing file without write permission.
bool F_IsReadOnlyFile(const QString& strPath);
