#include "standin_fixture.h"

#include <sqlite3.h>

namespace standin::testing {
namespace {

class CatalogDdl : public CatalogTest {
protected:
    // 得意先 (code PK, name UNIQUE, rank CHECK, created DEFAULT), 明細 with FK cascade.
    void createPair() {
        // code is not nullable and name is nvarchar of 40 characters. The check and the default
        // are each tied to one column.
        TableDef parent;
        parent.owner = "dbo";
        parent.name = "得意先";
        parent.columns = {col("code", SqlType::Int, 0, false), col("name", SqlType::NVarChar, 40),
                          col("rank", SqlType::TinyInt), col("created", SqlType::DateTime)};
        parent.columns[3].defaultText = "(getdate())";
        auto check = key(ConstraintKind::Check, {});
        check.checkText = "([rank] <= 5)";
        check.onColumn = "rank";
        // The order here sets the creation order, and so the ids, of the constraint objects:
        // primary key, then unique, then check.
        parent.constraints = {key(ConstraintKind::PrimaryKey, {"code"}), key(ConstraintKind::Unique, {"name"}), check};
        db_->createTable(parent);

        TableDef child;
        child.owner = "dbo";
        child.name = "明細";
        ColumnDef id = col("id", SqlType::Int, 0, false);
        id.identity = true;
        // Seed 100 and step 10 give first values of 100 and 110, as the identity test checks.
        id.identitySeed = 100;
        id.identityIncrement = 10;
        child.columns = {id, col("code", SqlType::Int), col("memo", SqlType::Text)};
        auto fk = key(ConstraintKind::ForeignKey, {"code"});
        fk.refTable = "得意先";
        fk.cascadeDelete = true;
        child.constraints = {fk};
        db_->createTable(child);
    }
};

TEST_F(CatalogDdl, create_table_writes_sysobjects_rows_with_types_parents_and_generated_names) {
    createPair();
    const int32_t parent = idOf("得意先");
    // User object ids here are above one million.
    ASSERT_GT(parent, 1000000);
    // xtype and type hold two-character codes, padded with a space when the code is one letter.
    EXPECT_EQ(scalar("SELECT xtype FROM sysobjects WHERE id = " + std::to_string(parent)), "U ");
    EXPECT_EQ(scalar("SELECT type FROM sysobjects WHERE id = " + std::to_string(parent)), "U ");

    SqliteStatement st(db_->handle(),
                       "SELECT name, xtype, type, parent_obj, status FROM sysobjects WHERE parent_obj = ?"
                       " ORDER BY id");
    st.bind(1, int64_t(parent));
    std::vector<std::string> kinds;
    while (st.step()) {
        // Generated names end in the object's own id as eight uppercase hex digits; for id 1000005
        // that is 000F4245.
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08X",
                      static_cast<unsigned>(number("SELECT id FROM sysobjects WHERE name = '" + st.text(0) + "'")));
        const std::string xtype = st.text(1);
        kinds.push_back(xtype);
        // Both key kinds carry type K while xtype tells primary from unique. Check and default
        // names also include the column.
        if (xtype == "PK") {
            EXPECT_EQ(st.text(0), std::string("PK__得意先__") + hex);
            EXPECT_EQ(st.text(2), "K ");
        } else if (xtype == "UQ") {
            EXPECT_EQ(st.text(0), std::string("UQ__得意先__") + hex);
            EXPECT_EQ(st.text(2), "K ");
        } else if (xtype == "C ") {
            EXPECT_EQ(st.text(0), std::string("CK__得意先__rank__") + hex);
        } else if (xtype == "D ") {
            EXPECT_EQ(st.text(0), std::string("DF__得意先__created__") + hex);
        }
    }
    // Sorted so the check does not depend on creation order.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{"C ", "D ", "PK", "UQ"}));

