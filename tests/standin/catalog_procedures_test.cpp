/*
 * Exercises the catalogue's system procedures and logins directly through Database and Server
 * calls rather than through T-SQL batches. Each test starts from the fixture's "shop" database.
 * createItems adds a dbo table with an identity int key, a non-null nvarchar, a defaulted decimal
 * and a nullable datetime, which the sp_columns, sp_rename and owner tests read back. Procedure
 * results come back as sets of columns and rows of Value, plus infos, and text() flattens each
 * Value so rows can be compared with string literals.
 */
#include "standin_fixture.h"

#include <fstream>
#include <iterator>

namespace standin::testing {
namespace {

// Strings come back as they are and integers in decimal. A null reads "NULL" and any other kind
// reads "?", so a value of the wrong kind shows up in the failure text.
std::string text(const Value& v) {
    if (auto s = std::get_if<std::string>(&v.v)) return *s;
    if (auto i = std::get_if<int64_t>(&v.v)) return std::to_string(*i);
    return v.isNull() ? "NULL" : "?";
}

using Args = std::vector<std::pair<std::string, Value>>;

class CatalogProcedures : public CatalogTest {
protected:
    void createItems() {
        TableDef t;
        t.owner = "dbo";
        t.name = "品目";
        // A non-nullable identity column, and the only column of the primary key below.
        ColumnDef id = col("ID", SqlType::Int, 0, false);
        id.identity = true;
        ColumnDef price = col("price", SqlType::Decimal, 0, true);
        price.type.precision = 10;
        price.type.scale = 2;
        // The default text is kept verbatim, parentheses included, and sp_columns reports it
        // unchanged in column 12.
        price.defaultText = "(0)";
        // The order given here fixes the ordinal positions 1 to 4 that sp_columns reports.
        t.columns = {id, col("名前", SqlType::NVarChar, 20, false), price, col("at", SqlType::DateTime)};
        t.constraints = {key(ConstraintKind::PrimaryKey, {"ID"})};
        db_->createTable(t);
    }
};

TEST_F(CatalogProcedures, sp_columns_describes_each_column_with_odbc_facts_and_identity_suffix) {
    createItems();
    // Named arguments pick the table and its owner.
    const auto r = db_->callProcedure(
        "sp_columns", {{"@table_name", Value{std::string("品目")}}, {"@table_owner", Value{std::string("dbo")}}},
        "dbo");
    ASSERT_EQ(r.sets.size(), 1u);
    const auto& s = r.sets[0];
    // Index 5 is the type name and index 18 is SS_DATA_TYPE. The cases below check the other
    // columns by position.
    ASSERT_EQ(s.columns.size(), 19u);
    EXPECT_EQ(s.columns[5].name, "TYPE_NAME");
    EXPECT_EQ(s.columns[18].name, "SS_DATA_TYPE");
    ASSERT_EQ(s.rows.size(), 4u);
    struct Case {
        size_t row;
        std::string typeName, dataType, precision, length, scale, nullable, def, position;
    };
    // The expected values follow each type. nvarchar(20) has precision 20 but length 40, two bytes
    // per character. decimal(10,2) has length 12, two more than its precision. datetime has
    // precision 23 and scale 3. The identity column adds " identity" to its type name. The NOT
    // NULL columns report nullable 0 and the others report 1.
    const Case cases[] = {
        {0, "int identity", "4", "10", "4", "0", "0", "NULL", "1"},
        {1, "nvarchar", "-9", "20", "40", "NULL", "0", "NULL", "2"},
        {2, "decimal", "3", "10", "12", "2", "1", "(0)", "3"},
        {3, "datetime", "11", "23", "16", "3", "1", "NULL", "4"},
    };
    for (const auto& c : cases) {
        const auto& row = s.rows[c.row];
        // The first three columns are the database name, the owner and the table name, and they
        // are the same on every row.
        EXPECT_EQ(text(row[0]), "shop");
        EXPECT_EQ(text(row[1]), "dbo");
        EXPECT_EQ(text(row[2]), "品目");
        EXPECT_EQ(text(row[5]), c.typeName);
        EXPECT_EQ(text(row[4]), c.dataType) << c.typeName;
        EXPECT_EQ(text(row[6]), c.precision) << c.typeName;
        EXPECT_EQ(text(row[7]), c.length) << c.typeName;
        EXPECT_EQ(text(row[8]), c.scale) << c.typeName;
        EXPECT_EQ(text(row[10]), c.nullable) << c.typeName;
        EXPECT_EQ(text(row[12]), c.def) << c.typeName;
        EXPECT_EQ(text(row[16]), c.position) << c.typeName;
        // Column 17 spells out the same fact as column 10: YES for 1 and NO for 0.
        EXPECT_EQ(text(row[17]), c.nullable == "1" ? "YES" : "NO");
    }
    // positional arguments and a missing table
    const auto byPosition = db_->callProcedure("sp_columns", {{"", Value{std::string("品目")}}}, "dbo");
    EXPECT_EQ(byPosition.sets[0].rows.size(), 4u);
    // A table that does not exist still yields exactly one result set, with no rows, rather than
    // an error.
    const auto none = db_->callProcedure("sp_columns", {{"", Value{std::string("nothing")}}}, "dbo");
    ASSERT_EQ(none.sets.size(), 1u);
    EXPECT_TRUE(none.sets[0].rows.empty());
}

TEST_F(CatalogProcedures, sp_columns_covers_system_tables_and_filters_by_column_pattern) {
    const auto all = db_->callProcedure("sp_columns", {{"@table_name", Value{std::string("sysobjects")}}}, "dbo");
    // System tables are described too; sysobjects has 25 columns in this catalogue.
    EXPECT_EQ(all.sets[0].rows.size(), 25u);
    // @column_name is a LIKE pattern matched without regard to case, so "X%" picks the lower-case
    // column xtype.
    const auto some = db_->callProcedure(
        "sp_columns", {{"@table_name", Value{std::string("sysobjects")}}, {"@column_name", Value{std::string("X%")}}},
        "dbo");
    ASSERT_EQ(some.sets[0].rows.size(), 1u);
    EXPECT_EQ(text(some.sets[0].rows[0][3]), "xtype");
    EXPECT_EQ(text(some.sets[0].rows[0][5]), "char");
    // A @table_qualifier naming a database other than the one queried is refused with 15250.
    EXPECT_EQ(errorNumber([&] {
                  db_->callProcedure("sp_columns",
                                     {{"@table_name", Value{std::string("sysobjects")}},
                                      {"@table_qualifier", Value{std::string("other")}}},
                                     "dbo");
              }),
              15250);
}

TEST_F(CatalogProcedures, logins_keep_only_a_salted_hash_and_check_the_password) {
    // Login names compare without regard to case, but passwords compare exactly.
    EXPECT_TRUE(server_->checkLogin("sa", "Secret#1"));
    EXPECT_TRUE(server_->checkLogin("SA", "Secret#1"));
    EXPECT_FALSE(server_->checkLogin("sa", "secret#1"));
    // @defdb sets the database that defaultDatabase later returns for this login.
    server_->callServerProcedure("sp_addlogin", {{"@loginame", Value{std::string("hanako")}},
                                                 {"@passwd", Value{std::string("Pw-9z")}},
                                                 {"@defdb", Value{std::string("shop")}}});
    EXPECT_TRUE(server_->checkLogin("hanako", "Pw-9z"));
    // A wrong password and an unknown login both fail with false rather than throwing.
    EXPECT_FALSE(server_->checkLogin("hanako", ""));
    EXPECT_FALSE(server_->checkLogin("nobody", ""));
    EXPECT_EQ(server_->defaultDatabase("hanako"), "shop");
    // Adding an existing login again, with the arguments given by position, is refused with 15025.
    EXPECT_EQ(errorNumber([&] {
                  server_->callServerProcedure("sp_addlogin",
                                               {{"", Value{std::string("hanako")}}, {"", Value{std::string("x")}}});
              }),
              15025);
    // The server is closed so that master.sqlite and its -wal file can be read whole. Neither file
    // may contain either password in clear text.
    server_.reset();
    std::ifstream in(folder_.path() / "master.sqlite", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ifstream wal(folder_.path() / "master.sqlite-wal", std::ios::binary);
    const std::string walBytes((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("Pw-9z"), std::string::npos);
    EXPECT_EQ(walBytes.find("Pw-9z"), std::string::npos);
    EXPECT_EQ(bytes.find("Secret#1"), std::string::npos);
    EXPECT_EQ(walBytes.find("Secret#1"), std::string::npos);

    // the password of sa follows the one given at start; none means sa cannot log in
    server_ = openServer(folder_.path(), "Other#2");
    EXPECT_FALSE(server_->checkLogin("sa", "Secret#1"));
    EXPECT_TRUE(server_->checkLogin("sa", "Other#2"));
    // hanako's stored password survives the restart unchanged; only sa's password follows the
    // start-up argument.
    EXPECT_TRUE(server_->checkLogin("hanako", "Pw-9z"));
    server_ = openServer(folder_.path(), "");
    EXPECT_FALSE(server_->checkLogin("sa", ""));
}

TEST_F(CatalogProcedures, sp_helplogins_returns_logins_then_their_database_users) {
    server_->callServerProcedure("sp_addlogin",
                                 {{"@loginame", Value{std::string("taro")}}, {"@passwd", Value{std::string("x1")}}});
    // Makes the login taro a user of shop under the same name.
    db_->callProcedure("sp_grantdbaccess", {{"@loginame", Value{std::string("taro")}}}, "dbo");
    // The server-wide call returns two sets: the logins first, then each login's database users.
    const auto r = server_->callServerProcedure("sp_helplogins", {});
    ASSERT_EQ(r.sets.size(), 2u);
    std::vector<std::string> names;
    for (const auto& c : r.sets[0].columns) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"LoginName", "SID", "DefDBName", "DefLangName", "AUser", "ARemote"}));
    names.clear();
    for (const auto& c : r.sets[1].columns) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"LoginName", "DBName", "UserName", "UserOrAlias"}));
    // Only sa and taro exist as logins, and sa is listed first.
    ASSERT_EQ(r.sets[0].rows.size(), 2u);
    EXPECT_EQ(text(r.sets[0].rows[0][0]), "sa");
    EXPECT_EQ(text(r.sets[0].rows[1][0]), "taro");
    // AUser is padded to five characters and UserOrAlias to eight, in the manner of fixed-width
    // char columns.
    EXPECT_EQ(text(r.sets[0].rows[1][4]), "yes  ");
    bool taroInShop = false;
    // Each taro row overwrites the flag, so if taro had several rows the last one would decide the
    // result.
    for (const auto& row : r.sets[1].rows)
        if (text(row[0]) == "taro") {
            taroInShop = text(row[1]) == "shop" && text(row[2]) == "taro" && text(row[3]) == "User    ";
        }
    EXPECT_TRUE(taroInShop);

    EXPECT_EQ(db_->userOfLogin("taro"), "taro");
    // sa maps to dbo in shop rather than to a user of its own name.
    EXPECT_EQ(db_->userOfLogin("sa"), "dbo");
    // master has no user for taro, because access is granted one database at a time.
    EXPECT_EQ(server_->database("master")->userOfLogin("taro"), std::nullopt);
    EXPECT_EQ(number("SELECT hasdbaccess FROM sysusers WHERE name = 'taro'"), 1);
    // Granted users are numbered from 5 upward.
    EXPECT_GE(number("SELECT uid FROM sysusers WHERE name = 'taro'"), 5);
    // Granting the same login twice is refused with 15023, and granting a login that does not
    // exist is refused with 15007.
    EXPECT_EQ(errorNumber([&] {
                  db_->callProcedure("sp_grantdbaccess", {{"", Value{std::string("taro")}}}, "dbo");
              }),
              15023);
    EXPECT_EQ(errorNumber([&] {
                  db_->callProcedure("sp_grantdbaccess", {{"", Value{std::string("ghost")}}}, "dbo");
              }),
              15007);
}

