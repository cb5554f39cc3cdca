/*
 * Opens the data folder, keeps the logins in a table inside master's SQLite file, and sends the
 * server-wide stored procedures to their handlers. The constructor must call openDatabaseList
 * before anything uses master(), because master() reads the open_ entry that this call creates.
 * After that it creates the login table and writes sa's row with a new salt. Login lookups,
 * password checks and addLogin all query that table through master(). callServerProcedure picks a
 * private sp handler by the procedure's bare, folded name.
 */
#include "catalog/CatalogServer.h"

#include "catalog/CatalogErrors.h"
#include "catalog/CatalogRows.h"
#include "catalog/PasswordHash.h"
#include "catalog/TsqlCollation.h"

namespace standin {

CatalogServer::CatalogServer(std::filesystem::path dataDir, const std::string& saPassword) : dir_(std::move(dataDir)) {
    std::filesystem::create_directories(dir_);
    // openDatabaseList opens master and puts it in open_. Before this call, master() would throw
    // from map::at, so the login table can only be created afterwards.
    openDatabaseList();
    // The name column uses the TSQL collation, so each `name = ?` lookup below compares names
    // under that collation and not byte for byte.
    execSql(master(),
            "CREATE TABLE IF NOT EXISTS standin_logins (name TEXT COLLATE TSQL PRIMARY KEY, sid BLOB,"
            " salt TEXT, hash TEXT, defdb TEXT, deflang TEXT, createdate TEXT)");
    // sa's password comes from the caller at every start; without one sa cannot log in.
    SqliteStatement sa(master(),
                       "INSERT INTO standin_logins (name, sid, salt, hash, defdb, deflang, createdate)"
                       " VALUES ('sa', X'01', ?, ?, 'master', 'us_english', ?)"
                       " ON CONFLICT(name) DO UPDATE SET salt = excluded.salt, hash = excluded.hash");
    // On a conflict only salt and hash are replaced. sa keeps its sid, default database and
    // creation date from the first start, but gets a new salt at every start.
    const std::string salt = newSalt();
    sa.bind(1, salt);
    // An empty password stores a NULL hash, and checkLogin rejects any row whose hash is NULL.
    if (saPassword.empty())
        sa.bindNull(2);
    else
        sa.bind(2, passwordHash(salt, saPassword));
    sa.bind(3, nowDatetime()).run();
}

sqlite3* CatalogServer::master() { return open_.at(foldTsql("master"))->handle(); }

std::optional<LoginRecord> CatalogServer::login(const std::string& name) {
    SqliteStatement st(master(), "SELECT name, sid, defdb FROM standin_logins WHERE name = ?");
    st.bind(1, name);
    // An unknown name returns nullopt, and callers treat that as "no such login".
    if (!st.step()) return std::nullopt;
    return LoginRecord{st.text(0), st.blob(1), st.text(2)};
}

bool CatalogServer::checkLogin(const std::string& login, const std::string& password) {
    SqliteStatement st(master(), "SELECT salt, hash FROM standin_logins WHERE name = ?");
    st.bind(1, login);
    // Both an unknown login and a NULL hash fail here, before passwordMatches is called.
    if (!st.step() || st.isNull(1)) return false;
    return passwordMatches(st.text(0), st.text(1), password);
}

std::string CatalogServer::defaultDatabase(const std::string& login) {
    const auto rec = this->login(login);
    // Falls back to master when the login does not exist or its stored default database is empty.
    return rec && !rec->defaultDatabase.empty() ? rec->defaultDatabase : std::string("master");
}

void CatalogServer::addLogin(const std::string& name, const std::string& password, const std::string& defdb) {
    // The duplicate-name check runs first, so error 15025 wins over a bad default database.
    if (login(name)) throwError(15025, "The server principal '" + name + "' already exists.");
    if (!database(defdb))
        throwError(15010, "The database '" + defdb +
                              "' does not exist. Supply a valid database name. To see available databases, use "
                              "sys.databases.");
    const std::string salt = newSalt();
    SqliteStatement st(master(),
                       "INSERT INTO standin_logins (name, sid, salt, hash, defdb, deflang, createdate)"
                       " VALUES (?, ?, ?, ?, ?, 'us_english', ?)");
    st.bind(1, name).bindBlob(2, newSid()).bind(3, salt).bind(4, passwordHash(salt, password));
    // Stores the name the Database object reports, not defdb as the caller typed it.
    st.bind(5, database(defdb)->name()).bind(6, nowDatetime()).run();
}

namespace {
// Keeps only the text after the last dot and folds it. For example, "master.dbo.sp_addlogin"
// becomes the folded "sp_addlogin".
std::string bareProcedureName(const std::string& name) {
    const auto dot = name.rfind('.');
    return foldTsql(dot == std::string::npos ? name : name.substr(dot + 1));
}
}  // namespace

bool CatalogServer::isServerProcedure(const std::string& name) {
    const std::string n = bareProcedureName(name);
    // This must name the same four procedures that callServerProcedure dispatches; any name
    // accepted here but not handled there would end in error 2812.
    return n == "sp_helplogins" || n == "sp_databases" || n == "sp_addlogin" || n == "sp_dboption";
}

ProcResult CatalogServer::callServerProcedure(const std::string& name,
                                              const std::vector<std::pair<std::string, Value>>& args) {
    const std::string n = bareProcedureName(name);
    if (n == "sp_helplogins") return spHelpLogins(args);
    if (n == "sp_databases") return spDatabases();
    if (n == "sp_addlogin") return spAddLogin(args);
    if (n == "sp_dboption") return spDbOption(args);
    // Any other name reports error 2812 and echoes the name as the caller gave it, qualifiers
    // included.
    throwError(2812, "Could not find stored procedure '" + name + "'.");
}

std::unique_ptr<Server> openServer(const std::filesystem::path& dataDir, const std::string& saPassword) {
    return std::make_unique<CatalogServer>(dataDir, saPassword);
}

}  // namespace standin
