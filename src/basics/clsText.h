#pragma once
// Whole-file text reading and writing in code page 932. Failures come back as
// an error text, never as an exception.
//
// Error numbers in the texts are QFileDevice::FileError codes (1 read error,
// 2 write error, 5 open error, ...) followed by CR LF and the system's
// description of the failure.
#include <QString>

class clsText {
public:
    // intMode 0 replaces the file, any other value appends; bCrLf adds CR LF
    // after strText. Returns "" on success, "読取専用ファイルです。" without
    // writing when the file exists and is read-only, else number CR LF description.
    QString F_WriteText(const QString& strTxtPath, const QString& strText, int intMode, bool bCrLf) const;
    // The whole file, or "" with strErr set: path + "が見つかりません" when the file
    // is missing; "ファイルサイズが大きすぎます" CR LF for 65537 bytes or more
    // unless blnOverOK; number CR LF description on a read failure.
    QString F_GetTextB(const QString& strTxtPath, bool blnOverOK, QString& strErr) const;

    static constexpr qint64 kMaxLimitedSize = 65536;
};
