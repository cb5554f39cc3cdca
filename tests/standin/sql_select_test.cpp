/*
 * Runs SELECT through the engine and checks both the column descriptions it reports and the
 * values, as text. The tests cover table columns, computed expressions, UNION with ORDER BY,
 * datetime literals, joins with grouping and subqueries, the old outer join at two compatibility
 * levels, a SELECT INTO an external target, and a view. Each test builds its own tables in the
 * fixture's fresh database.
 */
#include "standin_fixture.h"

namespace standin::testing {
namespace {

class SqlSelect : public EngineFixture {};

TEST_F(SqlSelect, describes_every_column_type_of_a_table_as_sql_server_does) {
    ok("CREATE TABLE every (c_bit bit, c_tiny tinyint, c_small smallint, c_int int NOT NULL, c_big bigint, "
       "c_dec decimal(10,2), c_num numeric(5), c_smoney smallmoney, c_money money, c_real real, c_float float, "
       "c_sdt smalldatetime, c_dt datetime, c_char char(4), c_vchar varchar(20), c_nchar nchar(3), "
       "c_nvchar nvarchar(40), c_text text, c_ntext ntext, c_bin binary(6), c_vbin varbinary(50), c_image image, "
       "c_guid uniqueidentifier, c_var sql_variant, c_ts timestamp, c_id int IDENTITY(10, 5))");
    // WHERE 1 = 0 gives no rows but still gives the column list, so only the description is
    // checked.
    Answer a = ok("SELECT * FROM [dbo].[every] WHERE 1 = 0");
    ASSERT_EQ(a.sets.size(), 1u);
    const auto& cols = a.set().columns;
    ASSERT_EQ(cols.size(), 26u);
    struct Expect {
        SqlType type;
        int length;
        int precision, scale;
    };
    const Expect expect[] = {
        {SqlType::Bit, 0, 0, 0},
        {SqlType::TinyInt, 0, 0, 0},
        {SqlType::SmallInt, 0, 0, 0},
        {SqlType::Int, 0, 0, 0},
        {SqlType::BigInt, 0, 0, 0},
        {SqlType::Decimal, 0, 10, 2},
        {SqlType::Numeric, 0, 5, 0},
        {SqlType::SmallMoney, 0, 0, 0},
        {SqlType::Money, 0, 0, 0},
        {SqlType::Real, 0, 0, 0},
        {SqlType::Float, 0, 0, 0},
        {SqlType::SmallDateTime, 0, 0, 0},
        {SqlType::DateTime, 0, 0, 0},
        {SqlType::Char, 4, 0, 0},
        {SqlType::VarChar, 20, 0, 0},
        {SqlType::NChar, 3, 0, 0},
        {SqlType::NVarChar, 40, 0, 0},
        {SqlType::Text, 0, 0, 0},
        {SqlType::NText, 0, 0, 0},
        {SqlType::Binary, 6, 0, 0},
        {SqlType::VarBinary, 50, 0, 0},
        {SqlType::Image, 0, 0, 0},
        {SqlType::UniqueIdentifier, 0, 0, 0},
        {SqlType::SqlVariant, 0, 0, 0},
        {SqlType::Timestamp, 0, 0, 0},
        {SqlType::Int, 0, 0, 0},
    };
    for (size_t i = 0; i < cols.size(); ++i) {
        EXPECT_EQ(cols[i].type.type, expect[i].type) << cols[i].name;
        // Length is compared only where the expected length is nonzero, and precision and scale
        // only where the expected precision is nonzero, so a fixed-size type's reported sizes are
        // not compared.
        if (expect[i].length) { EXPECT_EQ(cols[i].type.length, expect[i].length) << cols[i].name; }
        if (expect[i].precision) {
            EXPECT_EQ(cols[i].type.precision, expect[i].precision) << cols[i].name;
            EXPECT_EQ(cols[i].type.scale, expect[i].scale) << cols[i].name;
        }
        EXPECT_FALSE(cols[i].computed);
    }
    EXPECT_FALSE(cols[3].nullable);
    EXPECT_TRUE(cols[0].nullable);
    // The identity column is declared without NOT NULL yet is reported as not nullable.
    EXPECT_TRUE(cols[25].identity);
    EXPECT_FALSE(cols[25].nullable);
    EXPECT_EQ(cols[25].name, "c_id");
}

TEST_F(SqlSelect, types_computed_columns_as_sql_server_does) {
    ok("CREATE TABLE p (code char(4) NOT NULL, name nvarchar(50) NULL, price decimal(10,2) NOT NULL, qty int NOT "
       "NULL)");
    ok("INSERT INTO p VALUES ('A001', N'鉛筆', 12.50, 3)");
    Answer a =
        ok("SELECT CONVERT(VARCHAR, name), CONVERT(VARCHAR(5), code), COUNT(*), SUM(qty), price * qty, "
           "ISNULL(name, ''), UPPER(code), 'abc', N'xy', 12, 1.50, CAST(qty AS float), LEN(name) FROM p");
    const auto& c = a.set().columns;
    EXPECT_EQ(c[0].type.type, SqlType::VarChar);
    EXPECT_EQ(c[0].type.length, 30);
    EXPECT_EQ(c[1].type.length, 5);
    EXPECT_EQ(c[2].type.type, SqlType::Int);
    EXPECT_FALSE(c[2].nullable);
    EXPECT_EQ(c[3].type.type, SqlType::Int);
    EXPECT_EQ(c[4].type.type, SqlType::Decimal);
    // decimal(10,2) times int is described as precision 21, scale 2; the literal 1.50 becomes
    // numeric(3,2), and 'abc' and N'xy' take their own lengths of 3 and 2.
    EXPECT_EQ(c[4].type.precision, 21);
    EXPECT_EQ(c[4].type.scale, 2);
    EXPECT_EQ(c[5].type.type, SqlType::NVarChar);
    // ISNULL with a non-NULL replacement is not nullable, nor is COUNT(*).
    EXPECT_FALSE(c[5].nullable);
    EXPECT_EQ(c[6].type.type, SqlType::Char);
    EXPECT_EQ(c[7].type.type, SqlType::VarChar);
    EXPECT_EQ(c[7].type.length, 3);
    EXPECT_EQ(c[8].type.type, SqlType::NVarChar);
    EXPECT_EQ(c[8].type.length, 2);
    EXPECT_EQ(c[9].type.type, SqlType::Int);
    EXPECT_EQ(c[10].type.type, SqlType::Numeric);
    EXPECT_EQ(c[10].type.precision, 3);
    EXPECT_EQ(c[10].type.scale, 2);
    EXPECT_EQ(c[11].type.type, SqlType::Float);
    EXPECT_TRUE(c[0].computed);
    // A computed column without an alias is given an empty name.
    EXPECT_EQ(c[0].name, "");
    const ResultSet& r = a.set();
    EXPECT_EQ(r.at(0, 0), "鉛筆");
    EXPECT_EQ(r.at(0, 4), "37.50");
    EXPECT_EQ(r.at(0, 12), "2");
}

TEST_F(SqlSelect, orders_union_results_by_alias_case_insensitively) {
    ok("CREATE TABLE a (n varchar(10)) CREATE TABLE b (m varchar(10))");
    ok("INSERT INTO a VALUES ('beta') INSERT INTO a VALUES ('Alpha') INSERT INTO b VALUES ('gamma') "
       "INSERT INTO b VALUES ('alpha')");
    Answer u = ok("SELECT n AS NAME FROM a UNION SELECT m FROM b ORDER BY NAME");
    const ResultSet& r = u.set();
    ASSERT_EQ(r.rows.size(), 3u);  // 'Alpha' and 'alpha' are one value under the case-insensitive collation
    // Row 0 is whichever of the two spellings the union kept, so only rows 1 and 2 are compared.
    EXPECT_EQ(r.at(1, 0), "beta");
    EXPECT_EQ(r.at(2, 0), "gamma");
    Answer all = ok("SELECT n FROM a UNION ALL SELECT m FROM b ORDER BY 1 DESC");
    EXPECT_EQ(all.set().rows.size(), 4u);
    EXPECT_EQ(all.set().at(0, 0), "gamma");
    // zz is neither a column nor an alias of the union, so ORDER BY is refused.
    EXPECT_EQ(run("SELECT n FROM a UNION SELECT m FROM b ORDER BY zz").firstError(), 104);
}

TEST_F(SqlSelect, reads_the_datetime_literal_forms_sql_server_accepts) {
    ok("CREATE TABLE d (v datetime)");
    const char* const forms[] = {"2009/11/04 9:05:00",      "20091104 09:05",    "2009-11-04T09:05:00",
                                 "2009-11-04 09:05:00.000", "Nov 4 2009 9:05AM", "11/04/2009 09:05"};
    for (const char* f : forms) ok(std::string("INSERT INTO d VALUES ('") + f + "')");
    Answer a =
        ok("SELECT CONVERT(VARCHAR, v, 120), CONVERT(VARCHAR, v), CONVERT(VARCHAR, v, 111), "
           "CONVERT(VARCHAR, v, 112), YEAR(v), DATEADD(day, 1, v), DATEDIFF(month, '20090101', v) FROM d");
    const ResultSet& r = a.set();
    ASSERT_EQ(r.rows.size(), 6u);
    // All six input forms stand for the same moment, so style 120 gives one text for every row.
    for (size_t i = 0; i < r.rows.size(); ++i) EXPECT_EQ(r.at(i, 0), "2009-11-04 09:05:00") << i;
    EXPECT_EQ(r.at(0, 1), "Nov  4 2009  9:05AM");
    EXPECT_EQ(r.at(0, 2), "2009/11/04");
    EXPECT_EQ(r.at(0, 3), "20091104");
    EXPECT_EQ(r.at(0, 4), "2009");
    EXPECT_EQ(r.at(0, 5), "2009-11-05 09:05:00.000");
    // From 1 January 2009 to 4 November 2009 DATEDIFF counts 10 month boundaries, and DATEADD
    // moves the day to the 5th.
    EXPECT_EQ(r.at(0, 6), "10");
    EXPECT_EQ(run("INSERT INTO d VALUES ('2009-13-45')").firstError(), 241);
    // The string bounds are converted to datetime, so all six rows fall inside 4 November.
    Answer w = ok("SELECT COUNT(*) FROM d WHERE v >= '2009/11/04' AND v < '20091105'");
    EXPECT_EQ(w.set().at(0, 0), "6");
}

TEST_F(SqlSelect, answers_joins_subqueries_and_grouping) {
    ok("CREATE TABLE m (id int PRIMARY KEY, name varchar(10)) CREATE TABLE c (id int, mid int, qty int)");
    ok("INSERT INTO m VALUES (1, 'one') INSERT INTO m VALUES (2, 'two') INSERT INTO m VALUES (3, 'three')");
    ok("INSERT INTO c VALUES (1, 1, 5) INSERT INTO c VALUES (2, 1, 7) INSERT INTO c VALUES (3, 2, 1)");
    Answer left =
        ok("SELECT m.name, COUNT(c.id) AS n, SUM(c.qty) FROM m LEFT JOIN c ON c.mid = m.id "
           "GROUP BY m.name HAVING COUNT(c.id) < 3 ORDER BY n DESC, m.name");
    // Worked groups: one has two c rows with qty 5 and 7, sum 12; two has one row, sum 1; three
    // has none, so count 0 and sum NULL. HAVING < 3 keeps all three, and n DESC sorts them one,
    // two, three.
    const ResultSet& r = left.set();
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.at(0, 0), "one");
    EXPECT_EQ(r.at(0, 2), "12");
    EXPECT_EQ(r.at(2, 0), "three");
    EXPECT_EQ(r.at(2, 2), "NULL");
    // Only mid 1 has a qty above 4, and 'one' matches 'O%' because the comparison ignores case.
    Answer sub = ok("SELECT name FROM m WHERE id IN (SELECT mid FROM c WHERE qty > 4) AND name LIKE 'O%'");
    ASSERT_EQ(sub.set().rows.size(), 1u);
    Answer scalar = ok("SELECT TOP 1 name, (SELECT MAX(qty) FROM c WHERE c.mid = m.id) AS mx FROM m ORDER BY id");
    EXPECT_EQ(scalar.set().at(0, 1), "7");
    EXPECT_EQ(run("SELECT nosuch FROM m").firstError(), 207);
    // id exists in both m and c, so a bare id refers to no single column.
    EXPECT_EQ(run("SELECT id FROM m, c").firstError(), 209);
    EXPECT_EQ(run("SELECT * FROM nosuch").errors.front().text, "Invalid object name 'nosuch'.");
}

// The foreign-key target query of the table reader: sixteen "=*" joins keep
// the reference row and give empty names past the key's last column.
TEST_F(SqlSelect, answers_the_sixteen_way_outer_join_of_the_foreign_key_reader) {
    ok("CREATE TABLE M (CODE char(3) NOT NULL, SUBNO int NOT NULL, CONSTRAINT PK_M PRIMARY KEY (CODE, SUBNO))");
    ok("CREATE TABLE D (ID int NOT NULL PRIMARY KEY, MCODE char(3), MSUB int, "
       "CONSTRAINT FK_D_M FOREIGN KEY (MCODE, MSUB) REFERENCES M (CODE, SUBNO) ON DELETE CASCADE)");
    // The constraint's object id is looked up by name through sysobjects joined to sysusers on
    // uid, then pasted into the long query as text.
    Answer idq = ok(
        "SELECT id\r\n  FROM sysobjects OBJ,\r\n       sysusers   USR\r\n WHERE OBJ.uid = USR.uid\r\n"
        "   AND UPPER(CONVERT(VARCHAR, OBJ.name)) = 'FK_D_M'\r\n   AND UPPER(CONVERT(VARCHAR, USR.name)) = 'DBO'\r\n");
    ASSERT_EQ(idq.set().rows.size(), 1u);
    const std::string id = idq.set().at(0, 0);
    std::string sql =
        "SELECT CONVERT(VARCHAR, OBJ.name)   AS TABLE_NAME,\r\n"
        "       CONVERT(VARCHAR, OBJ.status) AS DELETE_TYPE,\r\n";
    // Pads to two digits, so 7 gives "07" and 12 gives "12", which names COL01 to COL16.
    auto two = [](int i) { return (i < 10 ? "0" : "") + std::to_string(i); };
    for (int i = 1; i <= 16; ++i)
        sql += "       ISNULL(CONVERT(VARCHAR, COL" + two(i) + ".name), '') AS COLUMN_NAME" + two(i) +
               (i < 16 ? ",\r\n" : "\r\n");
    sql += "  FROM sysreferences REF,\r\n       sysobjects    OBJ,\r\n";
    for (int i = 1; i <= 16; ++i) sql += "       syscolumns    COL" + two(i) + (i < 16 ? ",\r\n" : "\r\n");
    sql += " WHERE REF.constid = " + id + "\r\n   AND REF.rkeyid  = OBJ.id\r\n";
    for (int i = 1; i <= 16; ++i) {
        // Each COLnn is outer-joined twice, on table id and on colid = REF.rkeyN; the key has two
        // columns, so rkey3 to rkey16 match nothing and the outer join still keeps the row, with
        // ISNULL turning the missing names into ''.
        sql += "   AND COL" + two(i) + ".id      =* REF.rkeyid\r\n";
        sql += "   AND COL" + two(i) + ".colid   =* REF.rkey" + std::to_string(i) + "\r\n";
    }
    Answer a = ok(sql);
    const ResultSet& r = a.set();
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.at(0, 0), "M");
    EXPECT_EQ(r.at(0, 2), "CODE");
    EXPECT_EQ(r.at(0, 3), "SUBNO");
    // Columns are TABLE_NAME, DELETE_TYPE, then COLUMN_NAME01 to 16 at indexes 2 to 17, so indexes
    // 4 to 17 are the unmatched key positions.
    for (size_t c = 4; c < 18; ++c) EXPECT_EQ(r.at(0, c), "") << c;
    EXPECT_EQ(r.columns[2].type.type, SqlType::VarChar);
    // The ISNULL wrapper makes the column not nullable even though the outer join can supply NULL
    // names.
    EXPECT_FALSE(r.columns[2].nullable);

