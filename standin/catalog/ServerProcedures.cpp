// sp_helplogins, sp_databases and sp_addlogin.
#include "catalog/CatalogErrors.h"
#include "catalog/CatalogServer.h"
#include "catalog/LikePattern.h"
#include "catalog/ProcResults.h"
#include "catalog/TsqlCollation.h"

#include <algorithm>

namespace standin {

ProcResult CatalogServer::spHelpLogins(const std::vector<std::pair<std::string, Value>>& args) {
    const ProcArgs a(args, {"@LoginNamePattern"});
    const auto pattern = a.text("@LoginNamePattern");
    struct Login {
        std::string name;
        std::vector<uint8_t> sid;
        std::string defdb, deflang;
    };
    std::vector<Login> logins;
    {
        SqliteStatement st(master(), "SELECT name, sid, defdb, deflang FROM standin_logins ORDER BY name");
        while (st.step()) {
            const std::string name = st.text(0);
            if (pattern && !likeMatch(name, *pattern)) continue;
            logins.push_back({name, st.blob(1), st.text(2), st.text(3)});
        }
    }
    if (pattern && logins.empty())
        throwError(15007, "'" + *pattern + "' is not a valid login or you do not have permission.");

    ProcResultSet first, second;
    first.columns = {resultColumn("LoginName", SqlType::NVarChar, 128, false),
                     resultColumn("SID", SqlType::VarBinary, 85),
                     resultColumn("DefDBName", SqlType::NVarChar, 128),
                     resultColumn("DefLangName", SqlType::NVarChar, 128),
                     resultColumn("AUser", SqlType::Char, 5),
                     resultColumn("ARemote", SqlType::Char, 7)};
    second.columns = {
        resultColumn("LoginName", SqlType::NVarChar, 128, false), resultColumn("DBName", SqlType::NVarChar, 128, false),
        resultColumn("UserName", SqlType::NVarChar, 128, false), resultColumn("UserOrAlias", SqlType::Char, 8)};
    const auto dbNames = databaseNames();
    for (const auto& l : logins) {
        bool hasUser = false;
        for (const auto& dbName : dbNames) {
            Database* db = database(dbName);
            if (!db) continue;
            const bool isSa = l.sid == std::vector<uint8_t>{0x01};
            std::string user;
            if (isSa) {
                user = "dbo";
            } else {
                SqliteStatement st(db->handle(), "SELECT name FROM sysusers WHERE sid = ? AND issqlrole = 0");
                st.bindBlob(1, l.sid);
                if (st.step()) user = st.text(0);
            }
            if (user.empty()) continue;
            hasUser = true;
            if (user == "dbo")
                second.rows.push_back(
                    {textValue(l.name), textValue(db->name()), textValue("db_owner"), charValue("MemberOf", 8)});
            second.rows.push_back({textValue(l.name), textValue(db->name()), textValue(user), charValue("User", 8)});
        }
        first.rows.push_back({textValue(l.name), Value{Bytes{l.sid}}, textValue(l.defdb), textValue(l.deflang),
                              charValue(hasUser ? "yes" : "NO", 5), charValue("NO", 7)});
    }
    ProcResult r;
    r.sets = {std::move(first), std::move(second)};
    return r;
}

ProcResult CatalogServer::spDatabases() {
    ProcResultSet set;
    set.columns = {resultColumn("DATABASE_NAME", SqlType::NVarChar, 128, false),
                   resultColumn("DATABASE_SIZE", SqlType::Int), resultColumn("REMARKS", SqlType::VarChar, 254)};
    for (const auto& name : databaseNames()) {
        std::error_code ec;
        auto size = std::filesystem::file_size(dir_ / (name + ".sqlite"), ec);
        if (ec) size = 0;
        const auto wal = std::filesystem::file_size(dir_ / (name + ".sqlite-wal"), ec);
        if (!ec) size += wal;
        set.rows.push_back({textValue(name), intValue(static_cast<int64_t>(size / 1024)), Value::null()});
    }
    ProcResult r;
    r.sets.push_back(std::move(set));
    return r;
}

ProcResult CatalogServer::spAddLogin(const std::vector<std::pair<std::string, Value>>& args) {
    const ProcArgs a(args, {"@loginame", "@passwd", "@defdb", "@deflanguage", "@sid", "@encryptopt"});
    const auto name = a.text("@loginame");
    if (!name || name->empty())
        throwError(201, "Procedure or function 'sp_addlogin' expects parameter '@loginame', which was not supplied.",
                   16, 4);
    addLogin(*name, a.text("@passwd").value_or(""), a.text("@defdb").value_or("master"));
    return {};
}

}  // namespace standin