TEST_F(CatalogProcedures, a_new_database_lists_only_dbo_as_a_user_with_access) {
    // In a fresh database only dbo has access, and public sits at uid 0 as a role.
    EXPECT_EQ(column("SELECT name FROM sysusers WHERE hasdbaccess = 1"), std::vector<std::string>{"dbo"});
    EXPECT_EQ(number("SELECT issqlrole FROM sysusers WHERE uid = 0"), 1);
    EXPECT_EQ(scalar("SELECT name FROM sysusers WHERE uid = 0"), "public");
    // every system table describes itself
    EXPECT_EQ(number("SELECT COUNT(*) FROM syscolumns WHERE id = 14 AND name LIKE 'rkey%' AND name <> 'rkeyid'"
                     " AND name <> 'rkeyindid' AND name <> 'rkeydbid'"),
              16);
    // The row for sysobjects itself carries a status below zero.
    EXPECT_LT(number("SELECT status FROM sysobjects WHERE name = 'sysobjects'"), 0);
}

TEST_F(CatalogProcedures, sp_databases_lists_every_database_and_refuses_unsafe_names) {
    // The names come sorted, and the system databases are listed alongside the user database.
    const auto r = server_->callServerProcedure("sp_databases", {});
    std::vector<std::string> names;
    for (const auto& row : r.sets[0].rows) names.push_back(text(row[0]));
    EXPECT_EQ(names, (std::vector<std::string>{"master", "model", "msdb", "shop", "tempdb"}));
    // The lookup ignores case and returns the very object the fixture holds.
    EXPECT_EQ(server_->database("SHOP"), db_);
    // A name with a path separator or a parent reference yields no database at all.
    EXPECT_EQ(server_->database("../shop"), nullptr);
    EXPECT_EQ(server_->database("a/b"), nullptr);
    // Creating a database whose name already exists is refused with 1801.
    EXPECT_EQ(errorNumber([&] { server_->createDatabase("shop"); }), 1801);
}

