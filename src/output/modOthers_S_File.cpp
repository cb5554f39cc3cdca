#include "output/modOthers_S_File.h"

#include "basics/Cp932.h"

#include <QFileInfo>

bool F_IsReadOnlyFile(const QString& strPath) {
    const QFileInfo info(strPath);
    return info.exists() && !info.isDir() && !(info.permissions() & QFileDevice::WriteOwner);
}

QString OutputFile::errorText() const {
    return QString::number(static_cast<int>(m_file.error())) + QStringLiteral("\r\n") + m_file.errorString();
}

QString OutputFile::F_Open(const QString& strPath, bool blnAppend) {
    if (F_IsReadOnlyFile(strPath)) return QStringLiteral("読取専用ファイルです。");
    m_file.setFileName(strPath);
    if (!m_file.open(QIODevice::WriteOnly | (blnAppend ? QIODevice::Append : QIODevice::Truncate))) return errorText();
    return {};
}

QString OutputFile::F_Write(const QString& strText) {
    const QByteArray bytes = toCp932(strText);
    if (m_file.write(bytes) != bytes.size()) return errorText();
    return {};
}

QString OutputFile::F_Close() {
    if (!m_file.isOpen()) return {};
    const bool flushed = m_file.flush();
    m_file.close();
    if (!flushed || m_file.error() != QFileDevice::NoError) return errorText();
    return {};
}
