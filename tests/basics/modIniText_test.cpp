/*
 * Checks the settings-text reader and writer against each other. Fuzzed byte strings are read for
 * several section/key pairs, one key is assigned, and every other pair must read back as before.
 * Two fixed texts pin down two rules: a key placed before any section header belongs to no
 * section, and a line starting with ';' is never a key.
 */
#include "basics/modIniText.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

// Settings-like garbage: brackets, line ends of every kind, NULs, stray
// double-byte lead bytes and names in both cases.
QByteArray randomSettingsText(std::mt19937& random) {
    // The pieces spell the probe names in mixed case, so matching has to ignore case. They also
    // mix CR, LF and CRLF line ends, NULs and bytes that are not valid UTF-8.
    static const std::array<QByteArray, 18> pieces = {
        "[",    "]",        "=",        "\r\n",   "\n",     "\r",  " ",   "\t",    ";", QByteArray(1, '\0'),
        "\x81", "\xFF\xFE", "\x82\xA0", "Option", "option", "KEY", "key", "Other",
    };
    QByteArray text;
    // Gives 0 to 59 pieces, so the empty text is one of the inputs.
    const int count = static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
    return text;
}

TEST(SettingsText, any_bytes_survive_a_write_that_changes_only_the_written_key) {
    // A fixed seed makes every run produce the same 3000 texts, so a failing input printed in hex
    // can be reproduced.
    std::mt19937 random(20091104);
    const std::array<std::pair<const char*, const char*>, 4> probes = {
        {{"Option", "KEY"}, {"Option", "Other"}, {"Other", "KEY"}, {"KEY", "Option"}}};
    for (int round = 0; round < 3000; ++round) {
        const QByteArray content = randomSettingsText(random);
        std::array<std::optional<QByteArray>, 4> before;
        for (size_t i = 0; i < probes.size(); ++i)
            before[i] = F_IniTextValue(content, u(probes[i].first), u(probes[i].second));

        // The write spells the section and key in a different case from the read at the next
        // check, so both names must match regardless of case. Probe 0 is this same pair, which is
        // why the unchanged-value loop starts at 1.
        const std::optional<QByteArray> after = F_IniTextAssign(content, u("OPTION"), u("key"), "v");
        ASSERT_TRUE(after.has_value());
        // The input is printed in hex because the raw bytes may hold NULs and partial characters.
        EXPECT_EQ(F_IniTextValue(*after, u("Option"), u("KEY")), QByteArray("v")) << content.toHex().constData();
        for (size_t i = 1; i < probes.size(); ++i)
            EXPECT_EQ(F_IniTextValue(*after, u(probes[i].first), u(probes[i].second)), before[i])
                << content.toHex().constData();
    }
}

TEST(SettingsText, a_key_before_any_section_belongs_to_none) {
    const QByteArray content = "KEY=loose\r\n[Option]\r\nOTHER=1\r\n";
    EXPECT_FALSE(F_IniTextValue(content, u("Option"), u("KEY")).has_value());
    // The new key goes at the end of its section with a CRLF line end. The loose key above the
    // header is kept and is not taken as the section's key.
    EXPECT_EQ(*F_IniTextAssign(content, u("Option"), u("KEY"), "set"),
              "KEY=loose\r\n[Option]\r\nOTHER=1\r\nKEY=set\r\n");
}

TEST(SettingsText, comment_lines_are_never_keys) {
    const QByteArray content = "[Option]\r\n;KEY=commented\r\n";
    EXPECT_FALSE(F_IniTextValue(content, u("Option"), u(";KEY")).has_value());
    // No value comes back, so the writer refuses a name that would be read back as a comment.
    EXPECT_FALSE(F_IniTextAssign(content, u("Option"), u(";KEY"), "x").has_value());
}

}  // namespace
