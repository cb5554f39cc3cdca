// Databases made, reached, listed and dropped through T-SQL, with the names
// and refusals SQL Server 2008 R2 has for them.
#include "standin_fixture.h"

namespace standin::testing {
namespace {

// Wraps a name in square brackets and doubles every ], so "a]b" becomes "[a]]b]".
std::string bracketed(const std::string& name) {
    std::string out = "[";
    for (char c : name) out += c == ']' ? std::string("]]") : std::string(1, c);
    return out + "]";
}

// Builds an N'' literal and doubles each quote, so "o'brien" becomes "N'o''brien'". It works byte
// by byte, which leaves UTF-8 names intact because no multibyte sequence contains a quote byte.
std::string literal(const std::string& text) {
    std::string out = "N'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// Names an unbracketed USE cannot carry, and ones that test the quoting itself.
const char* const kAwkwardNames[] = {"Sales-2024", "my db", "2024db", "a]b", "o'brien", "x.y", "売上データ2024"};

class EngineDatabases : public EngineFixture {
protected:
    // Returns the top-left cell as text, or "<no row>" when the statement yields no set or an
    // empty one.
    std::string scalar(const std::string& sql) {
        Answer a = ok(sql);
        if (a.sets.empty() || a.set().rows.empty()) return "<no row>";
        return a.set().at(0, 0);
    }
    // Opens another session as sa straight into the given database. If the login fails, the
    // message number and text go into the test output.
    std::unique_ptr<Session> loginTo(const std::string& database) {
        Message failure;
        auto other = engine->login("sa", "Secret-1", database, failure);
        EXPECT_TRUE(other) << failure.number << " " << failure.text;
        return other;
    }
};

TEST_F(EngineDatabases, makes_databases_with_awkward_names_and_reaches_them_by_bracketed_and_quoted_use) {
    // For each name: create the database, switch with brackets and check the change notice and
    // DB_NAME. Then switch again with a double-quoted name. Finally check that DB_ID, sysdatabases
    // and DB_NAME agree on the database's id.
    for (const std::string name : kAwkwardNames) {
        ok("CREATE DATABASE " + bracketed(name));
        Answer moved = ok("USE " + bracketed(name));
        ASSERT_EQ(moved.databaseChanges.size(), 1u) << name;
        // The change is reported as old>new, here testdb>name.
        EXPECT_EQ(moved.databaseChanges[0], "testdb>" + name);
        EXPECT_EQ(moved.infos.at(0).text, "Changed database context to '" + name + "'.");
        EXPECT_EQ(session->database(), name);
        EXPECT_EQ(scalar("SELECT DB_NAME()"), name);
        ok("USE testdb");
        // The name goes between double quotes without any escaping, which works because none of
        // the names contains a double quote.
        ok("USE \"" + name + "\"");
        EXPECT_EQ(session->database(), name) << "a double-quoted name reaches it too";
        ok("USE testdb");
        const std::string id = scalar("SELECT DB_ID(" + literal(name) + ")");
        EXPECT_EQ(scalar("SELECT dbid FROM sysdatabases WHERE name = " + literal(name)), id) << name;
        EXPECT_EQ(scalar("SELECT DB_NAME(" + id + ")"), name);
    }
    Answer listed = ok("EXEC sp_databases");
    for (const std::string name : kAwkwardNames) {
        bool found = false;
        // sp_databases is checked for membership only, not for order or count.
        for (size_t r = 0; r < listed.set().rows.size(); ++r) found = found || listed.set().at(r, 0) == name;
        EXPECT_TRUE(found) << name << " is missing from sp_databases";
    }
}

TEST_F(EngineDatabases, an_unbracketed_use_of_such_a_name_is_refused_and_leaves_the_session_where_it_was) {
    ok("CREATE DATABASE [Sales-2024]");
    ok("CREATE DATABASE [my db]");
    // Each form must fail with one of the two syntax error numbers and leave the current database
    // unchanged.
    for (const char* sql : {"USE Sales-2024", "USE my db", "USE 2024db"}) {
        const Answer a = run(sql);
        EXPECT_TRUE(a.firstError() == 102 || a.firstError() == 156) << sql << " -> " << a.firstError();
        EXPECT_EQ(session->database(), "testdb") << sql;
    }
}

TEST_F(EngineDatabases, refuses_with_sql_server_s_numbers_and_texts) {
    ok("CREATE DATABASE [Sales-2024]");
    struct Case {
        const char* sql;
        int number;
        const char* text;
    };
    // Database names compare without regard to case, so [SALES-2024] collides with the existing
    // database, yet the message repeats the name as it was typed. testdb cannot be dropped because
    // this very session is in it.
    const Case cases[] = {
        {"CREATE DATABASE [Sales-2024]", 1801,
         "Database 'Sales-2024' already exists. Choose a different database name."},
        {"CREATE DATABASE [SALES-2024]", 1801,
         "Database 'SALES-2024' already exists. Choose a different database name."},
        {"USE [nosuch]", 911, "Database 'nosuch' does not exist. Make sure that the name is entered correctly."},
        {"DROP DATABASE [nosuch]", 3701,
         "Cannot drop the database 'nosuch', because it does not exist or you do not have permission."},
        {"DROP DATABASE master", 3708, "Cannot drop the database 'master' because it is a system database."},
        {"DROP DATABASE testdb", 3702, "Cannot drop database \"testdb\" because it is currently in use."},
        {"BEGIN TRAN CREATE DATABASE x", 226,
         "CREATE DATABASE statement not allowed within multi-statement transaction."},
        {"ALTER DATABASE [nosuch] SET RECOVERY SIMPLE", 5011,
         "User does not have permission to alter database 'nosuch', the database does not exist, or the database "
         "is not in a state that allows access checks."},
        {"ALTER DATABASE tempdb SET RECOVERY FULL", 5058, "Option 'RECOVERY' cannot be set in database 'tempdb'."},
        {"EXEC sp_dboption 'nosuch', 'trunc. log on chkpt.', 'true'", 15010,
         "The database 'nosuch' does not exist. Supply a valid database name. To see available databases, use "
         "sys.databases."},
        {"EXEC sp_dboption 'Sales-2024', 'no such option', 'true'", 15011,
         "Database option 'no such option' does not exist. Specify a valid option name."},
        {"EXEC sp_dboption 'Sales-2024', 'ANSI', 'true'", 15242, "Database option 'ANSI' is not unique."},
        {"EXEC sp_dboption 'Sales-2024', 'read only', 'maybe'", 15241,
         "Usage: sp_dboption [dbname [,optname [,'true' | 'false']]]"},
    };
    for (const Case& c : cases) {
        const Answer a = run(c.sql);
        ASSERT_FALSE(a.errors.empty()) << c.sql;
        EXPECT_EQ(a.errors[0].number, c.number) << c.sql;
        EXPECT_EQ(a.errors[0].text, c.text) << c.sql;
        // A case that opened a transaction is rolled back so that the next case does not run
        // inside it.
        if (std::string(c.sql).rfind("BEGIN", 0) == 0) ok("ROLLBACK");
    }
    // A name no data file can be made of is refused as the server refuses the file.
    const Answer file = run("CREATE DATABASE [a/b]");
    // Two errors come back in this order: 5133 for the file, then 1802 for the statement.
    ASSERT_EQ(file.errors.size(), 2u);
    EXPECT_EQ(file.errors[0].number, 5133);
    EXPECT_EQ(file.errors[1].number, 1802);
    // The ALTER of a missing database also carries a second error, 5069, after 5011.
    EXPECT_EQ(run("ALTER DATABASE [nosuch] SET RECOVERY SIMPLE").errors.at(1).number, 5069);
}

TEST_F(EngineDatabases, accepts_recovery_models_and_database_options) {
    ok("CREATE DATABASE [Sales-2024]");
    // These statements are all accepted: recovery models with optional WITH clauses, and
    // sp_dboption called by position, with an N'' name, with mixed-case values and with named
    // arguments.
    for (const char* sql : {"ALTER DATABASE [Sales-2024] SET RECOVERY SIMPLE",
                            "ALTER DATABASE [Sales-2024] SET RECOVERY FULL WITH NO_WAIT",
                            "ALTER DATABASE [Sales-2024] SET RECOVERY BULK_LOGGED WITH ROLLBACK IMMEDIATE",
                            "EXEC sp_dboption 'Sales-2024', 'trunc. log on chkpt.', 'true'",
                            "EXEC sp_dboption N'Sales-2024', 'select into', 'FALSE'",
                            "EXEC sp_dboption @dbname = 'Sales-2024', @optname = 'autoshrink', @optvalue = 'on'"})
        ok(sql);
    // An unknown recovery model is refused as a syntax error, not as an option error.
    EXPECT_EQ(run("ALTER DATABASE [Sales-2024] SET RECOVERY SOMETIMES").firstError(), 102);
}

TEST_F(EngineDatabases, a_database_in_use_by_any_session_is_not_dropped_until_every_session_left_it) {
    ok("CREATE DATABASE [Sales-2024]");
    auto other = loginTo("Sales-2024");
    ASSERT_TRUE(other);
    auto third = loginTo("testdb");
    ASSERT_TRUE(third);
    {
        RecordingSink sink;
        // The third session moves into the database after logging in, so entering by login and
        // entering by USE both count as use.
        third->executeBatch("USE [Sales-2024]", sink);
        ASSERT_TRUE(sink.answer.errors.empty());
    }
    const std::string inUse = "Cannot drop database \"Sales-2024\" because it is currently in use.";
    Answer refused = run("DROP DATABASE [Sales-2024]");
    ASSERT_EQ(refused.firstError(), 3702);
    EXPECT_EQ(refused.errors[0].text, inUse);
    other.reset();
    // Ending the session that logged into the database is not enough while the third session still
    // uses it.
    EXPECT_EQ(run("DROP DATABASE [Sales-2024]").firstError(), 3702) << "the third session is still in it";
    {
        RecordingSink sink;
        third->executeBatch("USE testdb", sink);
    }
    ok("DROP DATABASE [Sales-2024]");
    EXPECT_EQ(run("USE [Sales-2024]").firstError(), 911);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sysdatabases WHERE name = 'Sales-2024'"), "0");
    // Dropping the database also removes the data file named after it in the data folder.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Sales-2024.sqlite"));
    // The session that made it may drop it from inside no more than any other.
    ok("CREATE DATABASE [Sales-2024]");
    ok("USE [Sales-2024]");
    EXPECT_EQ(run("DROP DATABASE [Sales-2024]").firstError(), 3702);
    // Moving to master frees the database, and after that the drop succeeds.
    ok("USE master");
    ok("DROP DATABASE [Sales-2024]");
}

TEST_F(EngineDatabases, a_new_database_has_its_own_catalogue_and_users) {
    ok("CREATE DATABASE [my db]");
    ok("USE [my db]");
    ok("CREATE TABLE dbo.ORDERS (ID int NOT NULL PRIMARY KEY)");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sysobjects WHERE name = 'ORDERS' AND xtype = 'U'"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sysusers WHERE name = 'dbo' AND hasdbaccess = 1"), "1");
    // The third positional argument is the login's default database, which the login below relies
    // on.
    ok("EXEC sp_addlogin N'clerk', N'pw-1', N'my db'");
    ok("EXEC sp_grantdbaccess N'clerk', N'clerk'");
    ok("USE testdb");
    // Objects and users stay in the database that made them.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sysobjects WHERE name = 'ORDERS'"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sysusers WHERE name = 'clerk'"), "0");
    Message failure;
    // An empty database name at login falls back to the login's default database.
    auto clerk = engine->login("clerk", "pw-1", "", failure);
    ASSERT_TRUE(clerk) << failure.text;
    EXPECT_EQ(clerk->database(), "my db") << "the default database of the login";
}

TEST_F(EngineDatabases, ids_are_kept_across_a_restart_and_a_dropped_id_is_taken_again) {
    // The system databases have fixed ids 1 to 4.
    EXPECT_EQ(scalar("SELECT DB_ID(N'master')"), "1");
    EXPECT_EQ(scalar("SELECT DB_ID(N'tempdb')"), "2");
    EXPECT_EQ(scalar("SELECT DB_ID(N'model')"), "3");
    EXPECT_EQ(scalar("SELECT DB_ID(N'msdb')"), "4");
    ok("CREATE DATABASE a1");
    ok("CREATE DATABASE a2");
    const std::string a1 = scalar("SELECT DB_ID(N'a1')");
    const std::string a2 = scalar("SELECT DB_ID(N'a2')");
    EXPECT_NE(a1, a2);
    ok("DROP DATABASE a1");
    ok("CREATE DATABASE a3");
    // The id freed by dropping a1 goes to the next new database, a3.
    EXPECT_EQ(scalar("SELECT DB_ID(N'a3')"), a1);
    open(80);
    // After reopening, ids come back as before, and the dropped name has none.
    EXPECT_EQ(scalar("SELECT DB_ID(N'a2')"), a2);
    EXPECT_EQ(scalar("SELECT DB_ID(N'a3')"), a1);
    EXPECT_EQ(scalar("SELECT DB_ID(N'a1')"), "NULL");
    // DB_ID() with no argument gives the session's current database.
    EXPECT_EQ(scalar("SELECT DB_ID()"), scalar("SELECT DB_ID(N'testdb')"));
}

TEST_F(EngineDatabases, db_name_db_id_and_sysdatabases_agree_in_every_form) {
    ok("CREATE DATABASE [Sales-2024]");
    struct Case {
        const char* sql;
        const char* expected;
    };
    // There are six databases: the four system ones, testdb and Sales-2024. Lookups by name ignore
    // case, an unknown id or a NULL gives NULL, and master..sysdatabases and
    // master.dbo.sysdatabases reach the same table.
    const Case cases[] = {
        {"SELECT DB_NAME()", "testdb"},
        {"SELECT DB_NAME(1)", "master"},
        {"SELECT DB_NAME(999)", "NULL"},
        {"SELECT DB_NAME(NULL)", "NULL"},
        {"SELECT DB_ID(N'nosuch')", "NULL"},
        {"SELECT DB_ID('SALES-2024') - DB_ID(N'Sales-2024')", "0"},
        {"SELECT COUNT(*) FROM sysdatabases WHERE DB_NAME(dbid) = name", "6"},
        {"SELECT COUNT(*) FROM sysdatabases WHERE DB_ID(name) = dbid", "6"},
        {"SELECT COUNT(*) FROM master..sysdatabases", "6"},
        {"SELECT COUNT(*) FROM master.dbo.sysdatabases d WHERE d.name = 'sales-2024'", "1"},
        {"SELECT name FROM sysdatabases WHERE dbid = 1", "master"},
    };
    for (const Case& c : cases) EXPECT_EQ(scalar(c.sql), c.expected) << c.sql;
}

TEST_F(EngineDatabases, serverproperty_answers_as_sql_server_2008_r2) {
    struct Case {
        const char* property;
        const char* expected;
    };
    // ProductMajorVersion came with later versions: 2008 R2 answers NULL.
    const Case cases[] = {{"ProductVersion", "10.50.1600.1"},
                          {"ProductMajorVersion", "NULL"},
                          {"Edition", "Developer Edition (64-bit)"},
                          {"Collation", "Japanese_CI_AS"}};
    // Each property is read through scalar(), so a NULL answer shows up as the text "NULL".
    for (const Case& c : cases)
        EXPECT_EQ(scalar(std::string("SELECT SERVERPROPERTY('") + c.property + "')"), c.expected) << c.property;
}

}  // namespace
}  // namespace standin::testing
