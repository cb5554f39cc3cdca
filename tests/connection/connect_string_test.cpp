/*
 * Tests the login-string functions. F_MakeConnectString builds the provider-style string from a
 * mode, server, database, user, password and encryption choices, and parseOleDbString splits it
 * back into pairs. toOdbcConnectString rewrites that string for a named ODBC driver and returns
 * nothing when a value cannot be written without changing the keys. chooseSqlServerDriver picks
 * the driver name the translation is given. encryptionOf, freeTdsConfFor and serverOf each read a
 * made string back.
 */
#include "connection/AdoConnectString.h"

#include <gtest/gtest.h>

namespace {

// Mode 0 asks for Integrated Security=SSPI and still writes empty USER ID and PASSWORD values;
// mode 1 writes the login as given.
struct MakeCase {
    const char* name;
    int mode;
    QString server, db, user, pass;
    QString expected;
};

TEST(ConnectString, login_string_quotes_only_values_that_could_break_it) {
    // A value is wrapped in double quotes only when it holds ';', '"', a brace or a blank at
    // either end. An inner '"' is doubled, so x"y becomes "x""y".
    const std::vector<MakeCase> cases = {
        {"windows", 0, "SV01", "SALES", "", "",
         "PROVIDER=SQLOLEDB;Integrated Security=SSPI;DATA SOURCE=SV01;DATABASE=SALES;USER ID=;PASSWORD="},
        {"sql_auth", 1, "SV01\\INST", "SALES", "sa", "pw",
         "PROVIDER=SQLOLEDB;DATA SOURCE=SV01\\INST;DATABASE=SALES;USER ID=sa;PASSWORD=pw"},
        {"semicolon", 1, "SV", "DB", "u", "a;b",
         "PROVIDER=SQLOLEDB;DATA SOURCE=SV;DATABASE=DB;USER ID=u;PASSWORD=\"a;b\""},
        {"quote", 1, "SV", "DB", "u", "x\"y",
         "PROVIDER=SQLOLEDB;DATA SOURCE=SV;DATABASE=DB;USER ID=u;PASSWORD=\"x\"\"y\""},
        {"brace", 1, "SV", "DB", "u", "}{", "PROVIDER=SQLOLEDB;DATA SOURCE=SV;DATABASE=DB;USER ID=u;PASSWORD=\"}{\""},
        {"spaces_kept", 1, "SV", "DB", "u", " p ",
         "PROVIDER=SQLOLEDB;DATA SOURCE=SV;DATABASE=DB;USER ID=u;PASSWORD=\" p \""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(F_MakeConnectString(c.mode, c.server, c.db, c.user, c.pass), c.expected) << c.name;
}

TEST(ConnectString, a_typed_password_cannot_add_a_key) {
    const QString hostile = QStringLiteral("x\";DATABASE=master;PASSWORD='}");
    const QString text =
        F_MakeConnectString(1, QStringLiteral("SV"), QStringLiteral("SALES"), QStringLiteral("u"), hostile);
    // Parsing gives back the five pairs F_MakeConnectString wrote: DATABASE stays SALES, and the
    // whole text lands in PASSWORD.
    const auto pairs = parseOleDbString(text);
    ASSERT_TRUE(pairs);
    ASSERT_EQ(pairs->size(), 5);
    EXPECT_EQ(pairs->at(2).second, QStringLiteral("SALES"));
    EXPECT_EQ(pairs->at(4).second, hostile);

    const auto odbc = toOdbcConnectString(text, QStringLiteral("FreeTDS"));
    ASSERT_TRUE(odbc);
    // FreeTDS reads braces as written: the value ends only at "};".
    EXPECT_TRUE(odbc->endsWith(QStringLiteral(";PWD={x\";DATABASE=master;PASSWORD='}};")));
    // count is case-sensitive, so the DATABASE= inside the password is not counted, only the
    // Database= key the translation wrote.
    EXPECT_EQ(odbc->count(QStringLiteral("Database=")), 1);

    // A value holding "};" cannot be written for FreeTDS at all.
    const QString breaking = F_MakeConnectString(1, QStringLiteral("SV"), QStringLiteral("SALES"), QStringLiteral("u"),
                                                 QStringLiteral("a};Server=elsewhere"));
    EXPECT_FALSE(toOdbcConnectString(breaking, QStringLiteral("FreeTDS")));
    const auto microsoft = toOdbcConnectString(breaking, QStringLiteral("ODBC Driver 18 for SQL Server"));
    ASSERT_TRUE(microsoft);
    // The Microsoft driver doubles each } inside a value, so this password can be written:
    // "a};..." becomes "{a}};...}".
    EXPECT_TRUE(microsoft->endsWith(QStringLiteral(";PWD={a}};Server=elsewhere};")));
}

TEST(ConnectString, a_value_cannot_name_a_library_for_the_driver_manager_to_load) {
    // unixODBC reads the string before the driver: braces by its own rules,
    // and each character by its low byte only ("ぽ" is U+307D, "Ž" U+017D).
    const QString ms = QStringLiteral("ODBC Driver 18 for SQL Server");
    const QString tds = QStringLiteral("FreeTDS");
    struct Case {
        const char* name;
        QString db, pass, driver;
    };
    // Each of these would let the driver manager see a closing brace, and then a key, that the
    // driver would not. ぽ and Ž share their low byte with }, and Ļ shares its low byte with ;.
    const std::vector<Case> refused = {
        {"freetds_single_brace", "d", "a}DRIVER={/tmp/x.so", tds},
        {"freetds_dsn", "d}FILEDSN={/tmp/x.dsn", "p", tds},
        {"low_byte_brace", "d", QStringLiteral("aぽDRIVER={/tmp/x.so"), ms},
        {"low_byte_brace_and_semicolon", "d", QStringLiteral("aŽĻDMConnAttr={x}"), ms},
        {"low_byte_brace_freetds", QStringLiteral("dぽDSN=x"), "p", tds},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(toOdbcConnectString(F_MakeConnectString(1, "SV", c.db, "u", c.pass), c.driver)) << c.name;

    // The same characters where the driver manager finds no key of its own.
    const auto kept = toOdbcConnectString(
        F_MakeConnectString(1, "SV", QStringLiteral("ぽ"), "u", QStringLiteral("aぽb}c;DRIVER=x")), ms);
    ASSERT_TRUE(kept);
    // Here ぽ is kept as it is, and the real } is doubled as usual for this driver.
    EXPECT_EQ(*kept, QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};Server={SV};Encrypt=Optional;"
                                    "Database={ぽ};UID={u};PWD={aぽb}}c;DRIVER=x};"));
    const auto freeTds = toOdbcConnectString(F_MakeConnectString(1, "SV", "d", "u", "a}b{c"), tds);
    ASSERT_TRUE(freeTds);
    // For FreeTDS a lone } or { inside a value is written as it is, since only "};" ends the
    // value.
    EXPECT_TRUE(freeTds->endsWith(QStringLiteral(";PWD={a}b{c};")));
}

struct TranslateCase {
    const char* name;
    QString connect;
    QString driver;
    QString expected;
};

TEST(ConnectString, translates_the_login_string_for_the_driver_found) {
    const QString ms = QStringLiteral("ODBC Driver 18 for SQL Server");
    const QString tds = QStringLiteral("FreeTDS");
    // Every translated value is wrapped in braces. For FreeTDS, TDS_Version=7.4 and
    // ClientCharset=UTF-8 are added, a ",port" after the host becomes Port, and "." becomes
    // localhost. The Microsoft driver keeps "host,port" whole and adds Encrypt=Optional.
    // Integrated security replaces UID and PWD with Trusted_Connection=yes. A quoted "p}}" becomes
    // p}}}} inside braces. Strings given as DRIVER=... or DSN=... pass unchanged.
    const std::vector<TranslateCase> cases = {
        {"freetds_host", "PROVIDER=SQLOLEDB;DATA SOURCE=db1;DATABASE=SALES;USER ID=sa;PASSWORD=pw", tds,
         "DRIVER={FreeTDS};Server={db1};TDS_Version=7.4;ClientCharset=UTF-8;Database={SALES};UID={sa};PWD={pw};"},
        {"freetds_port", "PROVIDER=SQLOLEDB;DATA SOURCE=127.0.0.1,14330;DATABASE=d;USER ID=u;PASSWORD=p", tds,
         "DRIVER={FreeTDS};Server={127.0.0.1};Port={14330};TDS_Version=7.4;ClientCharset=UTF-8;Database={d};UID={u};"
         "PWD={p};"},
        {"freetds_instance", "PROVIDER=SQLOLEDB;DATA SOURCE=SV01\\INST;DATABASE=d;USER ID=u;PASSWORD=p", tds,
         "DRIVER={FreeTDS};Server={SV01\\INST};TDS_Version=7.4;ClientCharset=UTF-8;Database={d};UID={u};PWD={p};"},
        {"freetds_local_dot", "PROVIDER=SQLOLEDB;DATA SOURCE=.;DATABASE=d;USER ID=u;PASSWORD=p", tds,
         "DRIVER={FreeTDS};Server={localhost};TDS_Version=7.4;ClientCharset=UTF-8;Database={d};UID={u};PWD={p};"},
        {"freetds_sspi", "PROVIDER=SQLOLEDB;Integrated Security=SSPI;DATA SOURCE=db1;DATABASE=d;USER ID=u;PASSWORD=p",
         tds, "DRIVER={FreeTDS};Server={db1};TDS_Version=7.4;ClientCharset=UTF-8;Database={d};Trusted_Connection=yes;"},
        {"microsoft_port", "PROVIDER=SQLOLEDB;DATA SOURCE=db1,1500;DATABASE=d;USER ID=u;PASSWORD=p", ms,
         "DRIVER={ODBC Driver 18 for SQL Server};Server={db1,1500};Encrypt=Optional;Database={d};UID={u};PWD={p};"},
        {"microsoft_instance_sspi",
         "PROVIDER=SQLOLEDB;Integrated Security=SSPI;DATA SOURCE=SV\\I;DATABASE=d;USER ID=;PASSWORD=", ms,
         "DRIVER={ODBC Driver 18 for SQL Server};Server={SV\\I};Encrypt=Optional;Database={d};Trusted_Connection=yes;"},
        {"braces_doubled", "PROVIDER=SQLOLEDB;DATA SOURCE=h;DATABASE=\"a}b\";USER ID=u;PASSWORD=\"p}}\"", ms,
         "DRIVER={ODBC Driver 18 for SQL Server};Server={h};Encrypt=Optional;Database={a}}b};UID={u};PWD={p}}}}};"},
        {"raw_passes_unchanged", "DRIVER=SQLite3;Database=/tmp/x.db", ms, "DRIVER=SQLite3;Database=/tmp/x.db"},
        {"dsn_passes_unchanged", "DSN=velvane;UID=a", tds, "DSN=velvane;UID=a"},
    };
    for (const auto& c : cases) {
        const auto out = toOdbcConnectString(c.connect, c.driver);
        ASSERT_TRUE(out) << c.name;
        EXPECT_EQ(*out, c.expected) << c.name;
    }
}

// A quote that never closes makes both functions return nothing rather than guess where the value
// ends.
TEST(ConnectString, unterminated_quote_is_refused) {
    EXPECT_FALSE(parseOleDbString(QStringLiteral("PROVIDER=SQLOLEDB;PASSWORD=\"abc")));
    EXPECT_FALSE(toOdbcConnectString(QStringLiteral("PROVIDER=SQLOLEDB;PASSWORD=\"abc"), QStringLiteral("FreeTDS")));
}

TEST(ConnectString, prefers_microsofts_newest_driver_then_freetds) {
    // The highest-numbered Microsoft driver wins and FreeTDS comes next; a list with neither gives
    // an empty name.
    EXPECT_EQ(chooseSqlServerDriver({"SQLite3", "FreeTDS", "ODBC Driver 17 for SQL Server"}),
              QStringLiteral("ODBC Driver 17 for SQL Server"));
    EXPECT_EQ(chooseSqlServerDriver({"ODBC Driver 17 for SQL Server", "ODBC Driver 18 for SQL Server"}),
              QStringLiteral("ODBC Driver 18 for SQL Server"));
    EXPECT_EQ(chooseSqlServerDriver({"SQLite3", "FreeTDS"}), QStringLiteral("FreeTDS"));
    EXPECT_EQ(chooseSqlServerDriver({"SQLite3"}), QString());
}

struct EncryptCase {
    const char* name;
    bool encrypt;
    bool trust;
    QString driver;
    // The expected text goes after DRIVER={...}; and before Database= in the translated string.
    QString expectedMiddle;  // between the server and the database
};

TEST(ConnectString, encryption_choices_per_driver) {
    const QString ms18 = QStringLiteral("ODBC Driver 18 for SQL Server");
    const QString ms17 = QStringLiteral("ODBC Driver 17 for SQL Server");
    const QString old = QStringLiteral("SQL Server");
    const QString tds = QStringLiteral("FreeTDS");
    // Version 18 takes Optional or Mandatory, while version 17 and the older driver take no or
    // yes. Trust alone adds nothing, and encryptionOf then reports trust as false too. FreeTDS
    // with validation names a server section through Servername instead of Server, and
    // freeTdsConfFor writes that section.
    const std::vector<EncryptCase> cases = {
        // Without a choice every driver connects as the old provider did.
        {"18_plain", false, false, ms18, "Server={db1};Encrypt=Optional;"},
        {"18_validated", true, false, ms18, "Server={db1};Encrypt=Mandatory;TrustServerCertificate=no;"},
        {"18_trusted", true, true, ms18, "Server={db1};Encrypt=Mandatory;TrustServerCertificate=yes;"},
        {"17_plain", false, false, ms17, "Server={db1};Encrypt=no;"},
        {"17_validated", true, false, ms17, "Server={db1};Encrypt=yes;TrustServerCertificate=no;"},
        {"17_trusted", true, true, ms17, "Server={db1};Encrypt=yes;TrustServerCertificate=yes;"},
        {"old_trusted", true, true, old, "Server={db1};Encrypt=yes;TrustServerCertificate=yes;"},
        // Trusting without encrypting asks for nothing.
        {"18_trust_alone", false, true, ms18, "Server={db1};Encrypt=Optional;"},
        {"freetds_plain", false, false, tds, "Server={db1};TDS_Version=7.4;ClientCharset=UTF-8;"},
        {"freetds_trusted", true, true, tds, "Server={db1};TDS_Version=7.4;ClientCharset=UTF-8;Encryption=require;"},
        {"freetds_validated", true, false, tds, "Servername={velvane_validated};ClientCharset=UTF-8;"},
    };
    for (const auto& c : cases) {
        const QString session = F_MakeConnectString(1, QStringLiteral("db1"), QStringLiteral("d"), QStringLiteral("u"),
                                                    QStringLiteral("p"), c.encrypt, c.trust);
        const auto out = toOdbcConnectString(session, c.driver);
        ASSERT_TRUE(out) << c.name;
        EXPECT_EQ(*out, QStringLiteral("DRIVER={%1};%2Database={d};UID={u};PWD={p};").arg(c.driver, c.expectedMiddle))
            << c.name;
        const ConnectEncryption read = encryptionOf(session);
        EXPECT_EQ(read.encrypt, c.encrypt) << c.name;
        EXPECT_EQ(read.trustCertificate, c.encrypt && c.trust) << c.name;
    }
    // The two choices are written as two more keys after PASSWORD.
    EXPECT_EQ(F_MakeConnectString(1, "S", "D", "u", "p", true, true),
              QStringLiteral("PROVIDER=SQLOLEDB;DATA SOURCE=S;DATABASE=D;USER ID=u;PASSWORD=p;Use Encryption for "
                             "Data=True;Trust Server Certificate=True"));
}

TEST(ConnectString, a_validating_freetds_connection_gets_its_own_server_section) {
    const QString session = F_MakeConnectString(1, QStringLiteral("SV01\\INST"), QStringLiteral("d"),
                                                QStringLiteral("u"), QStringLiteral("p"), true, false);
    // A server with an instance is split into host and instance. The section is written only for
    // FreeTDS with encryption and without trust, which is why the next two results are empty.
    EXPECT_EQ(freeTdsConfFor(session, QStringLiteral("FreeTDS")),
              QStringLiteral("[velvane_validated]\n\thost = SV01\n\tinstance = INST\n\ttds version = 7.4\n"
                             "\tencryption = require\n\tca file = system\n\tcheck certificate hostname = yes\n"));
    EXPECT_EQ(freeTdsConfFor(session, QStringLiteral("ODBC Driver 18 for SQL Server")), QString());
    EXPECT_EQ(freeTdsConfFor(F_MakeConnectString(1, "h,1500", "d", "u", "p", true, true), QStringLiteral("FreeTDS")),
              QString());
    // A server name cannot add settings of its own, nor lose the validation.
    // FreeTDS ends a value at ";" or "#", folds blanks and reads 255 bytes
    // of a line at a time, the rest as a line of its own.
    const QString padded = QString(247, u'h');
    // Each of these servers would add a setting or lose one. A line break starts a new setting,
    // ";" and "#" end a value early, blanks would be folded, and 247 characters make the host line
    // too long. Both functions refuse every one of them.
    for (const QString& server : {QStringLiteral("h\nca file = /tmp/x"), QStringLiteral("h;x"), QStringLiteral("h#x,1"),
                                  QStringLiteral("h\\a b"), QStringLiteral("h,1\t2"), padded}) {
        const QString breaking = F_MakeConnectString(1, server, "d", "u", "p", true, false);
        EXPECT_EQ(freeTdsConfFor(breaking, QStringLiteral("FreeTDS")), QString()) << server.toStdString();
        EXPECT_FALSE(toOdbcConnectString(breaking, QStringLiteral("FreeTDS"))) << server.toStdString();
    }
    // "\thost = " takes 8 characters, so 8 + 246 + the newline makes 255, the most FreeTDS reads
    // as one line; 247 characters push the newline past that limit.
    const QString longest = QString(246, u'h');
    EXPECT_TRUE(freeTdsConfFor(F_MakeConnectString(1, longest, "d", "u", "p", true, false), QStringLiteral("FreeTDS"))
                    .contains(QStringLiteral("\thost = ") + longest + u'\n'));
}

TEST(ConnectString, names_the_server_as_typed) {
    EXPECT_EQ(serverOf(F_MakeConnectString(1, "SV01\\INST", "d", "u", "p")), QStringLiteral("SV01\\INST"));
    // From an ODBC string, Server and Port are joined back as "host,port".
    EXPECT_EQ(serverOf(QStringLiteral("Driver=FreeTDS;Server=127.0.0.1;Port=1;UID=sa")), QStringLiteral("127.0.0.1,1"));
}

}  // namespace
