#pragma once
// The sections-and-keys text of the settings file, worked on as bytes so the
// reader and the writer can be driven by any input (including broken files).
// Section and key names match without regard to case; the first match wins.
#include <QByteArray>
#include <QString>
#include <optional>

// The value of key in section, trimmed of spaces and tabs, as the file holds
// it (code page 932 bytes); nullopt when the section or the key is missing.
std::optional<QByteArray> F_IniTextValue(const QByteArray& content, const QString& section, const QString& key);

// The content with key in section set to value. Every other line is kept byte
// for byte; the section and the key are added when missing, new lines end in
// CR LF. Names and values that would break the line structure (line ends, NUL,
// "]" in a section name, "=" in a key name, empty names) give nullopt.
std::optional<QByteArray> F_IniTextAssign(const QByteArray& content, const QString& section, const QString& key,
                                          const QByteArray& value);
