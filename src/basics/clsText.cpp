#include "basics/clsText.h"

#include "basics/Cp932.h"

#include <QFile>
#include <QFileInfo>

namespace {
QString errorText(const QFile& file) {
    return QString::number(static_cast<int>(file.error())) + QStringLiteral("\r\n") + file.errorString();
}

// The read-only attribute of the platforms the program came from is the owner's
// write permission here; checked by bits because root may write anything.
bool isReadOnly(const QFileInfo& info) {
    return info.exists() && !info.isDir() && !(info.permissions() & QFileDevice::WriteOwner);
}
}  // namespace

QString clsText::F_WriteText(const QString& strTxtPath, const QString& strText, int intMode, bool bCrLf) const {
    if (isReadOnly(QFileInfo(strTxtPath))) return QStringLiteral("読取専用ファイルです。");

    QFile file(strTxtPath);
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | (intMode != 0 ? QIODevice::Append : QIODevice::Truncate);
    if (!file.open(mode)) return errorText(file);

    QByteArray bytes = toCp932(strText);
    if (bCrLf) bytes += "\r\n";
    if (file.write(bytes) != bytes.size() || !file.flush()) return errorText(file);
    file.close();
    if (file.error() != QFileDevice::NoError) return errorText(file);
    return QString();
}

QString clsText::F_GetTextB(const QString& strTxtPath, bool blnOverOK, QString& strErr) const {
    strErr.clear();
    const QFileInfo info(strTxtPath);
    if (strTxtPath.isEmpty() || !info.exists() || info.isDir()) {
        strErr = strTxtPath + QStringLiteral("が見つかりません");
        return QString();
    }
    if (!blnOverOK && info.size() > kMaxLimitedSize) {
        strErr = QStringLiteral("ファイルサイズが大きすぎます\r\n");
        return QString();
    }

    QFile file(strTxtPath);
    if (!file.open(QIODevice::ReadOnly)) {
        strErr = errorText(file);
        return QString();
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        strErr = errorText(file);
        return QString();
    }
    return fromCp932(bytes);
}