    // The foreign key belongs to the child table, not to the parent it references, and carries
    // status bit 4096.
    const int32_t fk = static_cast<int32_t>(number("SELECT id FROM sysobjects WHERE xtype = 'F'"));
    EXPECT_EQ(number("SELECT status & 4096 FROM sysobjects WHERE id = " + std::to_string(fk)), 4096);
    EXPECT_EQ(number("SELECT parent_obj FROM sysobjects WHERE id = " + std::to_string(fk)), idOf("明細"));
}

TEST_F(CatalogDdl, keys_get_index_rows_with_status_bits_and_ordered_key_columns) {
    createPair();
    const std::string parent = std::to_string(idOf("得意先"));
    // clustered primary key replaces the heap row: indid 1, unique + clustered + primary key
    EXPECT_EQ(number("SELECT status FROM sysindexes WHERE indid = 1 AND id = " + parent), 2 | 16 | 2048);
    EXPECT_EQ(number("SELECT COUNT(*) FROM sysindexes WHERE indid = 0 AND id = " + parent), 0);
    // The unique key gets indid 2 with the unique bit and 4096, and it is named after its
    // constraint object.
    EXPECT_EQ(number("SELECT status FROM sysindexes WHERE indid = 2 AND id = " + parent), 2 | 4096);
    EXPECT_EQ(scalar("SELECT name FROM sysindexes WHERE indid = 2 AND id = " + parent),
              scalar("SELECT name FROM sysobjects WHERE xtype = 'UQ'"));
    // Its single key column is colid 2, name.
    EXPECT_EQ(number("SELECT colid FROM sysindexkeys WHERE indid = 2 AND id = " + parent), 2);

    // objects get increasing ids in creation order, so ORDER BY id lists them as written
    EXPECT_LT(number("SELECT id FROM sysobjects WHERE xtype = 'PK'"),
              number("SELECT id FROM sysobjects WHERE xtype = 'UQ'"));
    EXPECT_LT(number("SELECT id FROM sysobjects WHERE xtype = 'UQ'"),
              number("SELECT id FROM sysobjects WHERE xtype = 'C'"));

    const std::string child = std::to_string(idOf("明細"));
    // A table with no clustered index keeps a heap row at indid 0, named after the table.
    EXPECT_EQ(scalar("SELECT name FROM sysindexes WHERE indid = 0 AND id = " + child), "明細");
    // text columns get no indid 255 row, as the 2008 R2 compatibility view shows it
    EXPECT_EQ(number("SELECT COUNT(*) FROM sysindexes WHERE id = " + child), 1);
}

TEST_F(CatalogDdl, foreign_key_fills_sysreferences_and_sysforeignkeys_with_unused_slots_zero) {
    createPair();
    // There is one key pair, so keycnt is 1 and the unused slots such as fkey2 and rkey16 hold 0.
    // rkeyindid 1 points at the parent's clustered primary key index.
    SqliteStatement st(db_->handle(),
                       "SELECT fkeyid, rkeyid, keycnt, fkey1, rkey1, fkey2, rkey16, rkeyindid FROM sysreferences");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.integer(0), idOf("明細"));
    EXPECT_EQ(st.integer(1), idOf("得意先"));
    EXPECT_EQ(st.integer(2), 1);
    EXPECT_EQ(st.integer(3), 2);  // 明細.code
    EXPECT_EQ(st.integer(4), 1);  // 得意先.code
    EXPECT_EQ(st.integer(5), 0);
    EXPECT_EQ(st.integer(6), 0);
    EXPECT_EQ(st.integer(7), 1);
    EXPECT_EQ(number("SELECT keyno FROM sysforeignkeys"), 1);
}

