// The databases of the data folder: master lists them with their dbid and
// creation date (sysdatabases answers from that list), and each lives in a
// SQLite file named after it.
#include "catalog/CatalogErrors.h"
#include "catalog/CatalogRows.h"
#include "catalog/CatalogServer.h"
#include "catalog/TsqlCollation.h"

#include <algorithm>

namespace standin {

namespace {
// Each database is the file <name>.sqlite in the data folder. On start, openDatabaseList only
// considers files with this extension.
constexpr const char* kExtension = ".sqlite";
// SQLite keeps "-journal", "-wal" and "-shm" beside a file; the longest must fit a file name.
constexpr size_t kLongestSuffix = 15;  // ".sqlite-journal"
// Together with kLongestSuffix, this limits a database name to 255 - 15 = 240 bytes of UTF-8.
constexpr size_t kFileNameMax = 255;

// The system databases keep the ids SQL Server gives them; others take the lowest free one from 5.
constexpr int16_t kFirstUserDbid = 5;
// Returns 0 for any name that is not a system database; freeDbid and dropDatabase both read 0 as
// "user database". It compares folded names, so any spelling that folds to master's key gets dbid
// 1.
int16_t systemDbid(const std::string& name) {
    const std::string n = foldTsql(name);
    if (n == foldTsql("master")) return 1;
    if (n == foldTsql("tempdb")) return 2;
    if (n == foldTsql("model")) return 3;
    if (n == foldTsql("msdb")) return 4;
    return 0;
}

// Walks the used dbids from 5 upward in order, raising the candidate each time it is taken, and
// returns the first gap. For example, with 5, 6 and 8 used, the candidate goes 5→6→7; then 8 is
// not 7, so the result is 7. A system name gets its fixed id without any query.
int16_t freeDbid(sqlite3* master, const std::string& name) {
    if (const int16_t fixed = systemDbid(name)) return fixed;
    int16_t dbid = kFirstUserDbid;
    SqliteStatement used(master, "SELECT dbid FROM standin_databases WHERE dbid >= ? ORDER BY dbid");
    used.bind(1, int64_t(kFirstUserDbid));
    while (used.step())
        if (used.integer(0) == dbid) ++dbid;
    return dbid;
}

// dbid is the primary key and name is UNIQUE, so the insert fails if the name is already listed.
void listDatabase(sqlite3* master, const std::string& name) {
    SqliteStatement(master, "INSERT INTO standin_databases (dbid, name, crdate) VALUES (?, ?, ?)")
        .bind(1, int64_t(freeDbid(master, name)))
        .bind(2, name)
        .bind(3, nowDatetime())
        .run();
}

// SQL Server makes the data file from the name too, and refuses a name no file can carry this way.
[[noreturn]] void refuseFileName(const std::string& name, bool tooLong) {
    // tooLong only chooses which OS error text goes into the message. Error 5133 is the primary
    // message and 1802 follows it.
    const std::string os = tooLong ? "206(The filename or extension is too long.)"
                                   : "123(The filename, directory name, or volume label syntax is incorrect.)";
    throw SqlError(serverMessage(5133,
                                 "Directory lookup for the file \"C:\\Program Files\\Microsoft SQL "
                                 "Server\\MSSQL10_50.MSSQLSERVER\\MSSQL\\DATA\\" +
                                     name + ".mdf\" failed with the operating system error " + os + "."),
                   {serverMessage(1802,
                                  "CREATE DATABASE failed. Some file names listed could not be created. Check related "
                                  "errors.")});
}
}  // namespace

bool isValidDatabaseName(const std::string& name) {
    if (name.empty() || name.size() + kLongestSuffix > kFileNameMax || name[0] == '.' || name[0] == ' ') return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|')
            return false;
    return true;
}

std::filesystem::path databaseFile(const std::filesystem::path& dir, const std::string& name) {
    // Does not check the name itself; every caller runs isValidDatabaseName first.
    return dir / (name + kExtension);
}

std::unique_ptr<CatalogDatabase> CatalogServer::openFile(const std::string& name) {
    // Each database gets a callback into this server's login table. The lambda captures this, so a
    // CatalogDatabase must not outlive the server that owns it through open_.
    return std::make_unique<CatalogDatabase>(databaseFile(dir_, name), name,
                                             [this](const std::string& l) { return login(l); });
}

void CatalogServer::openDatabaseList() {
    // Master has to be in open_ before anything else, because master() and every later step here
    // read it from there.
    open_[foldTsql("master")] = openFile("master");
    execSql(master(),
            "CREATE TABLE IF NOT EXISTS standin_databases (dbid INTEGER PRIMARY KEY,"
            " name TEXT COLLATE TSQL NOT NULL UNIQUE, crdate TEXT)");
    // A file removed while the server was down leaves the list; a file put
    // there (an older data folder, a copied one) joins it.
    std::vector<std::string> gone;
    // The names are collected first, and the deletes run only after the reading statement has
    // finished, so the table is never changed while it is being stepped through.
    for (SqliteStatement listed(master(), "SELECT name FROM standin_databases"); listed.step();)
        if (!std::filesystem::exists(databaseFile(dir_, listed.text(0)))) gone.push_back(listed.text(0));
    for (const auto& name : gone)
        SqliteStatement(master(), "DELETE FROM standin_databases WHERE name = ?").bind(1, name).run();
    std::vector<std::string> found;
    std::error_code ec;
    // With the error_code form, a folder that cannot be opened yields no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec))
        if (entry.path().extension() == kExtension && isValidDatabaseName(entry.path().stem().string()))
            found.push_back(entry.path().stem().string());
    // Sorting fixes the order in which newly found files take free dbids. For example, files b and
    // a with 5 free give a=5 and b=6.
    std::sort(found.begin(), found.end());
    for (const auto& name : found) {
        // listedName compares under the TSQL collation, so a file whose name only differs by
        // collation from a listed one is not listed a second time.
        if (!listedName(name)) listDatabase(master(), name);
    }
    // On a fresh folder this creates the three other system databases, and they get their fixed
    // dbids 2–4 through freeDbid.
    for (const char* name : {"tempdb", "model", "msdb"})
        if (!database(name)) createDatabase(name);
}

std::optional<std::string> CatalogServer::listedName(const std::string& name) {
    SqliteStatement st(master(), "SELECT name FROM standin_databases WHERE name = ?");
    st.bind(1, name);
    if (!st.step()) return std::nullopt;
    return st.text(0);
}

Database* CatalogServer::database(const std::string& name) {
    // Invalid names report "no database" without any lookup, so they never reach the file system.
    if (!isValidDatabaseName(name)) return nullptr;
    const std::string key = foldTsql(name);
    // open_ caches each database by its folded name until dropDatabase erases it.
    if (auto it = open_.find(key); it != open_.end()) return it->second.get();
    const auto listed = listedName(name);
    if (!listed) return nullptr;
    // The file is opened with the spelling master lists, not the caller's, so its path matches the
    // listed name.
    return (open_[key] = openFile(*listed)).get();
}

Database& CatalogServer::createDatabase(const std::string& name) {
    // An invalid name reports 5133 with 1802, choosing "too long" only when the length is what
    // fails.
    if (!isValidDatabaseName(name)) refuseFileName(name, name.size() + kLongestSuffix > kFileNameMax);
    if (database(name)) throwError(1801, "Database '" + name + "' already exists. Choose a different database name.");
    const auto file = databaseFile(dir_, name);
    // A file that master does not list blocks the create instead of being adopted or overwritten;
    // this can only happen if the file appeared after the server started.
    if (std::filesystem::exists(file))
        throw SqlError(serverMessage(5170, "Cannot create file '" + file.string() + "' because it already exists. " +
                                               "Change the file path or the file name, and retry the operation."),
                       {serverMessage(1802,
                                      "CREATE DATABASE failed. Some file names listed could not be created. Check "
                                      "related errors.")});
    // The file is opened before the database is listed, so if opening throws, master's list stays
    // unchanged.
    auto db = openFile(name);
    listDatabase(master(), name);
    return *(open_[foldTsql(name)] = std::move(db));
}

void CatalogServer::dropDatabase(const std::string& name) {
    // Invalid names skip the query and report 3701 just as an unknown name does.
    const auto listed = isValidDatabaseName(name) ? listedName(name) : std::nullopt;
    if (!listed)
        throwError(3701,
                   "Cannot drop the database '" + name + "', because it does not exist or you do not have permission.",
                   11);
    // Any name with a fixed system dbid (1–4) cannot be dropped.
    if (systemDbid(*listed) != 0)
        throwError(3708, "Cannot drop the database '" + *listed + "' because it is a system database.");
    const std::string key = foldTsql(*listed);
    // uses_ holds weak pointers to the handles that useDatabase gives out. While any caller still
    // holds one, the drop is refused with 3702.
    if (auto use = uses_.find(key); use != uses_.end() && !use->second.expired())
        throwError(3702, "Cannot drop database \"" + name + "\" because it is currently in use.");
    // The open CatalogDatabase is destroyed before its row is deleted and its files are removed.
    open_.erase(key);
    SqliteStatement(master(), "DELETE FROM standin_databases WHERE name = ?").bind(1, *listed).run();
    const auto file = databaseFile(dir_, *listed);
    std::error_code ec;
    // Removes the main file and the SQLite sidecar files. Failures go to ec and are ignored, so
    // missing sidecars do not matter.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file.string() + suffix, ec);
}

DatabaseUse CatalogServer::useDatabase(const std::string& name) {
    auto& slot = uses_[foldTsql(name)];
    // Every caller gets the same shared handle while any of them holds it. The handle's lifetime
    // is what marks the database as in use for dropDatabase.
    if (auto held = slot.lock()) return held;
    // A new handle replaces an expired one in the same slot. The map entry itself is never
    // removed.
    auto fresh = std::make_shared<const std::string>(name);
    slot = fresh;
    return fresh;
}

std::vector<std::string> CatalogServer::databaseNames() {
    std::vector<std::string> names;
    for (const auto& entry : databases()) names.push_back(entry.name);
    // Sorted by compareTsql, unlike databases(), which orders by dbid.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return compareTsql(a, b) < 0; });
    return names;
}

std::vector<DatabaseEntry> CatalogServer::databases() {
    std::vector<DatabaseEntry> all;
    for (SqliteStatement st(master(), "SELECT name, dbid, crdate FROM standin_databases ORDER BY dbid"); st.step();)
        all.push_back({st.text(0), static_cast<int16_t>(st.integer(1)), st.text(2)});
    return all;
}

}  // namespace standin
