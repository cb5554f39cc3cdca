/*
 * Tests the batch parser directly, without an engine. errorOf and messageOf run parseBatch and
 * report the number or the text of a thrown SqlError, giving zero or an empty text when parsing
 * succeeds. The tests check that a list of statement forms is accepted, that malformed text raises
 * the expected number and message, and that very deep nesting is refused with a fixed error
 * instead of exhausting the stack. Others look into the parsed statements: stored default and
 * check texts, statement lines, procedure argument literals and the details of INSERT BULK.
 */
#include "sql/Parser.h"

#include <gtest/gtest.h>

namespace standin::sql {
namespace {

// Only SqlError is caught, so any other exception from the parser escapes and fails the test; the
// parsed statements are thrown away.
int errorOf(const std::string& text) {
    try {
        parseBatch(text);
    } catch (const SqlError& e) { return e.msg.number; }
    return 0;
}

// Parses the text again on its own, so a case checked with both helpers is parsed twice.
std::string messageOf(const std::string& text) {
    try {
        parseBatch(text);
    } catch (const SqlError& e) { return e.msg.text; }
    return {};
}

TEST(SqlParser, accepts_the_statement_forms_of_the_subset) {
    const char* const valid[] = {
        "SELECT * FROM t",
        "SELECT DISTINCT TOP 5 a, b AS x, c y, z = d + 1 FROM [my table] t WHERE t.a = N'x''y'",
        "SELECT t.*, u.name FROM dbo.t t INNER JOIN u ON t.id = u.id LEFT OUTER JOIN v ON v.id = u.id",
        "SELECT a FROM t, u WHERE t.x =* u.y AND t.z *= u.w",
        "SELECT a, COUNT(*) FROM t GROUP BY a HAVING COUNT(*) > 1 ORDER BY 2 DESC, a",
        "SELECT a FROM t UNION SELECT b FROM u UNION ALL SELECT c FROM v ORDER BY 1",
        "SELECT a FROM t WHERE a IN (SELECT b FROM u) AND EXISTS (SELECT * FROM v) AND c NOT LIKE 'x%' ESCAPE '!'",
        "SELECT a FROM t WHERE b BETWEEN 1 AND 2 AND c IS NOT NULL AND d NOT IN (1, 2)",
        "SELECT CASE WHEN a > 0 THEN 'p' ELSE 'n' END, CAST(b AS varchar(10)), CONVERT(datetime, c, 111) FROM t",
        "SELECT * FROM (SELECT a FROM t) AS d",
        "SELECT * INTO [Excel 5.0;Database=C:\\x.xls].[Sheet1] FROM t",
        "INSERT INTO t (a, b) VALUES (1, 'x'), (2, DEFAULT)",
        "INSERT t SELECT * FROM u",
        "INSERT INTO t DEFAULT VALUES",
        "UPDATE t SET a = a + 1, b = NULL FROM t, u WHERE t.id = u.id",
        "DELETE FROM t WHERE a = 0x1F",
        "DELETE t FROM t INNER JOIN u ON t.id = u.id",
        "CREATE TABLE t (id int IDENTITY(1,1) NOT NULL CONSTRAINT PK_t PRIMARY KEY CLUSTERED, "
        "name nvarchar(20) NULL DEFAULT (N'x'), price decimal(10,2) CHECK (price >= 0), "
        "m int REFERENCES m (id) ON DELETE CASCADE, CONSTRAINT UQ_t UNIQUE NONCLUSTERED (name, price DESC))",
        "ALTER TABLE t ADD c int NULL, d varchar(5) NOT NULL DEFAULT 'a'",
        "ALTER TABLE t ADD CONSTRAINT FK_x FOREIGN KEY (a, b) REFERENCES m (x, y)",
        "ALTER TABLE t DROP COLUMN c, d",
        "ALTER TABLE t DROP CONSTRAINT FK_x",
        "CREATE UNIQUE NONCLUSTERED INDEX ix ON t (a ASC, b DESC)",
        "DROP INDEX t.ix",
        "DROP TABLE t, u",
        "TRUNCATE TABLE dbo.t",
        "EXEC sp_columns @table_name = 't', @table_owner = 'dbo'",
        "EXECUTE sp_helplogins",
        "sp_databases",
        "USE master",
        "SET NOCOUNT ON SET ANSI_NULLS, QUOTED_IDENTIFIER ON SET TEXTSIZE 2147483647 SET DATEFORMAT mdy",
        "SET TRANSACTION ISOLATION LEVEL READ COMMITTED",
        "SET IDENTITY_INSERT dbo.t ON",
        "BEGIN TRAN COMMIT TRAN BEGIN TRANSACTION ROLLBACK",
        "SELECT @@VERSION, @@SPID, @@IDENTITY, SCOPE_IDENTITY(), DB_NAME(), SERVERPROPERTY('ProductVersion')",
        "/* block /* nested */ */ SELECT 1 -- trailing",
        "CREATE VIEW v AS SELECT a FROM t",
        "CREATE PROCEDURE p @a int AS BEGIN SELECT @a; SELECT 2 END",
        "CREATE TRIGGER tr ON t FOR INSERT AS UPDATE t SET a = 1",
        "SELECT $12.50, 1.5e3, -2, 0x00FF",
    };
    // messageOf is streamed only when a form is refused, showing the parser's own text for it.
    for (const char* text : valid) EXPECT_EQ(errorOf(text), 0) << text << ": " << messageOf(text);
}

// The message form separates reserved words from other tokens: a keyword such as DISTINCT or FROM
// is reported as "near the keyword", a plain word or punctuation as just "near". GO is read as an
// ordinary word, since this parser gets no batch splitting before it.
TEST(SqlParser, reports_syntax_errors_with_the_numbers_and_texts_sql_server_gives) {
    struct Case {
        const char* text;
        int number;
        const char* message;
    };
    const Case cases[] = {
        {"SELECT TOP 5 DISTINCT a FROM t", 156, "Incorrect syntax near the keyword 'DISTINCT'."},
        {"SELECT * FORM t", 102, "Incorrect syntax near 'FORM'."},
        {"SELECT FROM t", 156, "Incorrect syntax near the keyword 'FROM'."},
        {"SELECT a FROM t WHERE a = 'x", 105, "Unclosed quotation mark after the character string 'x'."},
        {"CREATE TABLE t (a int)\nGO", 102, "Incorrect syntax near 'GO'."},
        {"SELECT * FROM t ORDER a", 102, "Incorrect syntax near 'a'."},
        {"INSERT INTO t VALUES (1,", 102, "Incorrect syntax near ','."},
        {"UPDATE t SET WHERE a = 1", 156, "Incorrect syntax near the keyword 'WHERE'."},
        {"SELECT a b c FROM t", 102, "Incorrect syntax near 'c'."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.text), c.number) << c.text;
        EXPECT_EQ(messageOf(c.text), c.message) << c.text;
    }
}

TEST(SqlParser, refuses_a_batch_nested_too_deeply_instead_of_running_out_of_stack) {
    // Wraps inner in depth copies of open and close, for example ("(", "1", ")", 3) gives
    // "(((1)))", and ("NOT ", "1 = 1", "", 2) gives "NOT NOT 1 = 1".
    const auto nested = [](const std::string& open, const std::string& inner, const std::string& close, int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += inner;
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    // Deep enough for any statement a person or the program writes.
    EXPECT_EQ(errorOf("SELECT " + nested("(", "1", ")", 100)), 0);
    // At depth 2 this gives "SELECT * FROM (SELECT * FROM (SELECT * FROM t) x) x", derived tables
    // inside derived tables.
    EXPECT_EQ(errorOf("SELECT * FROM " + nested("(SELECT * FROM ", "t", ") x", 50)), 0);
    // Each text takes a different recursive path: parentheses, unary minus, NOT, a parenthesised
    // query, derived tables and function calls; all must be stopped with the same error.
    const std::string deep[] = {
        "SELECT " + nested("(", "1", ")", 100000),
        "SELECT " + nested("- ", "1", "", 100000),
        "SELECT 1 WHERE " + nested("NOT ", "1 = 1", "", 100000),
        nested("(", "SELECT 1", ")", 100000),
        "SELECT * FROM " + nested("(SELECT * FROM ", "t", ") x", 100000),
        "SELECT " + nested("ABS(", "1", ")", 100000),
    };
    for (const std::string& text : deep) {
        // Only the first 40 characters are printed, because the full text is several hundred
        // thousand characters long.
        EXPECT_EQ(errorOf(text), 191) << text.substr(0, 40);
        EXPECT_EQ(messageOf(text),
                  "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into "
                  "smaller queries.");
    }
}

// The stored forms differ by kind: a number default gets two pairs of parentheses, a function call
// one pair and lower case, a string one pair. A column-level CHECK is kept as a table constraint
// that names its column in onColumn, with columns bracketed and constants parenthesised.
TEST(SqlParser, keeps_defaults_and_checks_in_the_form_sql_server_stores) {
    auto stmts = parseBatch(
        "CREATE TABLE t (a int DEFAULT 0, b datetime DEFAULT GETDATE(), c varchar(5) DEFAULT 'x', "
        "d int CHECK (d >= 0 AND d < 10))");
    ASSERT_EQ(stmts.size(), 1u);
    const TableDef& t = stmts[0]->table;
    EXPECT_EQ(*t.columns[0].defaultText, "((0))");
    EXPECT_EQ(*t.columns[1].defaultText, "(getdate())");
    EXPECT_EQ(*t.columns[2].defaultText, "('x')");
    ASSERT_EQ(t.constraints.size(), 1u);
    EXPECT_EQ(t.constraints[0].checkText, "([d]>=(0) AND [d]<(10))");
    EXPECT_EQ(t.constraints[0].onColumn, "d");
}

TEST(SqlParser, refuses_a_length_precision_or_scale_out_of_range_as_sql_server_does) {
    const struct {
        const char* sql;
        int number;
        const char* text;
    } cases[] = {
        {"CREATE TABLE t (a nvarchar(40999999999999999999))", 1001,
         "Line 1: Length or precision specification 40999999999999999999 is invalid."},
        {"CREATE TABLE t (a int,\r\nb varchar(0))", 1001, "Line 2: Length or precision specification 0 is invalid."},
        {"SELECT CAST(1 AS float(99999999999))", 1001,
         "Line 1: Length or precision specification 99999999999 is invalid."},
        {"CREATE TABLE t (a decimal(300, 2))", 2750,
         "Column or parameter #1: Specified column precision 300 is greater than the maximum precision of 38."},
        {"CREATE TABLE t (a decimal(10, 20))", 183, "The scale (20) for column '' must be within the range 0 to 10."},
        {"CREATE TABLE t (a bigint IDENTITY(1, 99999999999999999999) NOT NULL)", 8115,
         "Arithmetic overflow error converting expression to data type bigint."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.sql), c.number) << c.sql;
        EXPECT_EQ(messageOf(c.sql), c.text) << c.sql;
    }
    // decimal(38, 38) has both precision and scale at the 38 named in the message above, and it
    // must still parse together with the other two sizes.
    EXPECT_EQ(errorOf("CREATE TABLE t (a decimal(38, 38), b varchar(8000), c float(53))"), 0);
}

// Parentheses appear only where precedence needs them. In "a = 1 OR b = 2 AND c = 3" AND binds
// tighter, so none are added; "a IN (1, 2)" becomes two equalities joined by OR, which must be
// wrapped before AND. BETWEEN becomes >= AND <=, and NOT around it wraps that pair.
TEST(SqlParser, a_stored_check_keeps_the_parentheses_its_meaning_needs) {
    const std::pair<std::string, std::string> cases[] = {
        {"NOT (a = 1 OR b = 2)", "(NOT ([a]=(1) OR [b]=(2)))"},
        {"NOT a BETWEEN 1 AND 5", "(NOT ([a]>=(1) AND [a]<=(5)))"},
        {"(a = 1 OR b = 2) AND c = 3", "(([a]=(1) OR [b]=(2)) AND [c]=(3))"},
        {"a = 1 OR b = 2 AND c = 3", "([a]=(1) OR [b]=(2) AND [c]=(3))"},
        {"a IN (1, 2) AND b = 1", "(([a]=(1) OR [a]=(2)) AND [b]=(1))"},
        {"(a + b) * 2 > 10", "(([a]+[b])*(2)>(10))"},
        {"a * 2 + b > 10", "([a]*(2)+[b]>(10))"},
        {"a - (b - c) > 0", "([a]-([b]-[c])>(0))"},
        {"a / (b * c) > 0", "([a]/([b]*[c])>(0))"},
        {"-(a + b) < 0", "(-([a]+[b])<(0))"},
        {"(a + 1) BETWEEN 0 AND 9", "([a]+(1)>=(0) AND [a]+(1)<=(9))"},
    };
    for (const auto& [check, stored] : cases) {
        auto stmts = parseBatch("CREATE TABLE t (a int, b int, c int, CHECK (" + check + "))");
        ASSERT_EQ(stmts.size(), 1u) << check;
        ASSERT_EQ(stmts[0]->table.constraints.size(), 1u) << check;
        EXPECT_EQ(stmts[0]->table.constraints[0].checkText, stored) << check;
    }
}

TEST(SqlParser, splits_a_batch_into_statements_with_their_lines) {
    auto stmts = parseBatch("SELECT 1\r\nSELECT 2;\r\n\r\nINSERT INTO t VALUES (1)");
    ASSERT_EQ(stmts.size(), 3u);
    EXPECT_EQ(stmts[2]->line, 4);
    EXPECT_EQ(stmts[2]->kind, Statement::Insert);
}

TEST(SqlParser, takes_bracketed_and_bare_identifiers_as_procedure_argument_texts) {
    // The bracketed name holds a quote and a space, yet it comes back as one NString literal with
    // the quote kept as written; the bare T2 becomes literal text too.
    auto stmts = parseBatch("EXEC sp_rename @objname = [O'K 1], @newname = T2");
    ASSERT_EQ(stmts.size(), 1u);
    const auto& args = stmts[0]->args;
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0].first, "@objname");
    EXPECT_EQ(args[0].second->kind, Expr::Literal);
    EXPECT_EQ(args[0].second->lit, LiteralKind::NString);
    EXPECT_EQ(args[0].second->text, "O'K 1");
    EXPECT_EQ(args[1].second->text, "T2");
}

}  // namespace
}  // namespace standin::sql

