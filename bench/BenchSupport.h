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
// the way the tests start it. Needs a QCoreApplication.
class Standin {
public:
    Standin() : process_(StandinOptions{true}) {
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

// The last line every benchmark prints: the program's time over its peer's.
inline void printRatio(double mine, double peer) { std::printf("ratio %.2f\n", peer > 0 ? mine / peer : 0.0); }

}  // namespace bench
