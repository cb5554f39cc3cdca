/*
 * Runs statements through the fixture's session and checks what the engine answers: result sets
 * with column types, errors by number, info messages, database changes, done counts and return
 * statuses. The tests use ok where the statement must succeed and run where an error number is
 * read through firstError. EngineSession covers a catalogue query. EngineLogin covers logins, USE,
 * going on after errors, the probes drivers send at connect, sp_columns, typed parameters and
 * savepoints.
 */
#include "standin_fixture.h"

namespace standin::testing {
namespace {

class EngineSession : public EngineFixture {};

TEST_F(EngineSession, answers_a_catalogue_select_with_convert_cut_to_thirty_characters) {
    // The name has 36 characters (26 letters and 10 digits), so a cut to 30 drops its last six.
    ok("CREATE TABLE abcdefghijklmnopqrstuvwxyz0123456789 (id int NOT NULL PRIMARY KEY)");
    Answer a =
        ok("SELECT CONVERT(VARCHAR, O.name) AS NAME, UPPER(CONVERT(VARCHAR, U.name)) AS OWNER\r\n"
           "  FROM sysobjects O, sysusers U\r\n WHERE O.uid = U.uid\r\n   AND O.type = 'U'\r\n");
    ASSERT_EQ(a.sets.size(), 1u);
    const ResultSet& r = a.set();
    EXPECT_EQ(r.columns[0].name, "NAME");
    EXPECT_EQ(r.columns[0].type.type, SqlType::VarChar);
    // CONVERT to VARCHAR with no length gives length 30, which matches the cut value checked
    // below.
    EXPECT_EQ(r.columns[0].type.length, 30);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.at(0, 0), "abcdefghijklmnopqrstuvwxyz0123");
    // The owner column is UPPER of the user name, so dbo reads DBO.
    EXPECT_EQ(r.at(0, 1), "DBO");
}

}  // namespace
}  // namespace standin::testing