TEST_F(CatalogDdl, columns_carry_storage_length_null_and_identity_bits_and_default_ids) {
    createPair();
    const std::string parent = std::to_string(idOf("得意先"));
    SqliteStatement st(db_->handle(),
                       "SELECT name, xtype, length, status, isnullable, cdefault, colid FROM syscolumns"
                       " WHERE id = " +
                           parent + " ORDER BY colid");
    // Status bit 0x08 is clear for the non-null code and set for the nullable name.
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), "code");
    EXPECT_EQ(st.integer(1), 56);
    EXPECT_EQ(st.integer(3) & 0x08, 0);
    ASSERT_TRUE(st.step());
    // 231 is the nvarchar type code, and 80 is its length in bytes: two bytes for each of the 40
    // characters.
    EXPECT_EQ(st.integer(1), 231);
    EXPECT_EQ(st.integer(2), 80);
    EXPECT_EQ(st.integer(3) & 0x08, 0x08);
    EXPECT_EQ(st.integer(4), 1);
    // Skips rank to reach created, whose cdefault holds the id of the default object.
    st.step();
    st.step();
    EXPECT_EQ(st.integer(5), number("SELECT id FROM sysobjects WHERE xtype = 'D'"));
    EXPECT_EQ(scalar("SELECT text FROM syscomments WHERE id = " + std::to_string(st.integer(5))), "(getdate())");

    const auto child = db_->table("", "明細", "dbo");
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->columns[0].def.identity);
    EXPECT_EQ(child->columns[0].def.identitySeed, 100);
    // Status bit 128 marks the identity column.
    EXPECT_EQ(number("SELECT status & 128 FROM syscolumns WHERE colid = 1 AND id = " + std::to_string(child->obj.id)),
              128);
    EXPECT_EQ(db_->nextIdentity(child->obj.id), 100);
    EXPECT_EQ(db_->nextIdentity(child->obj.id), 110);
    // Noting a value above the current one moves the counter on, so the next value is 500 plus the
    // step of 10.
    db_->noteIdentityValue(child->obj.id, 500);
    EXPECT_EQ(db_->nextIdentity(child->obj.id), 510);
}

TEST_F(CatalogDdl, table_lookup_reads_back_constraints_as_written) {
    createPair();
    const auto child = db_->table("", "明細", "dbo");
    ASSERT_TRUE(child);
    // Tables are stored as t plus the object id, and columns as c plus their colid. A system table
    // keeps its own name and is found whatever the case of the lookup.
    EXPECT_EQ(child->physical, "t" + std::to_string(child->obj.id));
    EXPECT_EQ(child->columns[1].physical, "c2");
    ASSERT_EQ(child->constraints.size(), 1u);
    const auto& fk = child->constraints[0].def;
    EXPECT_EQ(fk.kind, ConstraintKind::ForeignKey);
    EXPECT_EQ(fk.refTable, "得意先");
    EXPECT_EQ(fk.refColumns, std::vector<std::string>{"code"});
    EXPECT_TRUE(fk.cascadeDelete);

    const auto sys = db_->table("", "SYSOBJECTS", "dbo");
    ASSERT_TRUE(sys);
    EXPECT_EQ(sys->obj.type, "S");
    EXPECT_EQ(sys->physical, "sysobjects");
    EXPECT_EQ(sys->columns[0].physical, "name");
}

