/*
 * Checks OBJECTPROPERTY, INDEXKEY_PROPERTY and COLUMNPROPERTY on objects made in each test, read
 * through sysobjects, sysindexkeys, sysindexes and syscolumns. Each test also checks that an
 * object, index or column that does not exist, or a property name that is unknown, gives NULL.
 */
#include "standin_fixture.h"

namespace standin::testing {
namespace {

class SqlProperties : public EngineFixture {};

TEST_F(SqlProperties, objectproperty_answers_the_cascade_flags_of_a_foreign_key_and_null_elsewhere) {
    ok("CREATE TABLE M (ID int NOT NULL PRIMARY KEY)");
    ok("CREATE TABLE D (ID int NOT NULL PRIMARY KEY, A int, B int, C int,"
       " CONSTRAINT FK_DEL FOREIGN KEY (A) REFERENCES M (ID) ON DELETE CASCADE,"
       " CONSTRAINT FK_UPD FOREIGN KEY (B) REFERENCES M (ID) ON UPDATE CASCADE,"
       " CONSTRAINT FK_NONE FOREIGN KEY (C) REFERENCES M (ID))");
    // Each case appends its name and the closing quote, for example "... WHERE name = 'FK_DEL'".
    const std::string sql =
        "SELECT OBJECTPROPERTY(id, 'CnstIsDeleteCascade'), OBJECTPROPERTY(id, 'CnstIsUpdateCascade')"
        " FROM sysobjects WHERE name = '";
    struct Case {
        const char* name;
        const char* del;
        const char* upd;
    };
    // A property that does not apply to the object is NULL, as on the server.
    const Case cases[] = {{"FK_DEL", "1", "0"}, {"FK_UPD", "0", "1"}, {"FK_NONE", "0", "0"}, {"D", "NULL", "NULL"}};
    // D names the table itself rather than a constraint, so both cascade flags come back NULL.
    for (const Case& c : cases) {
        Answer a = ok(sql + c.name + "'");
        ASSERT_EQ(a.set().rows.size(), 1u) << c.name;
        EXPECT_EQ(a.set().at(0, 0), c.del) << c.name;
        EXPECT_EQ(a.set().at(0, 1), c.upd) << c.name;
    }
    Answer unknown = ok("SELECT OBJECTPROPERTY(OBJECT_ID('D'), 'NoSuchProperty')");
    EXPECT_EQ(unknown.set().at(0, 0), "NULL");
}

TEST_F(SqlProperties, indexkey_property_tells_each_key_column_s_direction) {
    ok("CREATE TABLE T (A int, B int, C int)");
    // The keys are numbered in the order written: keyno 1 is B DESC, 2 is A and 3 is C DESC, so
    // the rows sorted by keyno should read 1, 0, 1.
    ok("CREATE INDEX IX_T ON T (B DESC, A, C DESC)");
    Answer a =
        ok("SELECT INDEXKEY_PROPERTY(K.id, K.indid, K.keyno, 'IsDescending'), K.keyno"
           "  FROM sysindexkeys K, sysindexes I"
           " WHERE K.id = I.id AND K.indid = I.indid AND I.name = 'IX_T' ORDER BY K.keyno");
    ASSERT_EQ(a.set().rows.size(), 3u);
    EXPECT_EQ(a.set().at(0, 0), "1");
    EXPECT_EQ(a.set().at(1, 0), "0");
    EXPECT_EQ(a.set().at(2, 0), "1");
    // The table exists but has no index number 99, so the answer is NULL and not an error.
    Answer none = ok("SELECT INDEXKEY_PROPERTY(OBJECT_ID('T'), 99, 1, 'IsDescending')");
    EXPECT_EQ(none.set().at(0, 0), "NULL");
}

TEST_F(SqlProperties, columnproperty_tells_the_identity_column_of_a_table_and_is_null_for_no_column) {
    ok("CREATE TABLE T (ID int IDENTITY(1,1) NOT NULL, A int NULL)");
    // Ordering by colid puts ID first; the second column passes the name in upper case to show
    // that the lookup ignores case.
    Answer a =
        ok("SELECT COLUMNPROPERTY(C.id, C.name, 'IsIdentity'), COLUMNPROPERTY(C.id, UPPER(C.name), 'IsIdentity')"
           "  FROM syscolumns C WHERE C.id = OBJECT_ID('T') ORDER BY C.colid");
    ASSERT_EQ(a.set().rows.size(), 2u);
    EXPECT_EQ(a.set().at(0, 0), "1");
    EXPECT_EQ(a.set().at(1, 0), "0");
    EXPECT_EQ(a.set().at(0, 1), "1") << "column names compare without regard to case";
    Answer none =
        ok("SELECT COLUMNPROPERTY(OBJECT_ID('T'), 'NOSUCH', 'IsIdentity'),"
           " COLUMNPROPERTY(OBJECT_ID('T'), 'ID', 'NoSuchProperty')");
    EXPECT_EQ(none.set().at(0, 0), "NULL");
    EXPECT_EQ(none.set().at(0, 1), "NULL");
}

}  // namespace
}  // namespace standin::testing
