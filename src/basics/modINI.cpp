/*
 * Reads and writes single keys of the settings file by loading the whole file into memory each
 * time, handing its bytes to the section-and-key functions of modIniText, and converting between
 * code page 932 bytes and QString. A read cuts the stored value to whole characters within 511
 * bytes and at the first NUL, then decodes and trims it. A missing file, section or key gives the
 * caller's default. A write starts from the current bytes, or from empty ones when the file is
 * absent, builds the new content and replaces the file through F_SaveFileAtomically.
 */
#include "basics/modINI.h"

#include "basics/Cp932.h"
#include "basics/clsString.h"
#include "basics/modIniText.h"
#include "basics/modPrivateFiles.h"

#include <QFile>

namespace {

// The reader's buffer holds 512 characters including the closing NUL.
constexpr qsizetype kMaxValueBytes = 511;

bool isCp932LeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// Keeps at most limit bytes without splitting a double-byte character.
QByteArray cutWholeCharacters(const QByteArray& bytes, qsizetype limit) {
    if (bytes.size() <= limit) return bytes;
    qsizetype i = 0;
    // Steps over whole characters only. For example, with limit 511 and a lead byte at index 510,
    // width 2 would end at 512, so the loop stops and bytes.left(510) drops that half character. A
    // single-byte character at 510 would be kept instead, giving 511 bytes.
    while (i < limit) {
        const qsizetype width = isCp932LeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
        if (i + width > limit) break;
        i += width;
    }
    return bytes.left(i);
}

bool readWholeFile(const QString& path, QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    content = file.readAll();
    // An open file whose read reports an error gives false, so the caller falls back to the
    // default instead of using what was read.
    return file.error() == QFileDevice::NoError;
}

}  // namespace

QString F_ProfileSection(int intIndex) { return QStringLiteral("DataBase_") + QString::number(intIndex); }

QString F_ReadIni(const QString& strSection, const QString& strKey, const QString& strDefault, const QString& strFile) {
    QByteArray content;
    // An empty path gives the default without touching the disk.
    if (strFile.isEmpty() || !readWholeFile(strFile, content)) return strDefault;
    return F_ReadIniContent(content, strSection, strKey, strDefault);
}

QString F_ReadIniContent(const QByteArray& content, const QString& strSection, const QString& strKey,
                         const QString& strDefault) {
    const std::optional<QByteArray> stored = F_IniTextValue(content, strSection, strKey);
    if (!stored) return strDefault;
    QByteArray value = cutWholeCharacters(*stored, kMaxValueBytes);
    const qsizetype nul = value.indexOf('\0');
    if (nul >= 0) value.truncate(nul);
    return trimSpaces(fromCp932(value));
}

bool F_WriteIni(const QString& strSection, const QString& strKey, const QString& strValue, const QString& strFile) {
    if (strFile.isEmpty()) return false;
    QByteArray content;
    // A file that exists but cannot be read fails the write, rather than being replaced by one
    // holding only the new key. A missing file starts from empty content.
    if (QFile::exists(strFile) && !readWholeFile(strFile, content)) return false;
    const std::optional<QByteArray> updated = F_WriteIniContent(content, strSection, strKey, strValue);
    if (!updated) return false;
    // F_SaveFileAtomically returns an empty MaybeFailure on success, so its negation is true only
    // when the save worked.
    return !F_SaveFileAtomically(strFile, *updated);
}

std::optional<QByteArray> F_WriteIniContent(const QByteArray& content, const QString& strSection, const QString& strKey,
                                            const QString& strValue) {
    return F_IniTextAssign(content, strSection, strKey, toCp932(strValue));
}