TEST_F(CatalogDdl, refuses_faults_with_sql_server_numbers) {
    createPair();
    TableDef again;
    again.owner = "dbo";
    again.name = "得意先";
    again.columns = {col("x", SqlType::Int)};
    // Each refusal below throws with its SQL Server number. The cases are re-creating a table,
    // dropping a missing table, dropping or truncating a referenced table, a second primary key,
    // missing constraints or columns, a column a default depends on, and a duplicate index name.
    EXPECT_EQ(errorNumber([&] { db_->createTable(again); }), 2714);
    EXPECT_EQ(errorNumber([&] { db_->dropTable("dbo", "nothing"); }), 3701);
    EXPECT_EQ(errorNumber([&] { db_->dropTable("dbo", "得意先"); }), 3726);
    EXPECT_EQ(errorNumber([&] { db_->truncate("dbo", "得意先"); }), 4712);
    EXPECT_EQ(errorNumber([&] { db_->addConstraint("dbo", "得意先", key(ConstraintKind::PrimaryKey, {"rank"})); }),
              1779);
    EXPECT_EQ(errorNumber([&] { db_->dropConstraint("dbo", "得意先", "nope"); }), 3728);
    EXPECT_EQ(errorNumber([&] { db_->dropColumn("dbo", "得意先", "created"); }), 5074);
    EXPECT_EQ(errorNumber([&] { db_->dropColumn("dbo", "得意先", "nope"); }), 4924);
    IndexDef ix;
    ix.name = "ix_rank";
    ix.columns = {{"rank", false}};
    db_->createIndex("dbo", "得意先", ix);
    EXPECT_EQ(errorNumber([&] { db_->createIndex("dbo", "得意先", ix); }), 1913);
    EXPECT_EQ(errorNumber([&] { db_->dropIndex("dbo", "得意先", "nope"); }), 3701);

    // A primary key on a nullable column, a unique key on a text column, and a foreign key to a
    // table that does not exist are refused too.
    EXPECT_EQ(errorNumber([&] { db_->addConstraint("dbo", "明細", key(ConstraintKind::PrimaryKey, {"code"})); }), 8111);
    EXPECT_EQ(errorNumber([&] { db_->addConstraint("dbo", "明細", key(ConstraintKind::Unique, {"memo"})); }), 1919);
    auto missingTarget = key(ConstraintKind::ForeignKey, {"code"});
    missingTarget.refTable = "どこにもない";
    EXPECT_EQ(errorNumber([&] { db_->addConstraint("dbo", "明細", missingTarget); }), 1767);

    auto badFk = key(ConstraintKind::ForeignKey, {"memo"});
    badFk.refTable = "得意先";
    badFk.refColumns = {"rank"};
    // A foreign key naming a column that is no key of the referenced table raises a main error
    // with one follow-up message attached in more.
    try {
        db_->addConstraint("dbo", "明細", badFk);
        FAIL();
    } catch (const SqlError& e) {
        EXPECT_EQ(e.msg.number, 1776);
        ASSERT_EQ(e.more.size(), 1u);
        EXPECT_EQ(e.more[0].number, 1750);
    }
}

TEST_F(CatalogDdl, drop_removes_every_catalogue_row_and_the_physical_table) {
    createPair();
    const auto child = db_->table("", "明細", "dbo");
    db_->dropTable("dbo", "明細");
    const std::string id = std::to_string(child->obj.id);
    // Every catalogue row tied to the child must be gone, whether it is linked by id, by
    // foreign-key id or as a parent.
    for (const char* sql :
         {"SELECT COUNT(*) FROM sysobjects WHERE id = ", "SELECT COUNT(*) FROM syscolumns WHERE id = ",
          "SELECT COUNT(*) FROM sysindexes WHERE id = ", "SELECT COUNT(*) FROM sysreferences WHERE fkeyid = ",
          "SELECT COUNT(*) FROM sysforeignkeys WHERE fkeyid = ", "SELECT COUNT(*) FROM sysobjects WHERE parent_obj = "})
        EXPECT_EQ(number(sql + id), 0) << sql;
    // The physical SQLite table is dropped too.
    EXPECT_EQ(number("SELECT COUNT(*) FROM sqlite_master WHERE name = 't" + id + "'"), 0);
    // no longer referenced: the parent can go now
    db_->dropTable("dbo", "得意先");
    EXPECT_FALSE(db_->table("", "得意先", "dbo"));
}

TEST_F(CatalogDdl, alter_adds_and_drops_columns_and_constraints) {
    createPair();
    ColumnDef flag = col("flag", SqlType::Bit, 0, false);
    flag.defaultText = "(1)";
    // A row is inserted first, so adding the non-null column shows the default filling rows that
    // already exist.
    execSql(db_->handle(), "INSERT INTO t" + std::to_string(idOf("得意先")) + " (c1, c2) VALUES (1, 'a')");
    db_->addColumn("dbo", "得意先", flag);
    const auto t = db_->table("", "得意先", "dbo");
    ASSERT_EQ(t->columns.size(), 5u);
    EXPECT_EQ(t->columns[4].colid, 5);
    EXPECT_EQ(number("SELECT c5 FROM t" + std::to_string(t->obj.id)), 1);

    // A non-null column without a default cannot be added once the table has rows.
    EXPECT_EQ(errorNumber([&] { db_->addColumn("dbo", "得意先", col("must", SqlType::Int, 0, false)); }), 4901);

    const std::string df = t->columns[4].def.defaultName;
    // Dropping the default clears the column's cdefault to 0, and after that the column itself can
    // be dropped.
    db_->dropConstraint("dbo", "得意先", df);
    EXPECT_EQ(number("SELECT cdefault FROM syscolumns WHERE colid = 5 AND id = " + std::to_string(t->obj.id)), 0);
    db_->dropColumn("dbo", "得意先", "flag");
    EXPECT_EQ(db_->table("", "得意先", "dbo")->columns.size(), 4u);
}

