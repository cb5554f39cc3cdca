#include "connection/AdoConnectString.h"

#include <gtest/gtest.h>

namespace {

struct MakeCase {
    const char* name;
    int mode;
    QString server, db, user, pass;
    QString expected;
};

TEST(ConnectString, login_string_quotes_only_values_that_could_break_it) {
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
    const auto pairs = parseOleDbString(text);
    ASSERT_TRUE(pairs);
    ASSERT_EQ(pairs->size(), 5);
    EXPECT_EQ(pairs->at(2).second, QStringLiteral("SALES"));
    EXPECT_EQ(pairs->at(4).second, hostile);
    EXPECT_EQ(passwordOf(text), hostile);

    const auto odbc = toOdbcConnectString(text, QStringLiteral("FreeTDS"));
    ASSERT_TRUE(odbc);
    // FreeTDS reads braces as written: the value ends only at "};".
    EXPECT_TRUE(odbc->endsWith(QStringLiteral(";PWD={x\";DATABASE=master;PASSWORD='}};")));
    EXPECT_EQ(odbc->count(QStringLiteral("Database=")), 1);

    // A value holding "};" cannot be written for FreeTDS at all.
    const QString breaking = F_MakeConnectString(1, QStringLiteral("SV"), QStringLiteral("SALES"), QStringLiteral("u"),
                                                 QStringLiteral("a};Server=elsewhere"));
    EXPECT_FALSE(toOdbcConnectString(breaking, QStringLiteral("FreeTDS")));
    const auto microsoft = toOdbcConnectString(breaking, QStringLiteral("ODBC Driver 18 for SQL Server"));
    ASSERT_TRUE(microsoft);
    EXPECT_TRUE(microsoft->endsWith(QStringLiteral(";PWD={a}};Server=elsewhere};")));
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
         "DRIVER={ODBC Driver 18 for SQL Server};Server={db1,1500};Database={d};UID={u};PWD={p};"},
        {"microsoft_instance_sspi",
         "PROVIDER=SQLOLEDB;Integrated Security=SSPI;DATA SOURCE=SV\\I;DATABASE=d;USER ID=;PASSWORD=", ms,
         "DRIVER={ODBC Driver 18 for SQL Server};Server={SV\\I};Database={d};Trusted_Connection=yes;"},
        {"braces_doubled", "PROVIDER=SQLOLEDB;DATA SOURCE=h;DATABASE=\"a}b\";USER ID=u;PASSWORD=\"p}}\"", ms,
         "DRIVER={ODBC Driver 18 for SQL Server};Server={h};Database={a}}b};UID={u};PWD={p}}}}};"},
        {"raw_passes_unchanged", "DRIVER=SQLite3;Database=/tmp/x.db", ms, "DRIVER=SQLite3;Database=/tmp/x.db"},
        {"dsn_passes_unchanged", "DSN=velvane;UID=a", tds, "DSN=velvane;UID=a"},
    };
    for (const auto& c : cases) {
        const auto out = toOdbcConnectString(c.connect, c.driver);
        ASSERT_TRUE(out) << c.name;
        EXPECT_EQ(*out, c.expected) << c.name;
    }
}

TEST(ConnectString, unterminated_quote_is_refused) {
    EXPECT_FALSE(parseOleDbString(QStringLiteral("PROVIDER=SQLOLEDB;PASSWORD=\"abc")));
    EXPECT_FALSE(toOdbcConnectString(QStringLiteral("PROVIDER=SQLOLEDB;PASSWORD=\"abc"), QStringLiteral("FreeTDS")));
}

TEST(ConnectString, prefers_microsofts_newest_driver_then_freetds) {
    EXPECT_EQ(chooseSqlServerDriver({"SQLite3", "FreeTDS", "ODBC Driver 17 for SQL Server"}),
              QStringLiteral("ODBC Driver 17 for SQL Server"));
    EXPECT_EQ(chooseSqlServerDriver({"ODBC Driver 17 for SQL Server", "ODBC Driver 18 for SQL Server"}),
              QStringLiteral("ODBC Driver 18 for SQL Server"));
    EXPECT_EQ(chooseSqlServerDriver({"SQLite3", "FreeTDS"}), QStringLiteral("FreeTDS"));
    EXPECT_EQ(chooseSqlServerDriver({"SQLite3"}), QString());
}

TEST(ConnectString, finds_the_password_of_raw_strings_for_scrubbing) {
    EXPECT_EQ(passwordOf(QStringLiteral("DRIVER=FreeTDS;UID=sa;PWD={a;b}}c};Port=1")), QStringLiteral("a;b}c"));
    EXPECT_EQ(passwordOf(QStringLiteral("DRIVER=FreeTDS;PWD=plain;UID=sa")), QStringLiteral("plain"));
    EXPECT_EQ(passwordOf(QStringLiteral("DRIVER=SQLite3;Database=x")), QString());
}

}  // namespace
