/*
 * Checks INSERT, UPDATE, DELETE and TRUNCATE against tables built fresh for each test by SetUp: m
 * is a keyed parent, d a child with identity, defaults, a CHECK and a cascading foreign key, and r
 * a second child whose foreign key has no cascade. The tests run statements through the fixture's
 * run and ok and compare error numbers and texts, done counts and row counts read back afterwards.
 * A last group checks the name forms sp_rename accepts.
 */
#include "standin_fixture.h"

namespace standin::testing {
namespace {

class SqlDml : public EngineFixture {
protected:
    // The base SetUp must run first to give the fixture its session; then the tables are created
    // in dependency order, m before d and r. Only rows A01 and B02 exist in m.
    void SetUp() override {
        EngineFixture::SetUp();
        ok("CREATE TABLE m (code char(3) NOT NULL CONSTRAINT PK_m PRIMARY KEY, name varchar(10) NOT NULL)");
        ok("CREATE TABLE d (id int IDENTITY(1,1) NOT NULL PRIMARY KEY, code char(3) NULL "
           "CONSTRAINT FK_d_m REFERENCES m (code) ON DELETE CASCADE, qty int NOT NULL DEFAULT 1 CONSTRAINT CK_d_qty "
           "CHECK (qty >= 0), note nvarchar(5) NULL, at datetime NULL DEFAULT GETDATE())");
        ok("CREATE TABLE r (code char(3) NOT NULL CONSTRAINT FK_r_m REFERENCES m (code))");
        ok("INSERT INTO m VALUES ('A01', 'first') INSERT INTO m VALUES ('B02', 'second')");
    }
};

TEST_F(SqlDml, reports_each_dml_fault_with_sql_server_numbers_and_texts) {
    struct Case {
        const char* sql;
        int number;
        const char* text;
    };
    // 'much too long' is 13 characters for a varchar(10) column, Z99 has no parent row in m, and
    // -1 breaks qty >= 0.
    const Case cases[] = {
        {"INSERT INTO m VALUES ('A01', 'again')", 2627,
         "Violation of PRIMARY KEY constraint 'PK_m'. Cannot insert duplicate key in object 'dbo.m'."},
        {"INSERT INTO m (code) VALUES ('C03')", 515,
         "Cannot insert the value NULL into column 'name', table 'testdb.dbo.m'; column does not allow nulls. INSERT "
         "fails."},
        {"INSERT INTO m VALUES ('C03', 'much too long')", 8152, "String or binary data would be truncated."},
        {"INSERT INTO d (code, qty) VALUES ('A01', 'abc')", 245,
         "Conversion failed when converting the varchar value 'abc' to data type int."},
        {"INSERT INTO d (code, at) VALUES ('A01', '2009/02/30')", 241,
         "Conversion failed when converting date and/or time from character string."},
        {"INSERT INTO d (id, code) VALUES (5, 'A01')", 544,
         "Cannot insert explicit value for identity column in table 'd' when IDENTITY_INSERT is set to OFF."},
        {"INSERT INTO d (code) VALUES ('Z99')", 547,
         "The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_d_m\". The conflict occurred in "
         "database \"testdb\", table \"dbo.m\", column 'code'."},
        {"INSERT INTO d (code, qty) VALUES ('A01', -1)", 547,
         "The INSERT statement conflicted with the CHECK constraint \"CK_d_qty\". The conflict occurred in database "
         "\"testdb\", table \"dbo.d\", column 'qty'."},
        {"UPDATE m SET name = NULL", 515,
         "Cannot insert the value NULL into column 'name', table 'testdb.dbo.m'; column does not allow nulls. UPDATE "
         "fails."},
        {"INSERT INTO nosuch VALUES (1)", 208, "Invalid object name 'nosuch'."},
        {"INSERT INTO m (code, nosuch) VALUES ('x', 1)", 207, "Invalid column name 'nosuch'."},
        {"INSERT INTO m VALUES ('x')", 213,
         "Column name or number of supplied values does not match table definition."},
    };
    for (const auto& c : cases) {
        Answer a = run(c.sql);
        ASSERT_FALSE(a.errors.empty()) << c.sql;
        EXPECT_EQ(a.errors.front().number, c.number) << c.sql;
        EXPECT_EQ(a.errors.front().text, c.text) << c.sql;
        // The final done of a failed statement carries the error flag.
        ASSERT_FALSE(a.dones.empty());
        EXPECT_TRUE(a.dones.back().error);
    }
    // Constraint faults end the statement only, with 3621 after the error.
    Answer dup = run("INSERT INTO m VALUES ('A01', 'again')");
    ASSERT_EQ(dup.infos.size(), 1u);
    EXPECT_EQ(dup.infos[0].number, 3621);
    EXPECT_EQ(dup.infos[0].text, "The statement has been terminated.");
    Answer count = ok("SELECT COUNT(*) FROM m");
    EXPECT_EQ(count.set().at(0, 0), "2");
}

TEST_F(SqlDml, enforces_a_check_as_written_with_its_parentheses) {
    // (1, 0) makes a = 1 true and (0, 2) makes b = 2 true, so NOT refuses both; only (0, 0) is
    // kept, leaving a count of 1.
    ok("CREATE TABLE p (a int NOT NULL, b int NOT NULL, CONSTRAINT CK_p CHECK (NOT (a = 1 OR b = 2)))");
    ok("INSERT INTO p VALUES (0, 0)");
    for (const char* refused : {"INSERT INTO p VALUES (1, 0)", "INSERT INTO p VALUES (0, 2)"})
        EXPECT_EQ(run(refused).firstError(), 547) << refused;
    EXPECT_EQ(ok("SELECT COUNT(*) FROM p").set().at(0, 0), "1");
}

TEST_F(SqlDml, applies_defaults_identity_and_identity_insert) {
    // The first row gets id 1 and the second id 2, so @@IDENTITY reads 2. Row 1 takes qty from its
    // default of 1 and at from GETDATE.
    ok("INSERT INTO d (code) VALUES ('A01')");
    Answer second =
        ok("INSERT INTO d (code, qty, note) VALUES ('B02', 4, N'メモ') SELECT @@IDENTITY, SCOPE_IDENTITY()");
    EXPECT_EQ(second.set().at(0, 0), "2");
    Answer rows = ok("SELECT id, qty, at FROM d ORDER BY id");
    EXPECT_EQ(rows.set().at(0, 1), "1");
    EXPECT_NE(rows.set().at(0, 2), "NULL");
    ok("SET IDENTITY_INSERT d ON INSERT INTO d (id, code) VALUES (10, 'A01') SET IDENTITY_INSERT d OFF");
    ok("INSERT INTO d (code) VALUES ('A01')");
    Answer last = ok("SELECT MAX(id) FROM d");
    // After the explicit 10, the next generated id continues from it, giving 11.
    EXPECT_EQ(last.set().at(0, 0), "11");
}

TEST_F(SqlDml, refuses_duplicate_unique_keys_and_unique_index_rows) {
    ok("CREATE TABLE u (k varchar(5) NULL CONSTRAINT UQ_u UNIQUE, j int NULL)");
    ok("CREATE UNIQUE INDEX IX_u_j ON u (j)");
    ok("INSERT INTO u VALUES ('x', 1) INSERT INTO u VALUES (NULL, 2)");
    // 'X' is expected to collide with 'x', so key comparison here ignores case.
    Answer key = run("INSERT INTO u VALUES ('X', 3)");
    EXPECT_EQ(key.firstError(), 2627);
    EXPECT_EQ(key.errors.front().text,
              "Violation of UNIQUE KEY constraint 'UQ_u'. Cannot insert duplicate key in object 'dbo.u'.");
    // A unique key holds NULL once.
    EXPECT_EQ(run("INSERT INTO u VALUES (NULL, 4)").firstError(), 2627);
    // j = 1 already exists, so the unique index refuses the row with 2601, not the 2627 that a
    // constraint gives.
    Answer idx = run("INSERT INTO u VALUES ('y', 1)");
    EXPECT_EQ(idx.firstError(), 2601);
    EXPECT_EQ(idx.errors.front().text, "Cannot insert duplicate key row in object 'dbo.u' with unique index 'IX_u_j'.");
}

TEST_F(SqlDml, deletes_cascade_and_refuses_deletes_of_referenced_rows) {
    // d holds two A01 rows and one B02 row, and r references B02.
    ok("INSERT INTO d (code) VALUES ('A01') INSERT INTO d (code) VALUES ('A01') INSERT INTO d (code) VALUES ('B02')");
    ok("INSERT INTO r VALUES ('B02')");
    // 'a01' still matches A01, the cascade removes both d rows that point to it, and the done
    // counts only the one m row.
    Answer del = ok("DELETE FROM m WHERE code = 'a01'");
    ASSERT_FALSE(del.dones.empty());
    EXPECT_EQ(del.dones.back().rows, 1u);
    EXPECT_EQ(ok("SELECT COUNT(*) FROM d").set().at(0, 0), "1");
    Answer refused = run("DELETE m WHERE code = 'B02'");
    EXPECT_EQ(refused.firstError(), 547);
    EXPECT_EQ(refused.errors.front().text,
              "The DELETE statement conflicted with the REFERENCE constraint \"FK_r_m\". The conflict occurred in "
              "database \"testdb\", table \"dbo.r\", column 'code'.");
    // The refused statement left every row in place.
    EXPECT_EQ(ok("SELECT COUNT(*) FROM d").set().at(0, 0), "1");
    EXPECT_EQ(ok("SELECT COUNT(*) FROM m").set().at(0, 0), "1");
}

TEST_F(SqlDml, updates_with_counts_and_keeps_a_failed_statement_atomic) {
    ok("INSERT INTO d (code, qty) VALUES ('A01', 1) INSERT INTO d (code, qty) VALUES ('A01', 2)");
    // qty 1 and 2 become 11 and 12, both counted in the done.
    Answer up = ok("UPDATE d SET qty = qty + 10 WHERE code = 'A01'");
    EXPECT_EQ(up.dones.back().rows, 2u);
    EXPECT_TRUE(up.dones.back().countValid);
    // The second row would break the check: neither row changes.
    EXPECT_EQ(run("UPDATE d SET qty = qty - 12").firstError(), 547);
    Answer sum = ok("SELECT SUM(qty) FROM d");
    EXPECT_EQ(sum.set().at(0, 0), "23");
    Answer nocount = ok("SET NOCOUNT ON UPDATE d SET qty = 0");
    // Under NOCOUNT the done still comes, but its count is marked invalid.
    EXPECT_FALSE(nocount.dones.back().countValid);
}

TEST_F(SqlDml, inserts_from_a_select_and_truncates) {
    ok("CREATE TABLE copy (code char(3), name varchar(20))");
    // Both 'first' and 'second' contain an s, so two rows are copied.
    Answer ins = ok("INSERT INTO copy SELECT code, name FROM m WHERE name LIKE '%s%'");
    EXPECT_EQ(ins.dones.back().rows, 2u);
    ok("TRUNCATE TABLE copy");
    EXPECT_EQ(ok("SELECT COUNT(*) FROM copy").set().at(0, 0), "0");
}

}  // namespace
}  // namespace standin::testing