TEST_F(CatalogDdl, unique_keys_reject_case_insensitive_duplicates_and_map_back_to_their_constraint) {
    createPair();
    const auto t = db_->table("", "得意先", "dbo");
    // TOKYO with trailing spaces collides with Tokyo because comparison ignores case and trailing
    // spaces. The SQLite error is then mapped back to the UQ constraint and the dbo-qualified
    // table.
    execSql(db_->handle(), "INSERT INTO " + t->physical + " (c1, c2) VALUES (1, 'Tokyo')");
    try {
        execSql(db_->handle(), "INSERT INTO " + t->physical + " (c1, c2) VALUES (2, 'TOKYO  ')");
        FAIL();
    } catch (const SqliteFailure& e) {
        const auto v = db_->uniqueViolation(e.what());
        ASSERT_TRUE(v);
        EXPECT_TRUE(v->constraint);
        EXPECT_EQ(v->kind, "UNIQUE KEY");
        EXPECT_EQ(v->object, "dbo.得意先");
        EXPECT_EQ(v->name.substr(0, 4), "UQ__");
    }
    try {
        // A repeated code hits the primary key instead.
        execSql(db_->handle(), "INSERT INTO " + t->physical + " (c1, c2) VALUES (1, 'Osaka')");
        FAIL();
    } catch (const SqliteFailure& e) {
        const auto v = db_->uniqueViolation(e.what());
        ASSERT_TRUE(v);
        EXPECT_EQ(v->kind, "PRIMARY KEY");
    }
    // one NULL is allowed in a unique key, a second is a duplicate
    execSql(db_->handle(), "INSERT INTO " + t->physical + " (c1, c2) VALUES (3, NULL)");
    EXPECT_THROW(execSql(db_->handle(), "INSERT INTO " + t->physical + " (c1, c2) VALUES (4, NULL)"), SqliteFailure);
}

