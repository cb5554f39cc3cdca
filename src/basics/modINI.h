#pragma once
// The settings file "VLVN_S.ini": one key read or written at a time, straight
// to and from the file (no cache). Every caller passes gstrIniPath.
#include <QString>

inline const QString kIniSectionOption = QStringLiteral("Option");
inline const QString kIniSectionPosition = QStringLiteral("Position");

// The connection profiles live in [DataBase_0] to [DataBase_29].
inline constexpr int kProfileCount = 30;
QString F_ProfileSection(int intIndex);

// The stored value (at most 511 bytes of code page 932, cut at a NUL, trimmed
// of spaces), or strDefault when the file, the section or the key is missing.
QString F_ReadIni(const QString& strSection, const QString& strKey, const QString& strDefault, const QString& strFile);

// Sets one key, creating the file and the section as needed. The file is
// replaced in one step, so a failed write leaves the old file as it was.
// False when the write failed; callers do not tell the person.
bool F_WriteIni(const QString& strSection, const QString& strKey, const QString& strValue, const QString& strFile);
