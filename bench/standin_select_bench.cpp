// How fast a 100,000-row SELECT reaches an ODBC client through the stand-in,
// compared with SQLite scanning the same rows directly. Prints the figures.
//
// usage: standin_select_bench [TABLE]   (default: the largest table of demo)
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include "support/StandinProcess.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

struct Odbc {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    ~Odbc() {
        if (connected) SQLDisconnect(dbc);
        if (dbc) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
};

struct Stmt {
    SQLHSTMT h = SQL_NULL_HSTMT;
    explicit Stmt(SQLHDBC dbc) { SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h); }
    ~Stmt() { SQLFreeHandle(SQL_HANDLE_STMT, h); }
};

bool run(Stmt& st, const std::string& sql) {
    const SQLRETURN rc = SQLExecDirect(st.h, (SQLCHAR*)sql.c_str(), SQL_NTS);
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// Fetches every row, reading every column as text; returns the row count.
long drain(Stmt& st) {
    SQLSMALLINT cols = 0;
    SQLNumResultCols(st.h, &cols);
    std::vector<char> buf(65536);
    long rows = 0;
    while (SQL_SUCCEEDED(SQLFetch(st.h))) {
        for (SQLUSMALLINT c = 1; c <= cols; ++c) {
            SQLLEN ind;
            SQLGetData(st.h, c, SQL_C_CHAR, buf.data(), SQLLEN(buf.size()), &ind);
        }
        ++rows;
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    auto t0 = Clock::now();
    StandinProcess standin(StandinOptions{true});
    if (!standin.isRunning()) {
        std::fprintf(stderr, "velvane-standin did not start: %s\n", qPrintable(standin.errorText()));
        return 1;
    }
    std::printf("server start with demo seed: %.2f s\n", secondsSince(t0));
    const std::filesystem::path dir = standin.dataDir().toStdString();

    Odbc odbc;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &odbc.env);
    SQLSetEnvAttr(odbc.env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    SQLAllocHandle(SQL_HANDLE_DBC, odbc.env, &odbc.dbc);
    const std::string conn = standin.connectionString(QStringLiteral("demo")).toStdString();
    if (!SQL_SUCCEEDED(SQLDriverConnect(odbc.dbc, nullptr, (SQLCHAR*)conn.c_str(), SQL_NTS, nullptr, 0, nullptr,
                                        SQL_DRIVER_NOPROMPT))) {
        std::fprintf(stderr, "cannot connect through FreeTDS\n");
        return 1;
    }
    odbc.connected = true;

    // The table: named on the command line, or the largest user table.
    std::string table = argc > 1 ? argv[1] : "";
    long tableId = 0;
    {
        Stmt st(odbc.dbc);
        std::string sql = "SELECT name, id FROM sysobjects WHERE xtype = 'U'";
        if (!table.empty()) sql += " AND name = N'" + table + "'";  // a bench argument, not user input
        if (!run(st, sql)) {
            std::fprintf(stderr, "cannot list tables\n");
            return 1;
        }
        std::vector<std::pair<std::string, long>> tables;
        char name[512];
        SQLLEN ind;
        SQLINTEGER id;
        while (SQL_SUCCEEDED(SQLFetch(st.h))) {
            SQLGetData(st.h, 1, SQL_C_CHAR, name, sizeof name, &ind);
            SQLGetData(st.h, 2, SQL_C_SLONG, &id, 0, &ind);
            tables.emplace_back(name, long(id));
        }
        long best = -1;
        for (const auto& [n, i] : tables) {
            Stmt count(odbc.dbc);
            if (!run(count, "SELECT COUNT(*) FROM [" + n + "]") || !SQL_SUCCEEDED(SQLFetch(count.h))) continue;
            SQLINTEGER rows = 0;
            SQLGetData(count.h, 1, SQL_C_SLONG, &rows, 0, &ind);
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

    t0 = Clock::now();
    long odbcRows;
    {
        Stmt st(odbc.dbc);
        if (!run(st, "SELECT * FROM [" + table + "]")) {
            std::fprintf(stderr, "SELECT failed\n");
            return 1;
        }
        odbcRows = drain(st);
    }
    const double odbcSeconds = secondsSince(t0);

    sqlite3* db = nullptr;
    const std::string file = (dir / "demo.sqlite").string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", file.c_str());
        sqlite3_close(db);
        return 1;
    }
    t0 = Clock::now();
    long sqliteRows = 0;
    sqlite3_stmt* stmt = nullptr;
    const std::string scan = "SELECT * FROM t" + std::to_string(tableId);
    if (sqlite3_prepare_v2(db, scan.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        const int cols = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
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
    if (sqliteSeconds > 0) std::printf("ratio (stand-in / SQLite): %.1f\n", odbcSeconds / sqliteSeconds);
    return 0;
}
