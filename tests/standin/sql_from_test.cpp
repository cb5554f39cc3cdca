// The FROM clause as scripts and query designers write it: joins nested in
// parentheses or chained before their ON, derived tables, UNION in a derived
// table and in a view, CROSS JOIN, and the old outer joins at level 80.
#include "standin_fixture.h"

namespace standin::testing {
namespace {

// Every test in this suite starts from three tables: a with ids 1 to 3, b whose rows 10 and 11
// belong to a 1 and row 12 to a 2, and [c d], which tags b rows 10 and 12.
class SqlFrom : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ok("CREATE TABLE a (id int NOT NULL PRIMARY KEY, name varchar(10) NULL)");
        ok("CREATE TABLE b (id int NOT NULL PRIMARY KEY, aid int NULL, qty int NULL)");
        // The space in the table name means it can only be written bracketed, which every query
        // here does.
        ok("CREATE TABLE [c d] (bid int NULL, tag nvarchar(10) NULL)");
        ok("INSERT INTO a VALUES (1, 'one') INSERT INTO a VALUES (2, 'two') INSERT INTO a VALUES (3, 'three')");
        ok("INSERT INTO b VALUES (10, 1, 5) INSERT INTO b VALUES (11, 1, 7) INSERT INTO b VALUES (12, 2, 1)");
        ok("INSERT INTO [c d] VALUES (10, N'赤') INSERT INTO [c d] VALUES (12, N'青')");
    }

    // Every row, its columns' texts joined by "|".
    std::vector<std::string> rows(const std::string& sql) {
        // Going through ok, a query that raises an error fails the test as well as giving rows;
        // only the first result set is read.
        Answer a = ok(sql);
        std::vector<std::string> out;
        if (a.sets.empty()) return out;
        const ResultSet& r = a.set();
        for (size_t i = 0; i < r.rows.size(); ++i) {
            std::string line;
            // The separator goes before every column except the first, so a row of one, 5 and NULL
            // gives "one|5|NULL".
            for (size_t c = 0; c < r.columns.size(); ++c) line += (c ? "|" : "") + r.at(i, c);
            out.push_back(line);
        }
        return out;
    }
};

using Rows = std::vector<std::string>;

TEST_F(SqlFrom, answers_every_form_of_table_source) {
    struct Case {
        const char* query;
        Rows expected;
    };
    // Worked counts: a CROSS JOIN b gives 3 times 3 = 9; the UNION of ids 1, 2, 3 with aids 1, 1,
    // 2 keeps three distinct values; a LEFT JOIN to b CROSS JOIN [c d] gives a 1 two b rows times
    // two tags = 4, a 2 one row times two = 2, and a 3 no row = 0; with *= and a.id > 1, a 2
    // matches qty 1 while a 3 keeps a NULL qty.
    const Case cases[] = {
        {"SELECT a.name, b.qty, x.tag FROM ((a INNER JOIN b ON b.aid = a.id) LEFT OUTER JOIN [c d] x ON x.bid = b.id) "
         "ORDER BY b.id",
         {"one|5|赤", "one|7|NULL", "two|1|青"}},
        {"SELECT a.name, x.tag FROM (((a JOIN b ON b.aid = a.id)) JOIN [c d] AS x ON x.bid = b.id) ORDER BY 1",
         {"one|赤", "two|青"}},
        // The right side joined first, its ON before the outer one's.
        {"SELECT a.name, x.tag FROM a LEFT JOIN b JOIN [c d] x ON x.bid = b.id ON b.aid = a.id ORDER BY a.id",
         {"one|赤", "two|青", "three|NULL"}},
        {"SELECT a.name, d.total FROM a JOIN (SELECT aid, SUM(qty) AS total FROM b GROUP BY aid) d ON d.aid = a.id "
         "ORDER BY a.id",
         {"one|12", "two|1"}},
        {"SELECT u.v FROM (SELECT id AS v FROM a WHERE id < 3 UNION ALL SELECT qty FROM b WHERE qty > 5) AS u "
         "ORDER BY u.v",
         {"1", "2", "7"}},
        {"SELECT COUNT(*) FROM ((SELECT id FROM a) UNION (SELECT aid FROM b)) u", {"3"}},
        {"SELECT COUNT(*) FROM a CROSS JOIN b", {"9"}},
        {"SELECT a.id, COUNT(x.tag) FROM a LEFT JOIN (b CROSS JOIN [c d] x) ON b.aid = a.id GROUP BY a.id ORDER BY 1",
         {"1|4", "2|2", "3|0"}},
        {"SELECT a.name, b.qty FROM a, b WHERE a.id *= b.aid AND a.id > 1 ORDER BY a.id", {"two|1", "three|NULL"}},
    };
    for (const Case& c : cases) EXPECT_EQ(rows(c.query), c.expected) << c.query;
}

TEST_F(SqlFrom, a_view_reads_its_union_and_nested_joins) {
    // The view text is split by CRLF line breaks; its union keeps a 1 and the one b row with qty
    // above 5 (id 11, qty 7), since b 10 has qty 5.
    ok("CREATE VIEW dbo.v_all AS\r\nSELECT id, name FROM a WHERE id = 1\r\nUNION\r\nSELECT id, 'b' FROM b WHERE qty > "
       "5");
    EXPECT_EQ(rows("SELECT * FROM v_all ORDER BY id"), (Rows{"1|one", "11|b"}));
    ok("CREATE VIEW dbo.v_tags AS SELECT a.name, x.tag FROM ((a INNER JOIN b ON b.aid = a.id) "
       "INNER JOIN [c d] x ON x.bid = b.id)");
    // Only b rows 10 and 12 have tags, so the join behind the view gives two rows and filtering on
    // the second tag leaves a 2.
    EXPECT_EQ(rows("SELECT name FROM v_tags WHERE tag = N'青'"), (Rows{"two"}));
}

// Each query is one step away from an accepted form: a derived table with no alias, an unclosed
// parenthesis, an aliased derived table whose column has no name, and a JOIN with no ON.
TEST_F(SqlFrom, refuses_what_sql_server_refuses) {
    EXPECT_EQ(run("SELECT * FROM (SELECT id FROM a)").firstError(), 102);
    EXPECT_EQ(run("SELECT * FROM ((a JOIN b ON b.aid = a.id)").firstError(), 102);
    EXPECT_EQ(run("SELECT * FROM (SELECT 1) d").firstError(), 8155);
    EXPECT_EQ(run("SELECT * FROM a JOIN b").firstError(), 102);
}

}  // namespace
}  // namespace standin::testing