TEST_F(CatalogDdl, views_and_modules_keep_their_text_in_4000_character_chunks) {
    // 5000 filler characters push the text past one 4000-character chunk, so it spans two
    // syscomments rows with colid 1 and 2.
    const std::string text = "CREATE VIEW v AS SELECT 1 AS a /*" + std::string(5000, 'x') + "*/";
    db_->createView("dbo", "v", text, {col("a", SqlType::Int, 0, false)});
    const std::string id = std::to_string(idOf("v"));
    EXPECT_EQ(column("SELECT colid FROM syscomments WHERE id = " + id + " ORDER BY colid"),
              (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(number("SELECT length(text) FROM syscomments WHERE colid = 1 AND id = " + id), 4000);
    // Reading back joins the chunks into the full text.
    EXPECT_EQ(db_->table("", "v", "dbo")->viewText, text);

    createPair();
    // A trigger's parent_obj is the table it is defined on.
    db_->createModule("TR", "dbo", "tr_log", "CREATE TRIGGER tr_log ON 明細 FOR INSERT AS RETURN", "", "明細");
    EXPECT_EQ(number("SELECT parent_obj FROM sysobjects WHERE name = 'tr_log'"), idOf("明細"));
    // Dropping with the wrong module kind finds nothing to drop.
    EXPECT_EQ(errorNumber([&] { db_->dropModule("P", "dbo", "tr_log"); }), 3701);
    db_->dropModule("TR", "dbo", "tr_log");
    EXPECT_EQ(idOf("tr_log"), 0);
}

TEST_F(CatalogDdl, sysconstraints_tells_column_level_from_table_level_constraints) {
    createPair();
    // Column-level constraints carry 16 and table-level ones carry 32: the check on rank has 4
    // with 16 and colid 3, the primary key 1 with 32, and the default 5 with 16.
    EXPECT_EQ(number("SELECT k.status FROM sysconstraints k JOIN sysobjects o ON o.id = k.constid WHERE o.xtype = 'C'"),
              4 | 16);
    EXPECT_EQ(number("SELECT k.colid FROM sysconstraints k JOIN sysobjects o ON o.id = k.constid WHERE o.xtype = 'C'"),
              3);
    EXPECT_EQ(
        number("SELECT k.status FROM sysconstraints k JOIN sysobjects o ON o.id = k.constid WHERE o.xtype = 'PK'"),
        1 | 32);
    EXPECT_EQ(number("SELECT k.status FROM sysconstraints k JOIN sysobjects o ON o.id = k.constid WHERE o.xtype = 'D'"),
              5 | 16);
    ConstraintDef tableCheck = key(ConstraintKind::Check, {});
    tableCheck.checkText = "([code] > [rank])";
    db_->addConstraint("dbo", "得意先", tableCheck);
    const auto name = scalar("SELECT name FROM sysobjects WHERE xtype = 'C' ORDER BY id DESC");
    // The generated name ends in eight hex digits; without them only the table part is left, with
    // no column.
    EXPECT_EQ(name.substr(0, name.size() - 8), "CK__得意先__");
    // a column named only in a table-level check cannot go either
    db_->addColumn("dbo", "得意先", col("extra", SqlType::Int));
    ConstraintDef extraCheck = key(ConstraintKind::Check, {});
    // The check names the column in a different case, and the drop, in yet another case, still
    // finds the dependency.
    extraCheck.checkText = "([Extra] > 0)";
    db_->addConstraint("dbo", "得意先", extraCheck);
    try {
        db_->dropColumn("dbo", "得意先", "EXTRA");
        ADD_FAILURE();
    } catch (const SqlError& e) {
        EXPECT_EQ(e.msg.number, 5074);
        ASSERT_EQ(e.more.size(), 1u);
        EXPECT_EQ(e.more[0].text,
                  "ALTER TABLE DROP COLUMN extra failed because one or more objects access this column.");
    }
    // A table-level check keeps colid 0 in sysconstraints.
    EXPECT_EQ(number("SELECT k.colid FROM sysconstraints k JOIN sysobjects o ON o.id = k.constid WHERE o.name = '" +
                     name + "'"),
              0);
}

TEST_F(CatalogDdl, clustered_index_takes_indid_1_and_gives_the_heap_row_back_when_dropped) {
    createPair();
    const std::string child = std::to_string(idOf("明細"));
    IndexDef ix;
    ix.name = "ix_code";
    ix.clustered = true;
    ix.columns = {{"code", true}};
    db_->createIndex("dbo", "明細", ix);
    // A clustered index takes indid 1 with status 16 and the heap row disappears.
    EXPECT_EQ(scalar("SELECT name FROM sysindexes WHERE indid = 1 AND id = " + child), "ix_code");
    EXPECT_EQ(number("SELECT status FROM sysindexes WHERE indid = 1 AND id = " + child), 16);
    EXPECT_EQ(number("SELECT COUNT(*) FROM sysindexes WHERE indid = 0 AND id = " + child), 0);
    ix.name = "ix_other";
    // A second clustered index is refused.
    EXPECT_EQ(errorNumber([&] { db_->createIndex("dbo", "明細", ix); }), 1902);
    const auto help = db_->callProcedure("sp_helpindex", {{"", Value{std::string("明細")}}}, "dbo");
    ASSERT_EQ(help.sets.size(), 1u);
    ASSERT_EQ(help.sets[0].rows.size(), 1u);
    EXPECT_EQ(std::get<std::string>(help.sets[0].rows[0][0].v), "ix_code");
    EXPECT_EQ(std::get<std::string>(help.sets[0].rows[0][1].v), "clustered located on PRIMARY");
    // sp_helpindex marks the descending key column with (-).
    EXPECT_EQ(std::get<std::string>(help.sets[0].rows[0][2].v), "code(-)");
    // a primary key added now settles for nonclustered; a clustered UNIQUE is refused
    db_->addConstraint("dbo", "明細", key(ConstraintKind::PrimaryKey, {"id"}));
    // Nonclustered, the primary key index has only the unique and primary key bits, without 16.
    EXPECT_EQ(number("SELECT status FROM sysindexes WHERE indid = 2 AND id = " + child), 2 | 2048);
    auto clusteredUnique = key(ConstraintKind::Unique, {"code"});
    clusteredUnique.clustered = true;
    EXPECT_EQ(errorNumber([&] { db_->addConstraint("dbo", "明細", clusteredUnique); }), 1902);
    // The index name matches regardless of case.
    db_->dropIndex("dbo", "明細", "IX_CODE");
    EXPECT_EQ(scalar("SELECT name FROM sysindexes WHERE indid = 0 AND id = " + child), "明細");
    // The primary key index remains, so sp_helpindex still lists one row.
    EXPECT_EQ(db_->callProcedure("sp_helpindex", {{"", Value{std::string("明細")}}}, "dbo").sets[0].rows.size(), 1u);
    db_->dropConstraint("dbo", "明細",
                        scalar("SELECT name FROM sysobjects WHERE xtype = 'PK' AND parent_obj = " + child));
    // With no index left, the result carries one informational message.
    EXPECT_EQ(db_->callProcedure("sp_helpindex", {{"", Value{std::string("明細")}}}, "dbo").infos.size(), 1u);
}

TEST_F(CatalogDdl, dropping_a_key_constraint_removes_its_index_unless_a_foreign_key_needs_it) {
    createPair();
    const std::string parent = std::to_string(idOf("得意先"));
    const std::string pk = scalar("SELECT name FROM sysobjects WHERE xtype = 'PK'");
    const std::string uq = scalar("SELECT name FROM sysobjects WHERE xtype = 'UQ'");
    // The child's foreign key references the primary key, so the key cannot be dropped yet.
    EXPECT_EQ(errorNumber([&] { db_->dropConstraint("dbo", "得意先", pk); }), 3725);
    db_->dropConstraint("dbo", "得意先", uq);
    EXPECT_EQ(number("SELECT COUNT(*) FROM sysindexes WHERE indid = 2 AND id = " + parent), 0);
    // One SQLite index remains on the physical table, the primary key's, which the drops below
    // remove.
    EXPECT_EQ(number("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 't" + parent + "'"), 1);
    db_->dropTable("dbo", "明細");
    db_->dropConstraint("dbo", "得意先", pk);
    // With the child gone, dropping the primary key gives the heap row back under the table's
    // name.
    EXPECT_EQ(scalar("SELECT name FROM sysindexes WHERE indid = 0 AND id = " + parent), "得意先");
    EXPECT_EQ(number("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 't" + parent + "'"), 0);
}

TEST_F(CatalogDdl, truncate_empties_the_table_and_restarts_its_identity) {
    createPair();
    const auto t = db_->table("", "明細", "dbo");
    // The raw insert goes straight to the physical table, so the identity value is noted
    // separately.
    execSql(db_->handle(), "INSERT INTO " + t->physical + " (c1) VALUES (100)");
    db_->noteIdentityValue(t->obj.id, 100);
    db_->truncate("dbo", "明細");
    EXPECT_EQ(number("SELECT COUNT(*) FROM " + t->physical), 0);
    // After truncation the counter starts again at the seed.
    EXPECT_EQ(db_->nextIdentity(t->obj.id), 100);
}

TEST_F(CatalogDdl, a_rolled_back_create_is_forgotten_by_table_lookups) {
    TableDef t;
    t.owner = "dbo";
    t.name = "一時";
    t.columns = {col("a", SqlType::Int)};
    {
        // Leaving the block ends the savepoint without keeping it, and the create is undone.
        SqliteSavepoint outer(db_->handle());
        db_->createTable(t);
        ASSERT_TRUE(db_->table("", "一時", "dbo"));
    }
    // Lookups must not return the table from memory once the create has been rolled back.
    EXPECT_FALSE(db_->table("", "一時", "dbo"));
    EXPECT_EQ(idOf("一時"), 0);
    // The same name can then be created again.
    db_->createTable(t);
    EXPECT_TRUE(db_->table("", "一時", "dbo"));
}

}  // namespace
}  // namespace standin::testing
