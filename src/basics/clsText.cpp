/*
 * Reads and writes whole text files. A write encodes through TextEncoding and starts with
 * F_FileStart only when the file is written from its beginning. Each read goes through readBytes,
 * which makes the missing-file and size refusals before any decoding. The program's own files
 * decode as code page 932 through fromCp932. Files the user hands in decode through
 * TextEncoding::F_Decode, whose refusal comes back as the failure. Every failure is a Failure: a
 * refusal with number 0, or F_FileFailure's file error.
 */
#include "basics/clsText.h"

#include "basics/Cp932.h"

#include <QFile>
#include <QFileInfo>

namespace {
// The read-only attribute of the platforms the program came from is the owner's
// write permission here; checked by bits because root may write anything.
bool isReadOnly(const QFileInfo& info) {
    return info.exists() && !info.isDir() && !(info.permissions() & QFileDevice::WriteOwner);
}
}  // namespace

QString clsText::F_FailureText(const Failure& failure) {
    return failure.number == 0 ? failure.description : failure.text();
}

MaybeFailure clsText::F_WriteText(const QString& strTxtPath, const QString& strText, int intMode, bool bCrLf,
                                  TextEncoding encoding) const {
    const QFileInfo info(strTxtPath);
    if (isReadOnly(info)) return Failure{0, QStringLiteral("読取専用ファイルです。")};
    // This is decided before opening, because opening may create the file. An append to a missing
    // or empty file still gets the file start.
    const bool fromStart = intMode == 0 || !info.exists() || info.size() == 0;

    QFile file(strTxtPath);
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | (intMode != 0 ? QIODevice::Append : QIODevice::Truncate);
    if (!file.open(mode)) return F_FileFailure(file);

    // The whole text goes out as one buffer, so a short write shows up as a count that differs
    // from the buffer size.
    QByteArray bytes = (fromStart ? encoding.F_FileStart() : QByteArray()) + encoding.F_Encode(strText);
    if (bCrLf) bytes += "\r\n";
    if (file.write(bytes) != bytes.size() || !file.flush()) return F_FileFailure(file);
    // Closing can still fail, so the file error is checked again after close.
    file.close();
    if (file.error() != QFileDevice::NoError) return F_FileFailure(file);
    return std::nullopt;
}

namespace {
Outcome<QByteArray> readBytes(const QString& strTxtPath, bool blnOverOK) {
    const QFileInfo info(strTxtPath);
    if (strTxtPath.isEmpty() || !info.exists() || info.isDir())
        return Failure{0, strTxtPath + QStringLiteral("が見つかりません")};
    // The size comes from QFileInfo before any reading, so an oversized file is never read.
    // Exactly 65536 bytes is still allowed.
    if (!blnOverOK && info.size() > clsText::kMaxLimitedSize)
        return Failure{0, QStringLiteral("ファイルサイズが大きすぎます\r\n")};

    QFile file(strTxtPath);
    if (!file.open(QIODevice::ReadOnly)) return F_FileFailure(file);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return F_FileFailure(file);
    return bytes;
}
}  // namespace

Outcome<QString> clsText::F_GetTextB(const QString& strTxtPath, bool blnOverOK) const {
    const Outcome<QByteArray> read = readBytes(strTxtPath, blnOverOK);
    if (!read) return read.failure();
    return fromCp932(read.value());
}

Outcome<QString> clsText::F_GetTextB(const QString& strTxtPath, bool blnOverOK, TextEncoding encoding,
                                     const QString& strConsequence) const {
    const Outcome<QByteArray> read = readBytes(strTxtPath, blnOverOK);
    if (!read) return read.failure();
    return encoding.F_Decode(read.value(), strConsequence);
}

// Applies the same size limit to bytes already in memory; no file checks apply.
Outcome<QString> clsText::F_GetTextBytes(const QByteArray& bytes, bool blnOverOK) {
    if (!blnOverOK && bytes.size() > kMaxLimitedSize)
        return Failure{0, QStringLiteral("ファイルサイズが大きすぎます\r\n")};
    return fromCp932(bytes);
}
