#pragma once
// Whole-file text reading and writing: the program's own files in code page
// 932, the user's in the encoding handed in. Failures come back as a Failure,
// never as an exception.
//
// Failure numbers are QFileDevice::FileError codes (1 read error, 2 write
// error, 5 open error, ...) with the system's description of the failure; the
// refusals made here (read-only, missing, too big) have number 0.
#include "basics/TextEncoding.h"
#include "basics/modFailure.h"

#include <QByteArray>
#include <QString>

class clsText {
public:
    // intMode 0 replaces the file, any other value appends; bCrLf adds CR LF
    // after strText. Nothing on success; "読取専用ファイルです。" (number 0)
    // without writing when the file exists and is read-only, else the file error.
    // A file written from its start (replaced, or new) begins with the
    // encoding's F_FileStart.
    MaybeFailure F_WriteText(const QString& strTxtPath, const QString& strText, int intMode, bool bCrLf,
                             TextEncoding encoding = TextEncoding()) const;
    // The whole file, or its failure: path + "が見つかりません" (number 0) when the
    // file is missing; "ファイルサイズが大きすぎます" CR LF (number 0) for 65537
    // bytes or more unless blnOverOK; the file error on a read failure.
    // Code page 932, bytes it cannot read shown as U+FFFD.
    Outcome<QString> F_GetTextB(const QString& strTxtPath, bool blnOverOK) const;
    // The same checks for a file the user hands in, read by
    // TextEncoding::F_Decode: refused with the line when it is not valid.
    Outcome<QString> F_GetTextB(const QString& strTxtPath, bool blnOverOK, TextEncoding encoding,
                                const QString& strConsequence) const;
    // The same for bytes already read: the size refusal, then the text.
    static Outcome<QString> F_GetTextBytes(const QByteArray& bytes, bool blnOverOK);
    // The text a screen shows for a failure of this class: the description
    // alone for a refusal (number 0), else number CR LF description.
    static QString F_FailureText(const Failure& failure);

    static constexpr qint64 kMaxLimitedSize = 65536;
};
