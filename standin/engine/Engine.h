#pragma once
// What the wire layer needs from the database engine: logins, sessions, and a
// sink through which one request's answer streams back in order.
#include "engine/Types.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

struct ResultColumn {
    std::string name;
    ColumnType type;
    bool nullable = true;
    bool identity = false;
    bool computed = false;  // an expression, not a table column
};

class ReplySink {
public:
    virtual ~ReplySink() = default;
    virtual void columns(const std::vector<ResultColumn>& cols) = 0;
    // false: the client cancelled or went away; stop producing rows.
    virtual bool row(const std::vector<Value>& values) = 0;
    virtual void info(const Message& msg) = 0;
    virtual void error(const Message& msg) = 0;
    // One per statement, in order. countValid says whether rowCount means
    // anything (SELECT, INSERT, UPDATE, DELETE); error marks a failed statement.
    virtual void done(bool countValid, uint64_t rowCount, bool error) = 0;
    virtual void databaseChanged(const std::string& from, const std::string& to) = 0;
    virtual void returnStatus(int32_t status) = 0;
    // Asked now and then while a statement runs: true stops it (the client
    // cancelled or went away).
    virtual bool stopRequested() { return false; }
};

struct Param {
    std::string name;  // with the leading "@"
    ColumnType type;
    Value value;
    bool output = false;
};

class Session {
public:
    virtual ~Session() = default;
    // A language batch; may hold several statements.
    virtual void executeBatch(std::string_view sql, ReplySink& sink) = 0;
    // sp_executesql and prepared statements: the text refers to the params by name.
    virtual void executeWithParams(std::string_view sql, const std::vector<Param>& params, ReplySink& sink) = 0;
    // An RPC naming a procedure (sp_columns ...): positional or named params.
    virtual void executeProcedure(std::string_view name, const std::vector<Param>& params, ReplySink& sink) = 0;
    virtual std::string database() const = 0;
    virtual std::string login() const = 0;
};

struct EngineOptions {
    std::filesystem::path dataDir;
    int compatLevel = 80;    // 80 accepts =* and *=; 100 refuses them with 4147
    std::string saPassword;  // from VELVANE_STANDIN_PASSWORD
};

class Engine {
public:
    virtual ~Engine() = default;
    // nullptr and failure filled (18456, 4060...) when the login is refused.
    virtual std::unique_ptr<Session> login(const std::string& user, const std::string& password,
                                           const std::string& database, Message& failure) = 0;
    // Creates the demo database when it does not exist yet.
    virtual void seedDemo() = 0;
};

// Opens (creating when needed) the data folder with its master database.
std::unique_ptr<Engine> openEngine(const EngineOptions& options, std::string& error);

}  // namespace standin
