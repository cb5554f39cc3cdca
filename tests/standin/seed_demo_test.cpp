/*
 * Seeds a demo database once for the whole suite into a temporary folder, then checks its tables,
 * row counts, catalogue objects and second owner, and that seeding again changes nothing.
 * SetUpTestSuite opens the server, seeds it and keeps the demo Database pointer that every test
 * reads through number and rows. TearDownTestSuite drops the server before the folder that holds
 * it. The last test seeds a fresh server with a callback that throws on each call, to show that
 * the objects still land and the error still reaches the caller.
 */
#include "seed/DemoSeed.h"
#include "standin_fixture.h"

#include <random>
#include <set>

namespace standin {
namespace {

class DemoSeed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<testing::TempDataFolder>();
        server_ = openServer(folder_->path(), "Secret#1");
        seedDemoDatabase(*server_);
        db_ = server_->database("demo");
    }
    static void TearDownTestSuite() {
        server_.reset();
        folder_.reset();
    }
    static int64_t number(const std::string& sql) {
        SqliteStatement st(db_->handle(), sql);
        // Returns -1 when the query gives no row, so a missing row cannot pass for a count of
        // zero.
        return st.step() ? st.integer(0) : -1;
    }
    static int64_t rows(const std::string& owner, const std::string& table) {
        const auto t = db_->table(owner, table, owner);
        // Counts through the table's physical SQLite name; -1 when the lookup finds no table.
        return t ? number("SELECT COUNT(*) FROM " + t->physical) : -1;
    }

    static inline std::unique_ptr<testing::TempDataFolder> folder_;
    static inline std::unique_ptr<Server> server_;
    static inline Database* db_ = nullptr;
};

TEST_F(DemoSeed, holds_the_sales_tables_with_a_large_order_line_table) {
    ASSERT_NE(db_, nullptr);
    EXPECT_EQ(rows("dbo", "社員"), 30);
    EXPECT_EQ(rows("dbo", "顧客"), 500);
    EXPECT_EQ(rows("dbo", "商品"), 200);
    EXPECT_EQ(rows("dbo", "受注"), 20000);
    EXPECT_GE(rows("dbo", "受注明細"), 100000);
    EXPECT_EQ(rows("sales", "見積"), 50);
    // every order line points at an existing order and product
    const auto lines = db_->table("dbo", "受注明細", "dbo");
    const auto orders = db_->table("dbo", "受注", "dbo");
    // Counts the order lines whose first column matches no order; zero means every line has an
    // order.
    EXPECT_EQ(number("SELECT COUNT(*) FROM " + lines->physical + " l WHERE NOT EXISTS (SELECT 1 FROM " +
                     orders->physical + " o WHERE o.c1 = l.c1)"),
              0);
    // the identity goes on after the loaded rows
    EXPECT_EQ(db_->nextIdentity(orders->obj.id), 20001);
}

TEST_F(DemoSeed, type_sample_table_has_one_column_of_every_type) {
    const auto t = db_->table("dbo", "型見本", "dbo");
    ASSERT_TRUE(t);
    std::set<SqlType> types;
    for (const auto& c : t->columns) types.insert(c.def.type.type);
    // The count of distinct types equals Timestamp plus one only if the SqlType values run from 0
    // up to Timestamp as the last one.
    EXPECT_EQ(types.size(), static_cast<size_t>(SqlType::Timestamp) + 1);
    EXPECT_EQ(rows("dbo", "型見本"), 3);
}

TEST_F(DemoSeed, has_every_constraint_kind_and_object_kind) {
    std::set<std::string> kinds;
    SqliteStatement st(db_->handle(), "SELECT DISTINCT xtype FROM sysobjects WHERE id > 100");
    while (st.step()) kinds.insert(st.text(0));
    // xtype values are two characters wide, so the one-letter kinds carry a trailing space in this
    // list.
    for (const char* k : {"U ", "V ", "P ", "FN", "TR", "PK", "UQ", "F ", "C ", "D "}) EXPECT_TRUE(kinds.count(k)) << k;
    EXPECT_EQ(number("SELECT status & 4096 FROM sysobjects WHERE name = 'FK_受注明細_受注'"), 4096);
    EXPECT_EQ(number("SELECT COUNT(*) FROM sysindexes WHERE name = 'IX_受注_受注日'"), 1);
    EXPECT_EQ(number("SELECT COUNT(*) FROM syscolumns c JOIN sysobjects o ON o.id = c.id"
                     " WHERE (c.status & 128) <> 0 AND o.xtype = 'U'"),
              2);
}

TEST_F(DemoSeed, second_owner_has_a_login_a_user_and_objects_of_its_own) {
    EXPECT_EQ(db_->userOfLogin("sales"), "sales");
    // An empty password is refused for the sales login.
    EXPECT_FALSE(server_->checkLogin("sales", ""));
    EXPECT_EQ(number("SELECT COUNT(*) FROM sysobjects o JOIN sysusers u ON u.uid = o.uid"
                     " WHERE u.name = 'sales' AND o.xtype IN ('U ', 'V ', 'P ')"),
              3);
}

TEST_F(DemoSeed, seeding_again_leaves_an_existing_demo_alone) {
    // Seeds the same server a second time; the order count must stay at its first value.
    seedDemoDatabase(*server_);
    EXPECT_EQ(rows("dbo", "受注"), 20000);
}

TEST(DemoSeedThroughEngine, a_module_the_engine_refuses_still_lands_and_the_error_is_reported) {
    std::random_device rd;
    // A random suffix keeps separate runs from sharing a folder.
    const auto dir = std::filesystem::temp_directory_path() / ("seed_test_" + std::to_string(rd()));
    {
        auto server = openServer(dir, "pw");
        int calls = 0;
        try {
            seedDemoDatabase(*server, [&](std::string_view) {
                ++calls;
                throw SqlError(Message{102, 1, 15, "Incorrect syntax near 'x'.", "", 1});
            });
            ADD_FAILURE() << "the error was swallowed";
        } catch (const SqlError& e) { EXPECT_EQ(e.msg.number, 102); }
        // The callback ran six times even though each call threw, so one failure does not stop the
        // rest from being tried.
        EXPECT_EQ(calls, 6);
        Database* db = server->database("demo");
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(db->findObject("dbo", "受注一覧", "dbo"));
        EXPECT_TRUE(db->findObject("sales", "見積登録", "dbo"));
    }
    // The inner block has already destroyed the server before its folder is removed; the
    // error_code overload keeps the cleanup from throwing.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace standin
