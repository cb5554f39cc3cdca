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

MaybeFailure clsText::F_WriteText(const QString& strTxtPath, const QString& strText, int intMode, bool bCrLf) const {
    if (isReadOnly(QFileInfo(strTxtPath))) return Failure{0, QStringLiteral("読取専用ファイルです。")};

    QFile file(strTxtPath);
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | (intMode != 0 ? QIODevice::Append : QIODevice::Truncate);
    if (!file.open(mode)) return F_FileFailure(file);

    QByteArray bytes = toCp932(strText);
    if (bCrLf) bytes += "\r\n";
    if (file.write(bytes) != bytes.size() || !file.flush()) return F_FileFailure(file);
    file.close();
    if (file.error() != QFileDevice::NoError) return F_FileFailure(file);
    return std::nullopt;
}

Outcome<QString> clsText::F_GetTextB(const QString& strTxtPath, bool blnOverOK) const {
    const QFileInfo info(strTxtPath);
    if (strTxtPath.isEmpty() || !info.exists() || info.isDir())
        return Failure{0, strTxtPath + QStringLiteral("が見つかりません")};
    if (!blnOverOK && info.size() > kMaxLimitedSize)
        return Failure{0, QStringLiteral("ファイルサイズが大きすぎます\r\n")};

    QFile file(strTxtPath);
    if (!file.open(QIODevice::ReadOnly)) return F_FileFailure(file);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return F_FileFailure(file);
    return F_GetTextBytes(bytes, blnOverOK);
}

Outcome<QString> clsText::F_GetTextBytes(const QByteArray& bytes, bool blnOverOK) {
    if (!blnOverOK && bytes.size() > kMaxLimitedSize)
        return Failure{0, QStringLiteral("ファイルサイズが大きすぎます\r\n")};
    return fromCp932(bytes);
}
