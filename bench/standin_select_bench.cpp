// How fast a 100,000-row SELECT reaches an ODBC client through the stand-in,
// compared with SQLite scanning the same rows directly. Prints the figures.
//
// usage: standin_select_bench [TABLE]   (default: the largest table of demo)
#include "BenchSupport.h"

#include <sqlite3.h>

#include <QCoreApplication>

namespace {

using bench::Clock;
using bench::secondsSince;

// Fetches every row, reading every column as text; returns the row count.
long drain(bench::Stmt& st) {
    // The column count is read once; each fetched row then reads columns 1 to cols as text into
    // one 64 KiB buffer, so the cost of converting every cell is counted while nothing is kept.
    SQLSMALLINT cols = 0;
    SQLNumResultCols(st.get(), &cols);
    std::vector<char> buf(65536);
    long rows = 0;
    // The loop stops at the first fetch that does not succeed, which includes the end of the data.
    while (SQL_SUCCEEDED(SQLFetch(st.get()))) {
        for (SQLUSMALLINT c = 1; c <= cols; ++c) {
            SQLLEN ind;
            SQLGetData(st.get(), c, SQL_C_CHAR, buf.data(), SQLLEN(buf.size()), &ind);
        }
        ++rows;
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    auto t0 = Clock::now();
    bench::Standin standin;
    if (!standin.running()) {
        std::fprintf(stderr, "velvane-standin did not start\n");
        return 1;
    }
    std::printf("server start with demo seed: %.2f s\n", secondsSince(t0));

    bench::Odbc odbc(standin.odbcString());
    if (!odbc.connected()) {
        std::fprintf(stderr, "cannot connect through FreeTDS\n");
        return 1;
    }
    // The table: named on the command line, or the largest user table.
    std::string table = argc > 1 ? argv[1] : "";
    // This is the sysobjects id of the chosen table; the SQLite scan below reads the table named t
    // followed by this id.
    long tableId = 0;
    {
        bench::Stmt st(odbc);
        std::string sql = "SELECT name, id FROM sysobjects WHERE xtype = 'U'";
        if (!table.empty()) sql += " AND name = N'" + table + "'";  // a bench argument, not user input
        if (!st.run(sql)) {
            std::fprintf(stderr, "cannot list tables\n");
            return 1;
        }
        std::vector<std::pair<std::string, long>> tables;
        char name[512];
        SQLLEN ind;
        SQLINTEGER id;
        while (SQL_SUCCEEDED(SQLFetch(st.get()))) {
            SQLGetData(st.get(), 1, SQL_C_CHAR, name, sizeof name, &ind);
            SQLGetData(st.get(), 2, SQL_C_SLONG, &id, 0, &ind);
            tables.emplace_back(name, long(id));
        }
        // best starts at -1, so even a table with zero rows wins over having none; with a name on
        // the command line, only tables of that name are listed.
        long best = -1;
        for (const auto& [n, i] : tables) {
            bench::Stmt count(odbc);
            // A table whose count fails is skipped, not fatal; if every count fails, best stays -1
            // and the run stops below.
            if (!count.run("SELECT COUNT(*) FROM [" + n + "]") || !SQL_SUCCEEDED(SQLFetch(count.get()))) continue;
            SQLINTEGER rows = 0;
            SQLGetData(count.get(), 1, SQL_C_SLONG, &rows, 0, &ind);
            // The comparison is strict, so on equal counts the table listed first keeps its place.
            if (rows > best) {
                best = rows;
                table = n;
                tableId = i;
            }
        }
        if (best < 0) {
            std::fprintf(stderr, "no table to read\n");
            return 1;
        }
    }

    // The ODBC figure covers running the SELECT and draining every row; the statement is freed
    // inside the block, before the clock is read.
    t0 = Clock::now();
    long odbcRows;
    {
        bench::Stmt st(odbc);
        if (!st.run("SELECT * FROM [" + table + "]")) {
            std::fprintf(stderr, "SELECT failed\n");
            return 1;
        }
        odbcRows = drain(st);
    }
    const double odbcSeconds = secondsSince(t0);

    sqlite3* db = nullptr;
    const std::string file = (standin.dataDir() / "demo.sqlite").string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", file.c_str());
        // sqlite3_open_v2 can hand back a handle even when it fails, which is why it is closed on
        // this path too.
        sqlite3_close(db);
        return 1;
    }
    t0 = Clock::now();
    long sqliteRows = 0;
    sqlite3_stmt* stmt = nullptr;
    // For a table with id 42 the scan is SELECT * FROM t42.
    const std::string scan = "SELECT * FROM t" + std::to_string(tableId);
    // If prepare fails, sqliteRows stays 0 and the figures are still printed, with exit code 0.
    if (sqlite3_prepare_v2(db, scan.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        const int cols = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // Each cell is converted to text, as the ODBC side reads every cell as text.
            for (int c = 0; c < cols; ++c) sqlite3_column_text(stmt, c);
            ++sqliteRows;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    const double sqliteSeconds = secondsSince(t0);

    std::printf("table %s\n", table.c_str());
    std::printf("ODBC client via stand-in: %ld rows in %.3f s (%.0f rows/s)\n", odbcRows, odbcSeconds,
                odbcRows / odbcSeconds);
    std::printf("SQLite direct scan:       %ld rows in %.3f s (%.0f rows/s)\n", sqliteRows, sqliteSeconds,
                sqliteRows / sqliteSeconds);
    // The ODBC time goes first and the SQLite time second.
    bench::printRatio(odbcSeconds, sqliteSeconds);
    return 0;
}
