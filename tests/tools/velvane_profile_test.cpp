/*
 * Drives F_ProfileCommand end to end against a settings file in a fresh temporary folder. Standard
 * output and error are captured in strings, and each test checks both the exit code and the exact
 * bytes left on disk. The ProfileCommand fixture puts --settings and the file before every
 * argument list, so each test names only the command. ProfilePassword adds an in-memory secret
 * store, installed before each test and removed after it, and a reader that hands back a fixed
 * password in place of the terminal. Expected bytes are spelled out with CR LF line ends and code
 * page 932 text, so the file format itself is pinned.
 */
#include "modProfileCommand.h"

#include "basics/Cp932.h"
#include "basics/modINI.h"
#include "connection/modPassword.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

// Source literals are UTF-8, so Japanese names and passwords are converted here before they reach
// the command as QString.
QString u(const char* text) { return QString::fromUtf8(text); }

class ProfileCommand : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Only a path until put writes the file or a command creates it, so a test can use
    // QFile::exists to prove that nothing was written.
    QString ini = dir.filePath(QStringLiteral("VLVN_S.ini"));
    QString out;
    QString err;

    // Writes the bytes verbatim over any earlier content, so a test controls the exact encoding
    // and line ends the command starts from.
    void put(const QByteArray& bytes) const {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Gives an empty array when the file cannot be opened, so a missing file compares equal to no
    // content.
    QByteArray bytes() const {
        QFile file(ini);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Clears out and err first, so each check sees only this call's output. The default reader is
    // empty, which setPassword treats as no password read.
    int run(QStringList args, const PasswordReader& readPassword = {}) {
        out.clear();
        err.clear();
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        args.prepend(ini);
        args.prepend(QStringLiteral("--settings"));
        return F_ProfileCommand(args, outStream, errStream, readPassword);
    }
};

TEST_F(ProfileCommand, set_changes_only_the_named_keys_in_code_page_932_with_cr_lf) {
    const QByteArray before = "; kept\r\n[Option]\r\nSAVEP=TRUE\r\n[DataBase_1]\r\nName=old\r\nserver = x \r\n";
    put(before);
    ASSERT_EQ(run({u("set"), u("1"), u("Server=127.0.0.1,1433"), u("Name=デモ (ローカル)"), u("DB=demo")}), 0)
        << err.toStdString();
    EXPECT_EQ(bytes(), QByteArray("; kept\r\n[Option]\r\nSAVEP=TRUE\r\n[DataBase_1]\r\nName=") +
                           toCp932(u("デモ (ローカル)")) + "\r\nserver=127.0.0.1,1433\r\nDB=demo\r\n");
}

// With no file at all, the section header and the keys are written in argument order. An empty
// Pass= is accepted because it carries no password.
TEST_F(ProfileCommand, set_creates_the_file_and_the_section) {
    ASSERT_EQ(run({u("set"), u("29"), u("Pass="), u("LoginMode=1")}), 0) << err.toStdString();
    EXPECT_EQ(bytes(), QByteArray("[DataBase_29]\r\nPass=\r\nLoginMode=1\r\n"));
}

// Profile 1 has an empty Name and so counts as unused. "B" matches no name, so the first unused
// index, 1, is printed, while デモ is found at 2.
TEST_F(ProfileCommand, find_names_the_profile_else_the_first_unused_one) {
    put("[DataBase_0]\r\nName=A\r\n[DataBase_1]\r\nName=\r\n[DataBase_2]\r\nName=" + toCp932(u("デモ")) + "\r\n");
    EXPECT_EQ(run({u("find"), u("デモ")}), 0);
    EXPECT_EQ(out, u("2 found\n"));
    EXPECT_EQ(run({u("find"), u("B")}), 0);
    EXPECT_EQ(out, u("1 new\n"));
}

// All thirty sections, 0 to 29, carry a name, so no index is free: the exit code is 1 and nothing
// is printed.
TEST_F(ProfileCommand, find_fails_when_every_profile_is_in_use) {
    QByteArray text;
    for (int i = 0; i < 30; ++i) text += "[DataBase_" + QByteArray::number(i) + "]\r\nName=P\r\n";
    put(text);
    EXPECT_EQ(run({u("find"), u("Q")}), 1);
    EXPECT_TRUE(out.isEmpty());
}

// The spaces around the stored value are dropped on reading. A key in a section that does not
// exist prints an empty line and still succeeds.
TEST_F(ProfileCommand, get_prints_the_stored_value_and_nothing_for_a_missing_key) {
    put("[DataBase_3]\r\nPass= keychain:abc \r\n");
    EXPECT_EQ(run({u("get"), u("3"), u("Pass")}), 0);
    EXPECT_EQ(out, u("keychain:abc\n"));
    EXPECT_EQ(run({u("get"), u("4"), u("Pass")}), 0);
    EXPECT_EQ(out, u("\n"));
}

// Index 30 lies past the last profile, -1 and x are not indices, =x has an empty key, get lacks
// its KEY, and drop is no command. Each case exits 2 with a message, and the settings file is
// never created.
TEST_F(ProfileCommand, refuses_what_it_does_not_understand_without_writing) {
    const QStringList bad[] = {{u("set"), u("30"), u("Name=x")},
                               {u("set"), u("-1"), u("Name=x")},
                               {u("set"), u("x"), u("Name=x")},
                               {u("set"), u("1"), u("=x")},
                               {u("get"), u("1")},
                               {u("drop"), u("1"), u("Name")}};
    for (const QStringList& args : bad) {
        EXPECT_EQ(run(args), 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(err.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(ini));
}

// The secret store of these tests, in memory.
class ProfilePassword : public ProfileCommand {
protected:
    // setSecretStore takes ownership of the store. The raw pointer kept in store is used only
    // until TearDown replaces the store with nullptr.
    void SetUp() override {
        auto owned = std::make_unique<MemorySecretStore>();
        store = owned.get();
        setSecretStore(std::move(owned));
    }
    void TearDown() override { setSecretStore(nullptr); }
    // Stands in for the terminal: every call yields the same password.
    static PasswordReader typed(const QString& password) {
        return [password] { return std::optional<QString>(password); };
    }
    MemorySecretStore* store = nullptr;
};

// A non-empty Pass that is not a reference, in any letter case, is refused with exit 2, and so is
// any argument after "password N". The message must point to standard input and to the password
// command for profile 2 without echoing the secret.
TEST_F(ProfilePassword, refuses_a_password_in_the_arguments_and_says_how_to_give_it) {
    const QStringList refused[] = {{u("set"), u("2"), u("Name=demo"), u("Pass=secret")},
                                   {u("set"), u("2"), u("pass=secret")},
                                   {u("set"), u("2"), u("Pass=97/98/99")},  // the old reversible form
                                   {u("password"), u("2"), u("secret")}};
    for (const QStringList& args : refused) {
        EXPECT_EQ(run(args, typed(u("typed"))), 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(err.contains(u("standard input"))) << err.toStdString();
        EXPECT_TRUE(err.contains(u(" password 2"))) << err.toStdString();
        EXPECT_FALSE(err.contains(u("secret")) || err.contains(u("97/98/99"))) << err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(ini)) << "nothing of a refused command is written";
    EXPECT_TRUE(store->secrets().isEmpty());
    // An empty Pass or a reference into the secret store is no password.
    EXPECT_EQ(run({u("set"), u("2"), u("Pass=keychain:abc"), u("LoginMode=1")}), 0) << err.toStdString();
    EXPECT_EQ(run({u("set"), u("3"), u("Pass=")}), 0) << err.toStdString();
}

// The stored Pass must be a reference that F_LoadPass resolves back to the typed text, leading and
// trailing spaces included, and the plain text must not appear in the file. A second password then
// replaces the first, so the store ends with one secret.
TEST_F(ProfilePassword, a_password_read_from_input_goes_to_the_secret_store_and_replaces_the_old_one) {
    put("[DataBase_1]\r\nName=a\r\n");
    const QString password = u(" 鍵 p;w'd ");
    ASSERT_EQ(run({u("password"), u("1")}, typed(password)), 0) << err.toStdString();
    const QString first = F_ReadIni(F_ProfileSection(1), u("Pass"), QString(), ini);
    ASSERT_TRUE(F_IsPassReference(first)) << first.toStdString();
    EXPECT_EQ(F_LoadPass(first), password);
    EXPECT_FALSE(bytes().contains(toCp932(u("鍵"))));

    ASSERT_EQ(run({u("password"), u("1")}, typed(u("second"))), 0) << err.toStdString();
    const QString second = F_ReadIni(F_ProfileSection(1), u("Pass"), QString(), ini);
    EXPECT_EQ(F_LoadPass(second), u("second"));
    EXPECT_EQ(store->secrets().size(), 1) << "the first secret is released";

    // An empty password clears the profile's.
    ASSERT_EQ(run({u("password"), u("1")}, typed(QString())), 0) << err.toStdString();
    // The default "unset" proves that the key still exists with an empty value rather than being
    // absent.
    EXPECT_EQ(F_ReadIni(F_ProfileSection(1), u("Pass"), u("unset"), ini), QString());
    EXPECT_TRUE(store->secrets().isEmpty());
}

// First a reader that returns nullopt, then a store built with false that must produce the
// secret-store message. Both exit 1 before the settings file is created.
TEST_F(ProfilePassword, without_input_or_a_secret_store_nothing_is_written) {
    EXPECT_EQ(run({u("password"), u("1")}, [] { return std::optional<QString>(); }), 1);
    EXPECT_FALSE(err.isEmpty());
    setSecretStore(std::make_unique<MemorySecretStore>(false));
    EXPECT_EQ(run({u("password"), u("1")}, typed(u("pw"))), 1);
    EXPECT_TRUE(err.contains(u("secret store"))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(ini));
}

}  // namespace