    // Reopening keeps the same folder and tables but sets compatibility 100, where the same =*
    // query must be refused without giving any result set.
    open(100);
    Answer refused = run(sql);
    ASSERT_FALSE(refused.errors.empty());
    EXPECT_EQ(refused.errors.front().number, 4147);
    EXPECT_TRUE(refused.sets.empty());
}

TEST_F(SqlSelect, refuses_an_excel_target_as_a_64_bit_server_does) {
    ok("CREATE TABLE t (a int)");
    Answer a = run("SELECT * INTO [Excel 5.0;Database=C:\\out\\x.xls].[Sheet1] FROM [dbo].[t]");
    // The target is an external file, not a table, and the statement fails with the provider
    // message below instead of creating anything.
    EXPECT_EQ(a.firstError(), 7403);
    EXPECT_EQ(a.errors.front().text, "The OLE DB provider \"Microsoft.Jet.OLEDB.4.0\" has not been registered.");
}

TEST_F(SqlSelect, reads_a_view_through_its_stored_text) {
    ok("CREATE TABLE t (a int, b varchar(10))");
    ok("INSERT INTO t VALUES (1, 'x') INSERT INTO t VALUES (2, 'y')");
    ok("CREATE VIEW v AS SELECT a AS num, UPPER(b) AS up FROM t WHERE a > 1");
    Answer a = ok("SELECT * FROM dbo.v");
    // Only a = 2 passes the view's filter; its columns take the view's aliases, and UPPER turns
    // 'y' into 'Y'.
    ASSERT_EQ(a.set().rows.size(), 1u);
    EXPECT_EQ(a.set().columns[0].name, "num");
    EXPECT_EQ(a.set().at(0, 1), "Y");
}

}  // namespace
}  // namespace standin::testing
