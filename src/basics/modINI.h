#pragma once
// The settings file "VLVN_S.ini": one key read or written at a time, straight
// to and from the file (no cache). Every caller passes gstrIniPath.
#include <QByteArray>
#include <QString>

#include <optional>

inline const QString kIniSectionOption = QStringLiteral("Option");
inline const QString kIniSectionPosition = QStringLiteral("Position");

// The connection profiles live in [DataBase_0] to [DataBase_29].
inline constexpr int kProfileCount = 30;
QString F_ProfileSection(int intIndex);

// The stored value (at most 511 bytes of code page 932, cut at a NUL, trimmed
// of spaces), or strDefault when the file, the section or the key is missing.
QString F_ReadIni(const QString& strSection, const QString& strKey, const QString& strDefault, const QString& strFile);
// The same over the file's bytes.
QString F_ReadIniContent(const QByteArray& content, const QString& strSection, const QString& strKey,
                         const QString& strDefault);

// Sets one key, creating the file and the section as needed. The file is
// replaced in one step, so a failed write leaves the old file as it was.
// False when the write failed; callers do not tell the person.
bool F_WriteIni(const QString& strSection, const QString& strKey, const QString& strValue, const QString& strFile);
// The file's new bytes; nullopt when the names or the value cannot be written.
std::optional<QByteArray> F_WriteIniContent(const QByteArray& content, const QString& strSection, const QString& strKey,
                                            const QString& strValue);