TEST_F(CatalogProcedures, sp_rename_renames_objects_columns_and_key_indexes_with_a_caution) {
    createItems();
    // Renaming an object by position returns info 15477 at severity 10, a caution rather than an
    // error.
    const auto r =
        db_->callProcedure("sp_rename", {{"", Value{std::string("品目")}}, {"", Value{std::string("商品")}}}, "dbo");
    ASSERT_EQ(r.infos.size(), 1u);
    EXPECT_EQ(r.infos[0].number, 15477);
    EXPECT_EQ(r.infos[0].severity, 10);
    ASSERT_TRUE(db_->table("", "商品", "dbo"));
    EXPECT_FALSE(db_->table("", "品目", "dbo"));

    // A column is named as table.column with @objtype COLUMN, and the renamed column keeps its
    // place at index 2.
    db_->callProcedure("sp_rename",
                       {{"@objname", Value{std::string("商品.price")}},
                        {"@newname", Value{std::string("単価")}},
                        {"@objtype", Value{std::string("COLUMN")}}},
                       "dbo");
    EXPECT_EQ(db_->table("", "商品", "dbo")->columns[2].def.name, "単価");

    auto primaryKey = [&]() {
        const auto t = db_->table("", "商品", "dbo");
        for (const auto& k : t->constraints)
            if (k.def.kind == ConstraintKind::PrimaryKey) return k;
        return ConstraintInfo{};
    };
    // The primary key was created without a name, so its generated name is read first and then
    // renamed as table.index with the type INDEX.
    const std::string pk = primaryKey().obj.name;
    db_->callProcedure(
        "sp_rename",
        {{"", Value{"商品." + pk}}, {"", Value{std::string("PK_商品")}}, {"", Value{std::string("INDEX")}}}, "dbo");
    EXPECT_EQ(primaryKey().obj.name, "PK_商品");
    // Renaming the key's index leaves the key's single column in place.
    EXPECT_EQ(primaryKey().def.columns.size(), 1u);

    // Renaming a column to the name of another column already in the table is refused with 15335.
    EXPECT_EQ(errorNumber([&] {
                  db_->callProcedure("sp_rename",
                                     {{"", Value{std::string("商品.ID")}},
                                      {"", Value{std::string("at")}},
                                      {"", Value{std::string("COLUMN")}}},
                                     "dbo");
              }),
              15335);
    // Renaming an object that does not exist is refused with 15248.
    EXPECT_EQ(errorNumber([&] {
                  db_->callProcedure("sp_rename", {{"", Value{std::string("nothing")}}, {"", Value{std::string("x")}}},
                                     "dbo");
              }),
              15248);
}

TEST_F(CatalogProcedures, owners_resolve_their_own_objects_before_dbo) {
    createItems();
    // sales is made a login and then a user of shop so that it can own a table.
    server_->callServerProcedure("sp_addlogin", {{"", Value{std::string("sales")}}, {"", Value{std::string("p")}}});
    db_->callProcedure("sp_grantdbaccess", {{"", Value{std::string("sales")}}}, "dbo");
    TableDef own;
    own.owner = "sales";
    own.name = "品目";
    own.columns = {col("x", SqlType::Int)};
    db_->createTable(own);
    // With sales as the third argument the sales table is found, and with dbo the dbo table is
    // found. When the first argument names dbo, the four-column dbo table is returned even though
    // the third argument is sales.
    EXPECT_EQ(db_->table("", "品目", "sales")->obj.owner, "sales");
    EXPECT_EQ(db_->table("", "品目", "dbo")->obj.owner, "dbo");
    EXPECT_EQ(db_->table("dbo", "品目", "sales")->columns.size(), 4u);
    // Both tables with the same name stand side by side in sysobjects.
    EXPECT_EQ(number("SELECT COUNT(*) FROM sysobjects WHERE name = '品目'"), 2);
}

}  // namespace
}  // namespace standin::testing