namespace standin::testing {
namespace {

class EngineLogin : public EngineFixture {};

TEST_F(EngineLogin, refuses_a_wrong_password_and_a_database_that_does_not_exist) {
    Message failure;
    EXPECT_EQ(engine->login("sa", "wrong", "testdb", failure), nullptr);
    EXPECT_EQ(failure.number, 18456);
    EXPECT_EQ(failure.severity, 14);
    EXPECT_EQ(failure.text, "Login failed for user 'sa'.");
    // A correct password with a missing database fails with a different number and text, written
    // into the same failure object.
    EXPECT_EQ(engine->login("sa", "Secret-1", "nosuch", failure), nullptr);
    EXPECT_EQ(failure.number, 4060);
    EXPECT_EQ(failure.text, "Cannot open database \"nosuch\" requested by the login. The login failed.");
}

TEST_F(EngineLogin, changes_database_with_use_and_reports_it) {
    Answer a = ok("USE master");
    ASSERT_EQ(a.databaseChanges.size(), 1u);
    // The change is recorded as the old name, '>', and the new name.
    EXPECT_EQ(a.databaseChanges[0], "testdb>master");
    ASSERT_EQ(a.infos.size(), 1u);
    EXPECT_EQ(a.infos[0].number, 5701);
    EXPECT_EQ(a.infos[0].text, "Changed database context to 'master'.");
    EXPECT_EQ(session->database(), "master");
    // A failed USE leaves the current database as it was, as the next check shows.
    EXPECT_EQ(run("USE nosuch").firstError(), 911);
    EXPECT_EQ(session->database(), "master");
}

TEST_F(EngineLogin, goes_on_after_a_statement_error_but_not_after_a_syntax_error) {
    ok("CREATE TABLE t (a int PRIMARY KEY)");
    // The second insert repeats key 1 and fails, but the batch goes on: the count still runs and
    // sees one row, and each of the three statements reports a done.
    Answer a = run("INSERT INTO t VALUES (1) INSERT INTO t VALUES (1) SELECT COUNT(*) FROM t");
    EXPECT_EQ(a.firstError(), 2627);
    ASSERT_EQ(a.sets.size(), 1u);
    EXPECT_EQ(a.set().at(0, 0), "1");
    ASSERT_EQ(a.dones.size(), 3u);
    // A syntax error stops the whole batch before any of it runs, so the insert of 2 never happens
    // and the count stays 1.
    Answer syntax = run("INSERT INTO t VALUES (2) SELECT FROM t");
    EXPECT_EQ(syntax.firstError(), 156);
    EXPECT_EQ(ok("SELECT COUNT(*) FROM t").set().at(0, 0), "1");
    // The session stays usable after errors.
    EXPECT_EQ(ok("SELECT USER_NAME(), DB_NAME(), @@TRANCOUNT").set().at(0, 0), "dbo");
}

TEST_F(EngineLogin, answers_the_probes_drivers_send_at_connect) {
    Answer a =
        ok("SET TEXTSIZE 2147483647 SET ANSI_NULLS ON SET QUOTED_IDENTIFIER ON "
           "SELECT @@VERSION, @@SPID, SERVERPROPERTY('ProductVersion'), CONVERT(VARCHAR, USER_NAME())");
    ASSERT_EQ(a.sets.size(), 1u);
    // rfind starting at position 0 can only match at the start, so this checks a prefix.
    EXPECT_EQ(a.set().at(0, 0).rfind("Microsoft SQL Server 2008 R2", 0), 0u);
    EXPECT_EQ(a.set().at(0, 2), "10.50.1600.1");
    EXPECT_EQ(a.set().at(0, 3), "dbo");
    // An unknown SET option is refused with an error, not silently ignored.
    EXPECT_EQ(run("SET NO_SUCH_OPTION ON").firstError(), 195);
}

TEST_F(EngineLogin, reports_identity_columns_through_sp_columns) {
    ok("CREATE TABLE t (id int IDENTITY(1,1) NOT NULL, name varchar(10) NULL)");
    Answer a = ok("EXEC sp_columns @table_name = 't', @table_owner = 'dbo'");
    ASSERT_FALSE(a.sets.empty());
    const ResultSet& r = a.set();
    // Columns are looked up by name, so the test does not depend on the column order of
    // sp_columns; both stay 0 if a name is missing.
    size_t typeCol = 0, nameCol = 0;
    for (size_t c = 0; c < r.columns.size(); ++c) {
        if (r.columns[c].name == "TYPE_NAME") typeCol = c;
        if (r.columns[c].name == "COLUMN_NAME") nameCol = c;
    }
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.at(0, nameCol), "id");
    // The identity column's type name carries the identity suffix.
    EXPECT_EQ(r.at(0, typeCol), "int identity");
    ASSERT_FALSE(a.returnStatuses.empty());
    EXPECT_EQ(a.returnStatuses.back(), 0);
}

TEST_F(EngineLogin, runs_parameterised_statements_with_typed_parameters) {
    ok("CREATE TABLE t (a int, b nvarchar(10))");
    RecordingSink sink;
    Param p1{"@p1", {SqlType::Int}, {}, false};
    // The value is set after construction through v: an int64_t for Int and a std::string for
    // NVarChar.
    p1.value.v = int64_t{7};
    Param p2{"@p2", {SqlType::NVarChar, 10}, {}, false};
    // A non-ASCII character checks that the nvarchar parameter keeps its text all the way to the
    // WHERE match below.
    p2.value.v = std::string("七");
    session->executeWithParams("INSERT INTO t VALUES (@p1, @p2)", {p1, p2}, sink);
    EXPECT_TRUE(sink.answer.errors.empty());
    Answer a = ok("SELECT a, b FROM t WHERE b = N'七'");
    ASSERT_EQ(a.set().rows.size(), 1u);
    EXPECT_EQ(a.set().at(0, 0), "7");
    // sp_executesql takes the statement, then the parameter declarations, then the values by name.
    Answer e = ok("EXEC sp_executesql N'SELECT a FROM t WHERE a = @x', N'@x int', @x = 7");
    ASSERT_FALSE(e.sets.empty());
    EXPECT_EQ(e.set().rows.size(), 1u);
}

TEST_F(EngineLogin, a_savepoint_undoes_only_what_followed_it_and_keeps_the_transaction_open) {
    ok("CREATE TABLE s (v int NULL)");
    // Both helpers run a new query on each call, so each reads the state at that moment.
    const auto rows = [&] { return ok("SELECT COUNT(*) FROM s").set().at(0, 0); };
    const auto level = [&] { return ok("SELECT @@TRANCOUNT").set().at(0, 0); };
    // Three rows and two savepoints: Edit is taken after row 1, and edit after row 2.
    ok("BEGIN TRAN outer_one INSERT INTO s VALUES (1) SAVE TRAN Edit INSERT INTO s VALUES (2)"
       " SAVE TRANSACTION edit INSERT INTO s VALUES (3)");
    // Names count case: "edit" is the later savepoint, "Edit" the earlier.
    ok("ROLLBACK TRANSACTION edit");
    // Rolling back to edit undid only row 3, and the transaction stays open at level 1.
    EXPECT_EQ(rows(), "2");
    EXPECT_EQ(level(), "1");
    ok("ROLLBACK TRAN Edit");
    EXPECT_EQ(rows(), "1");
    // Going back to "Edit" dropped the savepoint made after it.
    EXPECT_EQ(run("ROLLBACK TRAN edit").firstError(), 6401);
    // A name that was never saved gives the same error as a savepoint that was dropped.
    EXPECT_EQ(run("ROLLBACK TRAN nothing").firstError(), 6401);
    EXPECT_EQ(rows(), "1");
    EXPECT_EQ(level(), "1");
    ok("COMMIT TRANSACTION");
    EXPECT_EQ(level(), "0");
    EXPECT_EQ(rows(), "1");

    // Outside any transaction a savepoint is refused.
    EXPECT_EQ(run("SAVE TRANSACTION alone").firstError(), 628);
    // The outermost transaction's own name rolls back everything.
    ok("BEGIN TRAN whole INSERT INTO s VALUES (9) SAVE TRAN inner_one INSERT INTO s VALUES (10) ROLLBACK TRAN whole");
    EXPECT_EQ(level(), "0");
    EXPECT_EQ(rows(), "1");
    // An unnamed transaction does not take the SAVE that follows for its name.
    ok("BEGIN TRANSACTION SAVE TRANSACTION after_begin INSERT INTO s VALUES (11) ROLLBACK TRANSACTION after_begin");
    // Rolling back to the savepoint leaves the unnamed transaction open.
    EXPECT_EQ(level(), "1");
    ok("COMMIT TRANSACTION");
    // Row 11 was undone, so the commit keeps only the earlier row.
    EXPECT_EQ(rows(), "1");
    // A savepoint needs a name.
    EXPECT_EQ(run("SAVE TRANSACTION").firstError(), 156);
}

}  // namespace
}  // namespace standin::testing
