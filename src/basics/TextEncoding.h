#pragma once
// The encoding of the files the program writes for the user (data, design
// documents, SQL texts, saved lists, WHERE files) and reads from the user
// (import and SQL files): the option FILE_ENCODING. Settings, dictionary,
// history and trace files are always code page 932, since other copies of
// the program read them.
#include "basics/modFailure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

class TextEncoding {
public:
    enum class Kind { Cp932, Utf8, Utf8Bom };

    constexpr TextEncoding() = default;
    constexpr explicit TextEncoding(Kind kind) : m_kind(kind) {}
    constexpr Kind kind() const { return m_kind; }
    constexpr bool operator==(const TextEncoding&) const = default;

    // The settings file's and the options screen's words, in the screen's
    // order: "CP932", "UTF-8", "UTF-8 (BOM)".
    static QStringList F_SettingTexts();
    QString F_SettingText() const;
    // nullopt for any other text.
    static std::optional<TextEncoding> F_FromSettingText(const QString& strText);
    // The command line's words: cp932, utf8, utf8-bom.
    static std::optional<TextEncoding> F_FromWord(const QString& strWord);

    // What a file written from its start begins with: the UTF-8 byte order
    // mark for "UTF-8 (BOM)", else nothing.
    QByteArray F_FileStart() const;
    // The text's bytes, without the mark. In code page 932 a character it
    // cannot hold becomes "?"; UTF-8 writes every character as it is.
    QByteArray F_Encode(const QString& strText) const;
    // The bytes F_Encode gives for the text.
    qsizetype F_ByteLength(QStringView strText) const;

    // A file the user hands the program: one that starts with the UTF-8 byte
    // order mark is UTF-8 whatever the option says; any other is read in this
    // encoding (both UTF-8 choices read UTF-8). A file that is not valid there
    // is refused (number 0) as "N行目に<encoding>として読めない文字があります。",
    // then strConsequence, then a hint when the bytes read in the other encoding.
    Outcome<QString> F_Decode(const QByteArray& bytes, const QString& strConsequence) const;

private:
    Kind m_kind = Kind::Cp932;
};