namespace standin::testing {
namespace {

class ProcedureArguments : public EngineFixture {};

TEST_F(ProcedureArguments, sp_rename_takes_names_bracketed_bare_or_quoted) {
    ok("CREATE TABLE T1 (a int NOT NULL)");
    // Arguments may be named or positional, and bracketed or bare.
    ok("EXEC sp_rename @objname = [T1], @newname = [T2]");
    ok("SELECT a FROM T2");
    ok("EXEC sp_rename [dbo.T2], T3");
    ok("SELECT a FROM T3");
    ok("EXEC sp_rename 'T3.a', 'b', 'COLUMN'");
    ok("SELECT b FROM T3");
    ok("CREATE INDEX IX_1 ON T3 (b)");
    ok("EXEC sp_rename N'T3.IX_1', N'IX_2', 'INDEX'");
    EXPECT_EQ(ok("SELECT COUNT(*) FROM sysindexes WHERE name = 'IX_2'").set().at(0, 0), "1");
    // The doubled quote in N'a''b' makes the new name a'b, which is then reached as [a'b].
    ok("EXEC sp_rename N'T3', N'a''b', 'OBJECT'");
    ok("SELECT b FROM [a'b]");
    ok("EXEC sp_rename @objname = N'a''b', @newname = [T4]");
    ok("SELECT b FROM T4");
    EXPECT_EQ(run("EXEC sp_rename [NoSuchTable], [T5]").firstError(), 15248);
}

}  // namespace
}  // namespace standin::testing
