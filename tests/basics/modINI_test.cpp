/*
 * Tests for the settings file. F_ReadIni and F_WriteIni read and write one key of one section in a
 * file stored as code page 932. S_LoadOption loads the [Option] section into globals such as
 * gblnNoMsg, gstrPathA to gstrPathD and gFileEncoding. Each test gets its own temporary VLVN_S.ini
 * from the SettingsFile fixture, and tests that call S_LoadOption first set gstrAppPath and
 * gstrIniPath to point at it. Writes are compared byte by byte to show that only one line changes
 * and that a failed write leaves the file as it was.
 */
#include "basics/modINI.h"

#include "basics/Cp932.h"
#include "basics/modAppPaths.h"
#include "basics/modCommon.h"
#include "basics/modINI_Option.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

class SettingsFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ini = dir.filePath(QStringLiteral("VLVN_S.ini"));

    // Writes raw bytes, so tests can plant content F_WriteIni would never produce, such as mixed
    // line ends or invalid bytes.
    void put(const QByteArray& bytes) const {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray bytes() const {
        QFile file(ini);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString read(const char* section, const char* key, const char* def = "<none>") const {
        return F_ReadIni(u(section), u(key), u(def), ini);
    }
};

TEST_F(SettingsFile, option_flags_follow_their_own_truth_rules) {
    // NOMSG, COMMA and TRACE are true only for exactly "TRUE"; SAVEP is false only for exactly "FALSE".
    struct Case {
        const char* line;  // nullptr: no key at all
        bool strictTrue;
        bool notFalse;
    } const cases[] = {
        {"TRUE", true, true},   {"FALSE", false, false}, {"yes", false, true},    {"true", false, true},
        {"false", false, true}, {"", false, true},       {nullptr, false, false}, {"  TRUE  ", true, true},
    };
    gstrAppPath = dir.path() + u("/");
    gstrIniPath = ini;
    // Each case rewrites the whole file; the missing-key case writes only the section header.
    for (const Case& c : cases) {
        QByteArray text = "[Option]\r\n";
        if (c.line) {
            for (const char* key : {"NOMSG", "COMMA", "TRACE", "SAVEP"})
                text += QByteArray(key) + '=' + c.line + "\r\n";
        }
        put(text);
        S_LoadOption();
        const char* shown = c.line ? c.line : "(missing)";
        EXPECT_EQ(gblnNoMsg, c.strictTrue) << shown;
        EXPECT_EQ(gblnComma, c.strictTrue) << shown;
        EXPECT_EQ(gblnTrace, c.strictTrue) << shown;
        // When the key is missing altogether, SAVEP reads as false, even though any value present
        // other than FALSE reads as true.
        EXPECT_EQ(gblnSavePos, c.notFalse) << shown;
    }
}

TEST_F(SettingsFile, option_folders_that_no_longer_exist_fall_back_to_the_program_folder) {
    QTemporaryDir output;
    const QString trace = dir.filePath(u("trace/"));
    ASSERT_TRUE(QDir().mkdir(trace));
    const QString kept = output.path() + u("/");
    // Both folders end in '/', and the loaded value must equal that exact text.
    put(("[Option]\r\nPATHA=" + kept + "\r\nPATHC=" + trace + "\r\nPATHD=\r\n").toUtf8());
    // Removing the folder after its name was saved is what turns PATHC into a stale setting.
    ASSERT_TRUE(QDir(trace).removeRecursively());
    gstrAppPath = dir.path() + u("/");
    gstrIniPath = ini;

    S_LoadOption();

    EXPECT_EQ(gstrPathA, kept);
    EXPECT_EQ(gstrPathB, gstrAppPath);  // key missing
    EXPECT_EQ(gstrPathC, gstrAppPath);  // folder removed since it was set
    EXPECT_EQ(gstrPathD, gstrAppPath);  // empty
}

TEST_F(SettingsFile, the_file_encoding_is_one_of_three_exact_words_else_code_page_932) {
    struct Case {
        const char* line;  // nullptr: no key at all
        TextEncoding::Kind kind;
    } const cases[] = {
        {"CP932", TextEncoding::Kind::Cp932},
        {"UTF-8", TextEncoding::Kind::Utf8},
        {"UTF-8 (BOM)", TextEncoding::Kind::Utf8Bom},
        {"  UTF-8  ", TextEncoding::Kind::Utf8},
        {"utf-8", TextEncoding::Kind::Cp932},
        {"UTF-8(BOM)", TextEncoding::Kind::Cp932},
        {"", TextEncoding::Kind::Cp932},
        {nullptr, TextEncoding::Kind::Cp932},
    };
    gstrAppPath = dir.path() + u("/");
    gstrIniPath = ini;
    // Matching is exact and case-sensitive after trimming; a near miss such as utf-8 falls back to
    // Cp932 rather than failing.
    for (const Case& c : cases) {
        put(c.line ? QByteArray("[Option]\r\nFILE_ENCODING=") + c.line + "\r\n" : QByteArray("[Option]\r\n"));
        // Set to a different kind before each load, so a case that expects Cp932 proves the loader
        // actually set it.
        gFileEncoding = TextEncoding(TextEncoding::Kind::Utf8Bom);
        S_LoadOption();
        EXPECT_EQ(gFileEncoding.kind(), c.kind) << (c.line ? c.line : "(missing)");
    }
    // Restores the default, since this global outlives the test.
    gFileEncoding = TextEncoding();
}

TEST_F(SettingsFile, option_folders_default_to_the_output_and_state_folders_when_apart) {
    QTemporaryDir state;
    QTemporaryDir output;
    put("[Option]\r\n");
    gstrAppPath = dir.path() + u("/");
    gstrIniPath = ini;
    gstrStatePath = state.path() + u("/");
    gstrOutputPath = output.path() + u("/");

    S_LoadOption();

    // With no PATH keys and separate state and output folders, A and B default to the output
    // folder and C and D to the state folder.
    EXPECT_EQ(gstrPathA, gstrOutputPath);
    EXPECT_EQ(gstrPathB, gstrOutputPath);
    EXPECT_EQ(gstrPathC, gstrStatePath);
    EXPECT_EQ(gstrPathD, gstrStatePath);
    gstrStatePath.clear();
    gstrOutputPath.clear();
}

TEST_F(SettingsFile, values_are_trimmed_and_names_match_without_regard_to_case) {
    // The key is written in lowercase with spaces around it and appears twice, and the section
    // appears twice under different case.
    put("[option]\r\n  nomsg  =   a b  \r\nNOMSG=second\r\n[OPTION]\r\nTRACE=TRUE\r\n");
    EXPECT_EQ(read("Option", "NOMSG"), u("a b"));
    // Only the first section of a name counts, as the first key does.
    EXPECT_EQ(read("Option", "TRACE"), u("<none>"));
}

TEST_F(SettingsFile, anything_missing_gives_the_readers_default) {
    EXPECT_EQ(read("Option", "NOMSG", "FALSE"), u("FALSE"));  // no file
    put("[Option]\r\nNOMSG=TRUE\r\n");
    EXPECT_EQ(read("Position", "MAIN_LEFT", "-1"), u("-1"));
    EXPECT_EQ(read("Option", "PATHA", "/app/"), u("/app/"));
    // An empty file path also gives back the default.
    EXPECT_EQ(F_ReadIni(u("Option"), u("NOMSG"), u("d"), QString()), u("d"));
}

TEST_F(SettingsFile, long_values_are_cut_at_511_bytes_without_splitting_a_character) {
    const QString ascii(600, QLatin1Char('a'));
    const QString japanese = u("ab") + QString(300, QChar(0x3042));  // 2 + 600 bytes
    put("[DataBase_0]\r\nName=" + toCp932(ascii) + "\r\nServer=" + toCp932(japanese) + "\r\n");

    EXPECT_EQ(read("DataBase_0", "Name"), QString(511, QLatin1Char('a')));
    const QString cut = read("DataBase_0", "Server");
    // The limit of 511 counts bytes, not characters. The ASCII value keeps 511 characters. In the
    // other value, 2 ASCII bytes plus 254 double-byte characters make 510 bytes, and a 255th
    // character would need bytes 511 and 512.
    EXPECT_EQ(cut, u("ab") + QString(254, QChar(0x3042)));  // 510 bytes: a 511th would be half a character
}

TEST_F(SettingsFile, a_value_stops_at_a_nul_byte) {
    // Giving an explicit length keeps the NUL and the bytes after it, where a plain literal would
    // end at the NUL.
    put(QByteArray("[DataBase_0]\r\nUser=sa\0junk\r\n", 25));
    EXPECT_EQ(read("DataBase_0", "User"), u("sa"));
}

TEST_F(SettingsFile, a_japanese_profile_name_is_stored_in_code_page_932_and_read_back) {
    const QString name = u("デモ (ローカル)");
    // Starting from no file, F_WriteIni creates one holding just the section header and the key,
    // each ending in CR LF.
    ASSERT_TRUE(F_WriteIni(u("DataBase_3"), u("Name"), name, ini));
    EXPECT_EQ(bytes(), "[DataBase_3]\r\nName=" + toCp932(name) + "\r\n");
    EXPECT_EQ(read("DataBase_3", "Name"), name);
}

TEST_F(SettingsFile, a_character_code_page_932_cannot_hold_is_stored_as_a_question_mark) {
    F_WriteIni(u("DataBase_0"), u("Name"), u("표 €"), ini);
    // Each character that cannot be converted becomes a single '?', so reading gives back "? ?",
    // not the original text.
    EXPECT_EQ(bytes(), "[DataBase_0]\r\nName=? ?\r\n");
    EXPECT_EQ(read("DataBase_0", "Name"), u("? ?"));
}

TEST_F(SettingsFile, writing_an_empty_value_keeps_the_key) {
    put("[DataBase_0]\r\nName=A\r\nPass=secret-ref\r\nLoginMode=1\r\n");
    // An empty value keeps "Pass=" in place rather than deleting the line.
    ASSERT_TRUE(F_WriteIni(u("DataBase_0"), u("Pass"), QString(), ini));
    EXPECT_EQ(bytes(), "[DataBase_0]\r\nName=A\r\nPass=\r\nLoginMode=1\r\n");
    EXPECT_EQ(read("DataBase_0", "Pass", "default"), QString());
}

TEST_F(SettingsFile, a_write_changes_one_line_and_keeps_every_other_byte) {
    const QByteArray before =
        "; written by hand\r\n"
        "[Option]\r\n"
        "NOMSG=FALSE\r\n"
        "  trace = TRUE   \r\n"
        "\r\n"
        "[Custom]\n"
        "odd line without equals\n"
        "Other=1\r\n";
    put(before);
    // Section and key match in any case. The matched line is rewritten trimmed, keeping the key as
    // spelled in the file and ending in CR LF. The comment, the blank line and the LF-only lines
    // stay byte for byte.
    ASSERT_TRUE(F_WriteIni(u("OPTION"), u("TRACE"), u("FALSE"), ini));
    QByteArray expected = before;
    expected.replace("  trace = TRUE   \r\n", "trace=FALSE\r\n");
    EXPECT_EQ(bytes(), expected);
}

TEST_F(SettingsFile, a_missing_key_joins_its_section_and_a_missing_section_goes_last) {
    put("[Option]\r\nNOMSG=TRUE\r\n\r\n; positions\r\n[Position]\r\nMAIN_LEFT=10");
    // A missing key goes after the last key of its section, before the blank line and comment that
    // follow. A last line without a line end gets CR LF before the new key, and a missing section
    // is appended at the end.
    ASSERT_TRUE(F_WriteIni(u("Option"), u("COMMA"), u("TRUE"), ini));
    ASSERT_TRUE(F_WriteIni(u("Position"), u("MAIN_TOP"), u("20"), ini));
    ASSERT_TRUE(F_WriteIni(u("DataBase_29"), u("LoginMode"), u("0"), ini));
    EXPECT_EQ(bytes(),
              "[Option]\r\nNOMSG=TRUE\r\nCOMMA=TRUE\r\n\r\n; positions\r\n"
              "[Position]\r\nMAIN_LEFT=10\r\nMAIN_TOP=20\r\n"
              "[DataBase_29]\r\nLoginMode=0\r\n");
}

TEST_F(SettingsFile, damaged_files_are_read_and_extended_without_harm) {
    // Invalid code page 932 bytes, a huge line, no final line end.
    const QByteArray huge(200000, 'x');
    // A 200000-byte line without '=' sits between two keys of the section, and the file has no
    // final line end.
    put("[DataBase_0]\r\nName=a\x81\r\n" + huge + "\r\nServer=SV\xFF\xFE");
    EXPECT_TRUE(read("DataBase_0", "Server").startsWith(u("SV")));
    EXPECT_TRUE(read("DataBase_0", "Name").startsWith(u("a")));
    ASSERT_TRUE(F_WriteIni(u("DataBase_0"), u("DB"), u("SALES"), ini));
    EXPECT_EQ(read("DataBase_0", "DB"), u("SALES"));
    // The invalid bytes are kept as they were; only a line end and the new key are added after
    // them.
    EXPECT_TRUE(bytes().endsWith("Server=SV\xFF\xFE\r\nDB=SALES\r\n"));
}

TEST_F(SettingsFile, text_that_would_add_lines_is_not_written) {
    put("[DataBase_0]\r\nName=A\r\n");
    const QByteArray before = bytes();
    // Three writes are refused: a value containing line breaks, a key containing '=', and a
    // section name containing line breaks. The file stays byte for byte the same.
    EXPECT_FALSE(F_WriteIni(u("DataBase_0"), u("Name"), u("x\r\n[Option]\r\nTRACE=TRUE"), ini));
    EXPECT_FALSE(F_WriteIni(u("DataBase_0"), u("Name=x"), u("y"), ini));
    EXPECT_FALSE(F_WriteIni(u("Option]\r\n[X"), u("Name"), u("y"), ini));
    EXPECT_EQ(bytes(), before);
}

TEST_F(SettingsFile, a_write_that_cannot_finish_leaves_the_old_file_intact) {
    const QByteArray before = "[Option]\r\nNOMSG=TRUE\r\n[Position]\r\nMAIN_LEFT=10\r\n";
    put(before);
    // The write runs in a child process, so the file-size limit set there never applies to the
    // test process itself.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The disk "fills up" after 16 bytes of any file this process writes.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool written = F_WriteIni(u("Position"), u("MAIN_TOP"), QString(100, QLatin1Char('9')), ini);
        // Exit code 0 means the write reported failure, which is what the parent expects; _exit
        // skips the child's copy of the test teardown.
        _exit(written ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write must be reported";
    EXPECT_EQ(bytes(), before);
    // No temporary file is left beside the settings file either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u("VLVN_S.ini")});
}

TEST_F(SettingsFile, an_unwritable_place_fails_quietly) {
    // A path inside a missing folder, and a path that is a folder, both make F_WriteIni return
    // false.
    EXPECT_FALSE(F_WriteIni(u("Option"), u("NOMSG"), u("TRUE"), dir.filePath(u("missing/VLVN_S.ini"))));
    EXPECT_FALSE(F_WriteIni(u("Option"), u("NOMSG"), u("TRUE"), dir.path()));  // a folder, not a file
}

}  // namespace
