#pragma once
// What every benchmark needs: a stand-in with the demo database on a free
// loopback port, a plain ODBC connection to it through FreeTDS, a clock and
// the process's memory. Header-only; each benchmark is one program.
#include <sql.h>
#include <sqlext.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern char** environ;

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

// A stand-in server for the length of a benchmark: a fresh data folder, the
// demo seed, a random sa password. Stopped and removed when it goes.
class Standin {
public:
    Standin() {
        dir_ = std::filesystem::temp_directory_path() / ("velvane-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::mt19937_64 rng(std::random_device{}());
        password_ = "Bench" + std::to_string(rng() % 1000000000) + "!";
        start();
    }
    ~Standin() {
        stop();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Standin(const Standin&) = delete;
    Standin& operator=(const Standin&) = delete;

    bool running() const { return port_ != 0; }
    int port() const { return port_; }
    const std::string& password() const { return password_; }
    const std::filesystem::path& dataDir() const { return dir_; }
    std::string odbcString(const std::string& database = "demo") const {
        return "Driver=FreeTDS;Server=127.0.0.1;Port=" + std::to_string(port_) +
               ";TDS_Version=7.4;ClientCharset=UTF-8;UID=sa;PWD={" + password_ + "};Database=" + database + ";";
    }
    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    void start() {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> envStore;
        for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
        envStore.push_back("VELVANE_STANDIN_PASSWORD=" + password_);
        std::vector<char*> env;
        for (auto& e : envStore) env.push_back(e.data());
        env.push_back(nullptr);
        std::string bin = VELVANE_STANDIN_BIN, listen = "--listen", addr = "127.0.0.1:0", data = "--data",
                    seed = "--seed", demo = "demo", dir = dir_.string();
        char* argv[] = {bin.data(), listen.data(), addr.data(), data.data(),
                        dir.data(), seed.data(),   demo.data(), nullptr};
        const int rc = posix_spawn(&pid_, bin.c_str(), &actions, nullptr, argv, env.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) {
            ::close(out[0]);
            pid_ = -1;
            return;
        }
        FILE* f = ::fdopen(out[0], "r");
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "listening on 127.0.0.1:%d", &port_) == 1) break;
        std::fclose(f);
    }

    std::filesystem::path dir_;
    std::string password_;
    pid_t pid_ = -1;
    int port_ = 0;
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
