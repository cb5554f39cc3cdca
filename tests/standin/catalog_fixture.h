/*
 * Gives each catalogue test its own server over a freshly named temporary folder. SetUp opens the
 * server with the password "Secret#1" and creates a database named "shop", and TearDown closes the
 * server and deletes the folder. The SQL helpers run a statement on that database's handle and
 * read back one value, a whole column or an object's id. col and key build column and constraint
 * definitions in one line, and errorNumber turns a thrown SqlError into its message number so that
 * tests can compare refusals by number.
 */
#pragma once
// A fresh data folder with a server over it, for the catalogue tests.
#include "catalog/Catalog.h"
#include "catalog/SqliteHandle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace standin::testing {

class CatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // The random suffix keeps separate runs, including concurrent ones, from sharing one
        // folder.
        dir_ = std::filesystem::temp_directory_path() / ("catalog_test_" + std::to_string(rd()));
        server_ = openServer(dir_, "Secret#1");
        db_ = &server_->createDatabase("shop");
    }
    void TearDown() override {
        // The server is closed first so its database files are released before the folder is
        // deleted. The error_code overload of remove_all reports a failure instead of throwing
        // during teardown.
        server_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // First column of the first row as text, empty when there is none.
    std::string scalar(const std::string& sql) {
        Statement st(db_->handle(), sql);
        return st.step() ? st.text(0) : std::string();
    }
    int64_t number(const std::string& sql) {
        Statement st(db_->handle(), sql);
        // -1 stands for "no row", so a query whose real answer is -1 cannot be told apart from an
        // empty result.
        return st.step() ? st.integer(0) : -1;
    }
    std::vector<std::string> column(const std::string& sql) {
        Statement st(db_->handle(), sql);
        std::vector<std::string> out;
        while (st.step()) out.push_back(st.text(0));
        return out;
    }
    int32_t idOf(const std::string& name) {
        auto ref = db_->findObject("", name, "dbo");
        // Returns 0 when findObject finds nothing under that name with owner dbo.
        return ref ? ref->id : 0;
    }

    static ColumnDef col(const std::string& name, SqlType type, int32_t length = 0, bool nullable = true) {
        ColumnDef c;
        c.name = name;
        c.type.type = type;
        c.type.length = length;
        c.nullable = nullable;
        return c;
    }
    static ConstraintDef key(ConstraintKind kind, std::vector<std::string> cols, std::string name = "") {
        ConstraintDef c;
        c.kind = kind;
        c.name = std::move(name);
        // Primary keys come out clustered and every other kind comes out nonclustered.
        c.clustered = kind == ConstraintKind::PrimaryKey;
        for (auto& n : cols) c.columns.push_back({n, false});
        return c;
    }

    std::filesystem::path dir_;
    std::unique_ptr<Server> server_;
    // Points into server_, so it is valid only between SetUp and TearDown.
    Database* db_ = nullptr;
};

// The number of the SqlError the statement throws, 0 when none.
template <class F>
int32_t errorNumber(F&& f) {
    try {
        // Only SqlError is caught; any other exception passes through to the test.
        f();
    } catch (const SqlError& e) { return e.msg.number; }
    return 0;
}

}  // namespace standin::testing
