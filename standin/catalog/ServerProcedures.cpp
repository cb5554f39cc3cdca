// sp_helplogins, sp_databases, sp_addlogin and sp_dboption.
#include "catalog/CatalogErrors.h"
#include "catalog/CatalogServer.h"
#include "catalog/LikePattern.h"
#include "catalog/ProcResults.h"
#include "catalog/TsqlCollation.h"

#include <algorithm>

namespace standin {

ProcResult CatalogServer::spHelpLogins(const std::vector<std::pair<std::string, Value>>& args) {
    const ProcArgs a(args, {"@LoginNamePattern"});
    // Logins come from the master database's standin_logins in name order, filtered by the LIKE
    // pattern when one is given. Without a pattern, every login is listed.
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
    // Only a pattern that matches no login raises error 15007. With no pattern and no logins, two
    // empty result sets are returned.
    if (pattern && logins.empty())
        throwError(15007, "'" + *pattern + "' is not a valid login or you do not have permission.");

    // The first set has one row per login. The second has one row per login-and-database mapping.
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
            // Databases that database() cannot open are skipped for every login.
            if (!db) continue;
            // A login whose SID is the single byte 0x01 counts as dbo in every database, without
            // any sysusers lookup.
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
            // A dbo mapping adds a "db_owner"/"MemberOf" row before its "User" row.
            if (user == "dbo")
                second.rows.push_back(
                    {textValue(l.name), textValue(db->name()), textValue("db_owner"), charValue("MemberOf", 8)});
            second.rows.push_back({textValue(l.name), textValue(db->name()), textValue(user), charValue("User", 8)});
        }
        // AUser is "yes" when at least one database maps the login, otherwise "NO". ARemote is
        // always "NO". Both are padded to their char widths.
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
    // The size is the database file plus its "-wal" file, in whole KB. For example, 81920 + 4096
    // bytes gives 84. A missing main file counts as 0, and a missing WAL file adds nothing.
    for (const auto& name : databaseNames()) {
        std::error_code ec;
        const auto file = databaseFile(dir_, name);
        auto size = std::filesystem::file_size(file, ec);
        if (ec) size = 0;
        const auto wal = std::filesystem::file_size(file.string() + "-wal", ec);
        if (!ec) size += wal;
        // REMARKS is always NULL.
        set.rows.push_back({textValue(name), intValue(static_cast<int64_t>(size / 1024)), Value::null()});
    }
    ProcResult r;
    r.sets.push_back(std::move(set));
    return r;
}

ProcResult CatalogServer::spAddLogin(const std::vector<std::pair<std::string, Value>>& args) {
    const ProcArgs a(args, {"@loginame", "@passwd", "@defdb", "@deflanguage", "@sid", "@encryptopt"});
    const auto name = a.text("@loginame");
    // A missing or empty @loginame raises error 201 at severity 16, state 4.
    if (!name || name->empty())
        throwError(201, "Procedure or function 'sp_addlogin' expects parameter '@loginame', which was not supplied.",
                   16, 4);
    // The password defaults to empty text and the default database to "master".
    addLogin(*name, a.text("@passwd").value_or(""), a.text("@defdb").value_or("master"));
    return {};
}

// Accepted and kept nowhere: the stand-in has no options that change how a
// database behaves. The database and the option are checked as the server
// checks them; an option may be written as any unique beginning of its name.
ProcResult CatalogServer::spDbOption(const std::vector<std::pair<std::string, Value>>& args) {
    // These option names are compared only after folding, so the case in this list does not
    // matter.
    static const char* const kOptions[] = {"ANSI null default",
                                           "ANSI nulls",
                                           "ANSI padding",
                                           "ANSI warnings",
                                           "arithabort",
                                           "auto create statistics",
                                           "auto update statistics",
                                           "autoclose",
                                           "autoshrink",
                                           "concat null yields null",
                                           "cursor close on commit",
                                           "db chaining",
                                           "dbo use only",
                                           "default to local cursor",
                                           "merge publish",
                                           "numeric roundabort",
                                           "offline",
                                           "published",
                                           "quoted identifier",
                                           "read only",
                                           "recursive triggers",
                                           "select into/bulkcopy",
                                           "single user",
                                           "subscribed",
                                           "torn page detection",
                                           "trunc. log on chkpt."};
    const ProcArgs a(args, {"@dbname", "@optname", "@optvalue"});
    const auto name = a.text("@dbname");
    // Each missing argument ends the call with an empty result. The database is checked before the
    // option, and the option before the value.
    if (!name) return {};
    if (!database(*name))
        throwError(15010, "The database '" + *name +
                              "' does not exist. Supply a valid database name. To see available databases, use "
                              "sys.databases.");
    const auto option = a.text("@optname");
    if (!option) return {};
    const std::string wanted = foldTsql(*option);
    // An exact match wins at once. Otherwise every option that begins with the given text counts.
    // "auto" matches four options and raises error 15242, while "autoc" matches only "autoclose"
    // and is accepted. An empty text begins every option, so it counts as not unique.
    int matches = 0;
    for (const char* known : kOptions) {
        const std::string k = foldTsql(known);
        if (k == wanted) {
            matches = 1;
            break;
        }
        if (k.compare(0, wanted.size(), wanted) == 0) ++matches;
    }
    if (matches == 0)
        throwError(15011, "Database option '" + *option + "' does not exist. Specify a valid option name.");
    if (matches > 1) throwError(15242, "Database option '" + *option + "' is not unique.");
    const auto value = a.text("@optvalue");
    if (!value) return {};
    const std::string v = foldTsql(*value);
    // The value must fold equal to true, false, on or off. Otherwise error 15241 is raised.
    // Nothing is stored either way.
    if (v != foldTsql("true") && v != foldTsql("false") && v != foldTsql("on") && v != foldTsql("off"))
        throwError(15241, "Usage: sp_dboption [dbname [,optname [,'true' | 'false']]]");
    return {};
}

}  // namespace standin
