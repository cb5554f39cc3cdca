#include "seed/DemoSeed.h"

#include "catalog/PasswordHash.h"
#include "catalog/SqliteHandle.h"
#include "seed/DemoData.h"
#include "seed/DemoSchema.h"

#include <optional>

namespace standin {

namespace {
constexpr const char* kDemo = "demo";
constexpr const char* kSecondOwner = "sales";

// The second owner's login gets a random password nobody knows: the stand-in
// carries no built-in password.
void addSecondOwner(Server& server, Database& db) {
    try {
        server.callServerProcedure("sp_addlogin", {{"@loginame", Value{std::string(kSecondOwner)}},
                                                   {"@passwd", Value{newSalt() + newSalt()}},
                                                   {"@defdb", Value{std::string(kDemo)}}});
    } catch (const SqlError& e) {
        if (e.msg.number != 15025) throw;  // the login stays from an earlier demo
    }
    db.callProcedure("sp_grantdbaccess", {{"@loginame", Value{std::string(kSecondOwner)}}}, "dbo");
}
}  // namespace

void seedDemoDatabase(Server& server, const SeedSqlRunner& runSql) {
    if (server.database(kDemo)) return;
    Database& db = server.createDatabase(kDemo);
    {
        SqliteSavepoint all(db.handle());
        addSecondOwner(server, db);
        for (const auto& t : demoTables()) db.createTable(t);
        for (const auto& ix : demoIndexes()) db.createIndex("dbo", ix.table, ix.def);
        loadDemoRows(db);
        all.commit();
    }
    // A module the engine cannot create still goes into the catalogue, so the
    // demo is whole; the engine's error is reported afterwards.
    std::optional<SqlError> failure;
    for (const auto& m : demoModules()) {
        if (runSql) {
            try {
                runSql(m.text);
                continue;
            } catch (const SqlError& e) {
                if (!failure) failure = e;
            }
        }
        if (m.kind == "V")
            db.createView(m.owner, m.name, m.text, m.columns);
        else
            db.createModule(m.kind, m.owner, m.name, m.text, m.owner, m.parentTable);
    }
    if (failure) throw *failure;
}

}  // namespace standin
