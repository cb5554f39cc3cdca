#pragma once
// An output file written in pieces in code page 932. Failures come back as
// the texts of the text file writer: "読取専用ファイルです。" for a read-only
// file, otherwise the error number, CR LF and the description.
#include <QFile>
#include <QString>

class OutputFile {
public:
    // Replaces the file, or appends to it with blnAppend. "" on success.
    QString F_Open(const QString& strPath, bool blnAppend);
    QString F_Write(const QString& strText);
    QString F_Close();

private:
    QString errorText() const;
    QFile m_file;
};

// True for an existing file without write permission.
bool F_IsReadOnlyFile(const QString& strPath);
