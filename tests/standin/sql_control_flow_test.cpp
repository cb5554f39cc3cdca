// Control of flow in a batch as SQL Server 2008 R2 runs it: IF, WHILE,
// BEGIN ... END, GOTO, RETURN, DECLARE and assignment, PRINT and RAISERROR,
// with the messages each sends, in order, and the errors that end a batch or
// only a statement.
#include "standin_fixture.h"

namespace standin::testing {
namespace {

// Every message and result in the order they came, one line each:
// "print TEXT", "info N/SEVERITY/STATE@LINE TEXT", "error N/SEVERITY/STATE@LINE TEXT", "row A|B".
class OrderedSink : public RecordingSink {
public:
    // One line per message or row, in arrival order, using the formats listed above.
    std::vector<std::string> events;
    void info(const Message& m) override {
        // Number 0 marks PRINT output; every other info goes through describe. The base call keeps
        // the sink's own lists filled too.
        events.push_back(m.number == 0 ? "print " + m.text : "info " + describe(m));
        RecordingSink::info(m);
    }
    void error(const Message& m) override {
        events.push_back("error " + describe(m));
        RecordingSink::error(m);
    }
    bool row(const std::vector<Value>& values) override {
        // The base records the row first, so answer.sets.back() already holds it and rows.size() -
        // 1 is its index.
        RecordingSink::row(values);
        const ResultSet& set = answer.sets.back();
        std::string line = "row ";
        // Each value is read back as the stored set's text and joined with "|", for example "row
        // 2" for one column or "row 1|one" for two.
        for (size_t c = 0; c < values.size(); ++c) line += (c ? "|" : "") + set.at(set.rows.size() - 1, c);
        events.push_back(line);
        return true;
    }

private:
    static std::string describe(const Message& m) {
        return std::to_string(m.number) + "/" + std::to_string(m.severity) + "/" + std::to_string(m.state) + "@" +
               std::to_string(m.line) + " " + m.text;
    }
};

class SqlControlFlow : public EngineFixture {
protected:
    // A new sink per call, so the result holds only this batch's events; the session and its
    // tables carry over between calls.
    std::vector<std::string> events(const std::string& sql) {
        OrderedSink sink;
        session->executeBatch(sql, sink);
        return sink.events;
    }
};

using Events = std::vector<std::string>;

TEST_F(SqlControlFlow, runs_conditions_loops_jumps_and_assignments) {
    // Table n gives the EXISTS and SELECT-assignment cases three known rows.
    ok("CREATE TABLE n (v int NOT NULL PRIMARY KEY, name varchar(10) NULL)");
    ok("INSERT INTO n VALUES (1, 'one') INSERT INTO n VALUES (2, 'two') INSERT INTO n VALUES (3, 'three')");
    struct Case {
        const char* batch;
        Events expected;
    };
    // In the WHILE case @i goes 1, 2 (CONTINUE), 3, 5, 7 printed, 8 skipped, and 9 hits BREAK, so
    // the loop ends with "end 9". In the compound case 'abc' + 'defgh' is cut to varchar(5)
    // 'abcde', and 7 * 3 - 1 = 20.
    const Case cases[] = {
        {"DECLARE @a int SET @a = 2\n"
         "IF @a = 1 PRINT 'one' ELSE IF @a = 2 PRINT 'two' ELSE PRINT 'other'",
         {"print two"}},
        {"IF 1 = 0 BEGIN PRINT 'a' PRINT 'b' END ELSE BEGIN PRINT 'c' PRINT 'd' END PRINT 'e'",
         {"print c", "print d", "print e"}},
        // A NULL condition is not true.
        {"DECLARE @x int IF @x = 1 PRINT 'yes' ELSE PRINT 'no'", {"print no"}},
        {"DECLARE @i int = 0\n"
         "WHILE @i < 10 BEGIN\n"
         "  SET @i = @i + 1\n"
         "  IF @i % 2 = 0 CONTINUE\n"
         "  IF @i > 7 BREAK\n"
         "  PRINT CONVERT(varchar, @i)\n"
         "END\n"
         "PRINT 'end ' + CONVERT(varchar, @i)",
         {"print 1", "print 3", "print 5", "print 7", "print end 9"}},
        // BREAK leaves the innermost loop only.
        {"DECLARE @o int = 0, @k int\n"
         "WHILE @o < 2 BEGIN SET @o = @o + 1 SET @k = 0\n"
         "  WHILE 1 = 1 BEGIN SET @k = @k + 1 IF @k = 2 BREAK END\n"
         "  PRINT CONVERT(varchar, @o) + '.' + CONVERT(varchar, @k) END",
         {"print 1.2", "print 2.2"}},
        {"DECLARE @n int = 0\nagain:\nSET @n = @n + 1\nIF @n < 3 GOTO again\nPRINT CONVERT(varchar, @n)", {"print 3"}},
        {"GOTO skip PRINT 'skipped' skip: PRINT 'landed'", {"print landed"}},
        {"PRINT 'a' RETURN PRINT 'b'", {"print a"}},
        {"IF NOT EXISTS (SELECT * FROM n WHERE v = 9) PRINT 'no nine'\n"
         "IF EXISTS (SELECT * FROM sysobjects WHERE name = 'n' AND type = 'U') PRINT 'table n'",
         {"print no nine", "print table n"}},
        // Each row assigns in turn; no row leaves the variable as it was.
        {"DECLARE @v int, @s varchar(10)\n"
         "SELECT @v = v, @s = name FROM n ORDER BY v\n"
         "PRINT CONVERT(varchar, @v) + ' ' + @s\n"
         "SELECT @v = v FROM n WHERE v > 100\n"
         "PRINT CONVERT(varchar, @v)\n"
         "SELECT @v = MAX(v) * 10 FROM n PRINT CONVERT(varchar, @v)",
         {"print 3 three", "print 3", "print 30"}},
        {"DECLARE @t varchar(5) = 'abc', @m int = 7\n"
         "SET @t += 'defgh' SET @m *= 3 SET @m -= 1\n"
         "PRINT @t PRINT CONVERT(varchar, @m)",
         {"print abcde", "print 20"}},
        // A DECLARE met again in a loop keeps the value it had.
        {"DECLARE @c int = 0\n"
         "WHILE @c < 3 BEGIN DECLARE @kept int IF @c = 0 SET @kept = 5 SET @c = @c + 1 END\n"
         "PRINT CONVERT(varchar, @kept)",
         {"print 5"}},
        {"DECLARE @r int SELECT v FROM n WHERE v = 2 SET @r = @@ROWCOUNT PRINT CONVERT(varchar, @r)",
         {"row 2", "print 1"}},
    };
    // Each batch runs alone on the same session; the streamed batch text names the case that
    // failed.
    for (const Case& c : cases) EXPECT_EQ(events(c.batch), c.expected) << c.batch;
}

TEST_F(SqlControlFlow, raiserror_fills_its_format_as_sql_server_does) {
    // arguments is everything inside RAISERROR( ), that is the format, severity 16, state 1, then
    // the substitution values.
    struct Case {
        const char* arguments;
        const char* text;
    };
    // %u of -1 prints as the 32-bit unsigned 4294967295, and 255 gives ff and FF. A format with no
    // value left prints "(null)", and a value with no specification is dropped.
    const Case cases[] = {
        {"'%s is %d years', 16, 1, 'Ann', 42", "Ann is 42 years"},
        {"'[%5d][%-5d][%05d][%+d]', 16, 1, 42, 42, 42, 42", "[   42][42   ][00042][+42]"},
        {"'%u %x %X %o %i', 16, 1, -1, 255, 255, 8, -3", "4294967295 ff FF 10 -3"},
        {"'[%5s][%-4s][%.2s]', 16, 1, N'日本語', 'ab', 'abcdef'", "[  日本語][ab  ][ab]"},
        {"'%*d|%.*s', 16, 1, 6, 42, 3, 'abcdef'", "    42|abc"},
        {"'100%% %s and %s', 16, 1, 'one'", "100% one and (null)"},
        {"'no specification', 16, 1, 'ignored'", "no specification"},
        {"'unknown %q kept', 16, 1", "unknown %q kept"},
    };
    for (const Case& c : cases) {
        Answer a = run(std::string("RAISERROR(") + c.arguments + ")");
        ASSERT_EQ(a.errors.size(), 1u) << c.arguments;
        // 50000 is the number every message raised from a literal text carries.
        EXPECT_EQ(a.errors[0].number, 50000) << c.arguments;
        EXPECT_EQ(a.errors[0].text, c.text) << c.arguments;
    }
    // A message past 2047 characters is cut and marked.
    Answer a = run("RAISERROR('%s%s', 16, 1, '" + std::string(2000, 'x') + "', '" + std::string(100, 'y') + "')");
    ASSERT_EQ(a.errors.size(), 1u);
    EXPECT_EQ(a.errors[0].text.size(), 2047u);
    EXPECT_EQ(a.errors[0].text.substr(2044), "...");
}

TEST_F(SqlControlFlow, sends_print_and_each_severity_as_sql_server_does) {
    // Batch lines count from 1, which is where the @N in each expected event comes from.
    const Events got = events(
        "PRINT 'start'\n"
        "RAISERROR('quiet', 0, 1)\n"
        "RAISERROR('ten', 10, 3) WITH NOWAIT\n"
        "RAISERROR('low %d', 1, 2, 5)\n"
        "RAISERROR('failed', 16, 4)\n"
        "PRINT 'error ' + CONVERT(varchar, @@ERROR)\n"
        "RAISERROR('logged', 19, 1) WITH LOG\n"
        "PRINT 'went on'");
    // Severities 0, 1 and 10 arrive as info, and 10 is reported with severity 0. Severities 16 and
    // 19 arrive as errors yet the batch goes on. @@ERROR right after the severity-16 error reads
    // 50000.
    const Events expected = {
        "print start",
        "info 50000/0/1@2 quiet",
        "info 50000/0/3@3 ten",
        "info 50000/1/2@4 low 5",
        "error 50000/16/4@5 failed",
        "print error 50000",
        "error 50000/19/1@7 logged",
        "print went on",
    };
    EXPECT_EQ(got, expected);
}

TEST_F(SqlControlFlow, refuses_what_sql_server_refuses) {
    struct Case {
        const char* batch;
        Events expected;
    };
    // The first group is found before execution, so even the leading PRINT 'a' never appears. In
    // the divide-by-zero case neither branch runs, but the next line does.
    const Case cases[] = {
        // Found before anything runs: nothing of the batch is done.
        {"PRINT 'a'\nBREAK", {"error 135/15/1@2 Cannot use a BREAK statement outside the scope of a WHILE statement."}},
        {"PRINT 'a'\nIF 1 = 1 CONTINUE",
         {"error 136/15/1@2 Cannot use a CONTINUE statement outside the scope of a WHILE statement."}},
        {"PRINT 'a' GOTO nowhere",
         {"error 133/15/1@1 A GOTO statement references the label 'nowhere' but the label has not been declared."}},
        {"x: PRINT 'a'\nx: PRINT 'b'",
         {"error 132/15/1@2 The label 'x' has already been declared. Label names must be unique within a query batch "
          "or stored procedure."}},
        {"DECLARE @a int PRINT 'a'\nDECLARE @A int",
         {"error 134/15/1@2 The variable name '@A' has already been declared. Variable names must be unique within a "
          "query batch or stored procedure."}},
        {"PRINT 'a' RETURN 1",
         {"error 178/15/1@1 A RETURN statement with a return value cannot be used in this context."}},
        {"IF 1 PRINT 'a'",
         {"error 4145/15/1@1 An expression of non-boolean type specified in a context where a condition is expected, "
          "near 'PRINT'."}},
        {"IF 1 = 1 PRINT 'a' ELSE", {"error 156/15/1@1 Incorrect syntax near the keyword 'ELSE'."}},
        {"WHILE 1 = 1 BEGIN PRINT 'a'", {"error 102/15/1@1 Incorrect syntax near 'a'."}},
        // A failing condition skips what it governs; the batch goes on.
        {"IF 1 / 0 = 1 PRINT 'then' ELSE PRINT 'else'\nPRINT 'after'",
         {"error 8134/16/1@1 Divide by zero error encountered.", "print after"}},
        {"DECLARE @v int\nSELECT v = 1, @v = 2",
         {"error 141/15/1@2 A SELECT statement that assigns a value to a variable must not be combined with "
          "data-retrieval operations."}},
        {"SELECT @nope = 1", {"error 137/15/1@1 Must declare the scalar variable \"@nope\"."}},
        {"RAISERROR('%d', 16, 1, 'x')",
         {"error 2786/16/1@1 The data type of substitution parameter 4 does not match the expected type of the format "
          "specification."}},
        {"RAISERROR('%d %d', 16, 1, 1, CAST(2 AS bigint))",
         {"error 2748/16/1@1 Cannot specify bigint data type (parameter 5) as a substitution parameter."}},
        {"RAISERROR('high', 19, 1)",
         {"error 2754/16/1@1 Error severity levels greater than 18 can only be specified by members of the sysadmin "
          "role, using the WITH LOG option."}},
        {"RAISERROR(100, 16, 1)",
         {"error 2732/16/1@1 Error number 100 is invalid. The number must be from 13000 through 2147483647 and it "
          "cannot be 50000."}},
        {"RAISERROR(50001, 16, 2)",
         {"error 18054/16/1@1 Error 50001, severity 16, state 2 was raised, but no message with that error number was "
          "found in sys.messages. If error is larger than 50000, make sure the user-defined message is added using "
          "sp_addmessage."}},
    };
    // Each case gets its own batch, so one refused batch cannot hide the next.
    for (const Case& c : cases) EXPECT_EQ(events(c.batch), c.expected) << c.batch;
}

TEST_F(SqlControlFlow, keeps_the_transaction_rules_inside_blocks) {
    ok("CREATE TABLE t (v int NOT NULL PRIMARY KEY)");
    // RAISERROR ends neither the batch nor the transaction, XACT_ABORT or not.
    EXPECT_EQ(events("SET XACT_ABORT ON BEGIN TRAN INSERT INTO t VALUES (1)\n"
                     "IF @@TRANCOUNT > 0 RAISERROR('checked', 16, 1)\n"
                     "PRINT CONVERT(varchar, @@TRANCOUNT) ROLLBACK SET XACT_ABORT OFF"),
              (Events{"error 50000/16/1@2 checked", "print 1"}));
    // A run-time error in a loop under XACT_ABORT ends the batch and the transaction.
    EXPECT_EQ(events("SET XACT_ABORT ON BEGIN TRAN DECLARE @i int = 0\n"
                     "WHILE @i < 3 BEGIN SET @i = @i + 1 INSERT INTO t VALUES (@i / (2 - @i)) END\n"
                     "PRINT 'not reached'"),
              (Events{"error 8134/16/1@2 Divide by zero error encountered."}));
    // XACT_ABORT is switched off here because the previous batch ended before reaching any SET
    // statement.
    Answer a = ok("SELECT @@TRANCOUNT, COUNT(*) FROM t SET XACT_ABORT OFF");
    EXPECT_EQ(a.set().at(0, 0), "0");
    EXPECT_EQ(a.set().at(0, 1), "0");
    // Without it the statement alone fails and the loop goes on.
    EXPECT_EQ(events("DECLARE @i int = 0\n"
                     "WHILE @i < 3 BEGIN SET @i = @i + 1 INSERT INTO t VALUES (10 / (2 - @i)) END\n"
                     "PRINT 'went on'"),
              (Events{"error 8134/16/1@2 Divide by zero error encountered.", "print went on"}));
    EXPECT_EQ(ok("SELECT COUNT(*) FROM t").set().at(0, 0), "2");
}

TEST_F(SqlControlFlow, runs_the_opening_lines_of_common_scripts) {
    ok("CREATE TABLE dbo.titles (title_id varchar(6) NOT NULL PRIMARY KEY)");
    ok("CREATE VIEW dbo.titleview AS SELECT title_id FROM dbo.titles");
    const Events got = events(
        "IF EXISTS (SELECT * FROM sysobjects WHERE id = OBJECT_ID('dbo.titleview') AND sysstat & 0xf = 2)\n"
        "    DROP VIEW dbo.titleview\n"
        "if exists (select * from sysobjects where name = 'titles' and type = 'U')\n"
        "begin\n"
        "  raiserror('Dropping titles ....',0,1)\n"
        "  DROP TABLE titles\n"
        "end\n"
        "IF OBJECT_ID('dbo.titles') IS NULL PRINT 'gone'");
    EXPECT_EQ(got, (Events{"info 50000/0/1@5 Dropping titles ....", "print gone"}));
}

}  // namespace
}  // namespace standin::testing
