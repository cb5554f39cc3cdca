#pragma once
// The data folder: one SQLite file per database, logins kept in master.
#include "catalog/CatalogDatabase.h"

#include <map>
#include <memory>
#include <mutex>

namespace standin {

class CatalogServer : public Server {
public:
    CatalogServer(std::filesystem::path dataDir, const std::string& saPassword);

    std::mutex& lock() override { return mutex_; }
    Database* database(const std::string& name) override;
    Database& createDatabase(const std::string& name) override;
    std::vector<std::string> databaseNames() override;
    bool checkLogin(const std::string& login, const std::string& password) override;
    std::string defaultDatabase(const std::string& login) override;
    ProcResult callServerProcedure(const std::string& name,
                                   const std::vector<std::pair<std::string, Value>>& args) override;
    bool isServerProcedure(const std::string& name) override;

    std::optional<LoginRecord> login(const std::string& name);
    void addLogin(const std::string& name, const std::string& password, const std::string& defdb);

private:
    ProcResult spHelpLogins(const std::vector<std::pair<std::string, Value>>& args);
    ProcResult spDatabases();
    ProcResult spAddLogin(const std::vector<std::pair<std::string, Value>>& args);
    sqlite3* master();

    std::filesystem::path dir_;
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<CatalogDatabase>> open_;  // by folded name
};

// A database name that can safely become a file name in the data folder.
bool isValidDatabaseName(const std::string& name);

}  // namespace standin
