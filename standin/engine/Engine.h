#pragma once
// What the wire layer needs from the database engine: logins and sessions.
// Answers stream back through the ReplySink of types/Reply.h.
#include "types/Reply.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

class Session {
public:
    virtual ~Session() = default;
    // A language batch; may hold several statements.
    virtual void executeBatch(std::string_view sql, ReplySink& sink) = 0;
    // sp_executesql and prepared statements: the text refers to the params by name.
    virtual void executeWithParams(std::string_view sql, std::vector<Param> params, ReplySink& sink) = 0;
    // An RPC naming a procedure (sp_columns ...): positional or named params.
    virtual void executeProcedure(std::string_view name, const std::vector<Param>& params, ReplySink& sink) = 0;
    // A bulk-load message: the rows for the table the last INSERT BULK named.
    virtual void executeBulkLoad(const BulkRows& rows, ReplySink& sink) = 0;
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
