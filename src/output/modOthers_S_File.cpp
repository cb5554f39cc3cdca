/*
 * Writes one text file in pieces: F_Open chooses replace or append and records the encoding,
 * F_Write encodes and writes each piece with it, and F_Close flushes. Every failure comes back
 * through F_FileFailure. F_IsReadOnlyFile is also used by the Excel writer before it creates its
 * part file.
 */
#include "output/modOthers_S_File.h"

#include <QFileInfo>

bool F_IsReadOnlyFile(const QString& strPath) {
    const QFileInfo info(strPath);
    // A missing path or a directory counts as not read-only; only the owner's write permission is
    // checked.
    return info.exists() && !info.isDir() && !(info.permissions() & QFileDevice::WriteOwner);
}

MaybeFailure OutputFile::F_Open(const QString& strPath, bool blnAppend, TextEncoding encoding) {
    if (F_IsReadOnlyFile(strPath)) return Failure{0, QStringLiteral("読取専用ファイルです。")};
    m_encoding = encoding;
    m_file.setFileName(strPath);
    if (!m_file.open(QIODevice::WriteOnly | (blnAppend ? QIODevice::Append : QIODevice::Truncate)))
        return F_FileFailure(m_file);
    // The encoding's start bytes go only into a file that is empty after opening, so appending to
    // existing text adds none in the middle.
    const QByteArray start = m_file.size() == 0 ? encoding.F_FileStart() : QByteArray();
    if (m_file.write(start) != start.size()) return F_FileFailure(m_file);
    return std::nullopt;
}

MaybeFailure OutputFile::F_Write(const QString& strText) {
    const QByteArray bytes = m_encoding.F_Encode(strText);
    if (m_file.write(bytes) != bytes.size()) return F_FileFailure(m_file);
    return std::nullopt;
}

MaybeFailure OutputFile::F_Close() {
    if (!m_file.isOpen()) return std::nullopt;
    // The flush result is taken before close, because close itself reports nothing.
    const bool flushed = m_file.flush();
    m_file.close();
    if (!flushed || m_file.error() != QFileDevice::NoError) return F_FileFailure(m_file);
    return std::nullopt;
}