namespace standin::sql {
namespace {

TEST(SqlParser, reads_insert_bulk_with_its_column_types_and_options_and_keeps_a_table_called_bulk) {
    // The lower-case keywords are accepted, the dbo schema is split from the target name, brackets
    // are removed from column names, and each column keeps its type with length, precision and
    // scale.
    const auto bulk = parseBatch(
        "insert bulk dbo.t ([a] INT, [b] VARCHAR(10) COLLATE Japanese_CI_AS NOT NULL, [c] DECIMAL(38,10) NULL)"
        " with (TABLOCK, KEEP_NULLS)");
    ASSERT_EQ(bulk.size(), 1u);
    EXPECT_EQ(bulk[0]->kind, Statement::InsertBulk);
    EXPECT_EQ(bulk[0]->target.name, "t");
    EXPECT_EQ(bulk[0]->columns, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(bulk[0]->bulkTypes.size(), 3u);
    EXPECT_EQ(bulk[0]->bulkTypes[1].type, SqlType::VarChar);
    EXPECT_EQ(bulk[0]->bulkTypes[2].scale, 10);
    EXPECT_EQ(bulk[0]->bulkOptions, (std::vector<std::string>{"TABLOCK", "KEEP_NULLS"}));
    // A table named bulk is kept as a plain INSERT when it is followed by VALUES, by a column
    // list, or comes after INTO.
    for (const char* plain : {"INSERT bulk VALUES (1)", "INSERT bulk (a) VALUES (1)", "INSERT INTO bulk SELECT 1"})
        EXPECT_EQ(parseBatch(plain).at(0)->kind, Statement::Insert) << plain;
}

}  // namespace
}  // namespace standin::sql
