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
    void dropDatabase(const std::string& name) override;
    DatabaseUse useDatabase(const std::string& name) override;
    std::vector<std::string> databaseNames() override;
    std::vector<DatabaseEntry> databases() override;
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
    ProcResult spDbOption(const std::vector<std::pair<std::string, Value>>& args);
    sqlite3* master();
    // master's list of databases, made and matched to the files on start.
    void openDatabaseList();
    // The name as master lists it; nullopt when it lists none such.
    std::optional<std::string> listedName(const std::string& name);
    std::unique_ptr<CatalogDatabase> openFile(const std::string& name);

    std::filesystem::path dir_;
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<CatalogDatabase>> open_;  // by folded name
    std::map<std::string, std::weak_ptr<const void>> uses_;         // by folded name
};

// A database name that can safely become a file name in the data folder.
bool isValidDatabaseName(const std::string& name);
// The file of a database in the data folder.
std::filesystem::path databaseFile(const std::filesystem::path& dir, const std::string& name);

}  // namespace standin
