#pragma once
// What every benchmark needs: a stand-in with the demo database, a plain ODBC
// connection to it through FreeTDS, a clock and the process's memory.
#include <sql.h>
#include <sqlext.h>

#include "support/StandinProcess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Resident and peak resident memory of this process, in MB.
inline double memoryMb(const char* key = "VmRSS:") {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::string(key).size()) / 1024.0;
    return 0;
}
inline double peakMemoryMb() { return memoryMb("VmHWM:"); }

// A stand-in with the demo database for the length of a benchmark, started
// the way the tests start it, its replies delayed by latencyMs as a network
// link would. Needs a QCoreApplication.
class Standin {
public:
    explicit Standin(int latencyMs = 0) : process_(options(latencyMs)) {
        if (!process_.isRunning()) std::fprintf(stderr, "%s\n", qPrintable(process_.errorText()));
    }
    bool running() const { return process_.isRunning(); }
    std::filesystem::path dataDir() const { return process_.dataDir().toStdString(); }
    // For peers that take a port and a password rather than an ODBC string.
    int port() const { return process_.port(); }
    std::string password() const { return process_.password().toStdString(); }
    std::string odbcString(const std::string& database = "demo") const {
        return process_.connectionString(QString::fromStdString(database)).toStdString();
    }

private:
    static StandinOptions options(int latencyMs) {
        StandinOptions o;
        o.seedDemo = true;
        o.latencyMs = latencyMs;
        return o;
    }
    StandinProcess process_;
};

// One plain ODBC connection, for the peers the program is measured against.
class Odbc {
public:
    explicit Odbc(const std::string& connect) {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
        connected_ = SQL_SUCCEEDED(SQLDriverConnect(dbc_, nullptr, (SQLCHAR*)connect.c_str(), SQL_NTS, nullptr, 0,
                                                    nullptr, SQL_DRIVER_NOPROMPT));
    }
    ~Odbc() {
        if (connected_) SQLDisconnect(dbc_);
        if (dbc_) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
    }
    Odbc(const Odbc&) = delete;
    Odbc& operator=(const Odbc&) = delete;
    bool connected() const { return connected_; }
    SQLHDBC dbc() const { return dbc_; }

private:
    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    bool connected_ = false;
};

class Stmt {
public:
    explicit Stmt(const Odbc& odbc) { SQLAllocHandle(SQL_HANDLE_STMT, odbc.dbc(), &h_); }
    ~Stmt() { SQLFreeHandle(SQL_HANDLE_STMT, h_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    SQLHSTMT get() const { return h_; }
    bool run(const std::string& sql) {
        const SQLRETURN rc = SQLExecDirect(h_, (SQLCHAR*)sql.c_str(), SQL_NTS);
        return SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
    }

private:
    SQLHSTMT h_ = SQL_NULL_HSTMT;
};

// dbo.百万行: ten copies of 受注明細, 1,000,000 rows. False when it could not be filled.
inline bool fillMillionRows(const Standin& server) {
    Odbc odbc(server.odbcString());
    Stmt create(odbc);
    create.run(
        "CREATE TABLE dbo.百万行 (受注番号 int NOT NULL, 行番号 smallint NOT NULL, 商品コード varchar(10) NOT "
        "NULL, 数量 int NOT NULL, 単価 decimal(10,2) NOT NULL, 値引率 real NOT NULL)");
    for (int i = 0; i < 10; ++i) {
        Stmt copy(odbc);
        if (!copy.run("INSERT INTO dbo.百万行 SELECT * FROM dbo.受注明細")) return false;
    }
    return true;
}

// The start every million-row benchmark makes: false (and why, printed) when
// the stand-in did not start or the table could not be filled.
inline bool readyWithMillionRows(const Standin& server) {
    if (!server.running()) {
        std::puts("stand-in did not start");
        return false;
    }
    if (!fillMillionRows(server)) {
        std::puts("could not fill the table");
        return false;
    }
    return true;
}

// FreeTDS's own bsqldb writing every row of dbo.百万行 as comma-separated text
// to outFile; prints what it did and returns its time in seconds.
inline double runBsqldbPeer(const Standin& server, const std::string& outFile) {
    const std::string command = "printf 'SELECT * FROM dbo.百万行\\ngo\\n' | TDSPORT=" + std::to_string(server.port()) +
                                " TDSVER=7.4 bsqldb -S 127.0.0.1 -U sa -P '" + server.password() +
                                "' -D demo -t , -q > '" + outFile + "' 2>/dev/null";
    const auto t0 = Clock::now();
    const int rc = std::system(command.c_str());
    const double seconds = secondsSince(t0);
    std::ifstream written(outFile, std::ios::binary | std::ios::ate);
    std::printf("bsqldb: exit %d, %.2f s, %.1f MB file\n", rc, seconds, double(written.tellg()) / 1048576.0);
    return seconds;
}

// The last line every benchmark prints: the program's time over its peer's.
inline void printRatio(double mine, double peer) { std::printf("ratio %.2f\n", peer > 0 ? mine / peer : 0.0); }

}  // namespace bench
