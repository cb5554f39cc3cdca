// System procedures run in a database: dispatch, sp_grantdbaccess, sp_helpindex.
#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogErrors.h"
#include "catalog/CatalogRows.h"
#include "catalog/ProcResults.h"
#include "catalog/TsqlCollation.h"

namespace standin {

ProcResult CatalogDatabase::callProcedure(const std::string& name,
                                          const std::vector<std::pair<std::string, Value>>& args,
                                          const std::string& user) {
    // Only the text after the last dot names the procedure, so "master.dbo.sp_columns" and
    // "sp_columns" reach the same handler. The name is folded before it is compared with the
    // lowercase names below.
    const auto dot = name.rfind('.');
    const std::string bare = foldTsql(dot == std::string::npos ? name : name.substr(dot + 1));
    if (bare == "sp_columns") return spColumns(args, user);
    if (bare == "sp_rename") return spRename(args, user);
    // sp_grantdbaccess is the only handler here that is not given the caller's user name.
    if (bare == "sp_grantdbaccess") return spGrantDbAccess(args);
    if (bare == "sp_helpindex") return spHelpIndex(args, user);
    // Any other name raises error 2812, quoting the name exactly as the caller gave it, qualifiers
    // included.
    throwError(2812, "Could not find stored procedure '" + name + "'.");
}

ProcResult CatalogDatabase::spGrantDbAccess(const std::vector<std::pair<std::string, Value>>& args) {
    const ProcArgs a(args, {"@loginame", "@name_in_db"});
    const auto loginName = a.text("@loginame");
    // The login is looked up through the logins_ callback. With no @loginame, no callback or no
    // record, the login counts as unknown and error 15007 follows.
    const auto rec = loginName && logins_ ? logins_(*loginName) : std::nullopt;
    if (!rec) throwError(15007, "'" + loginName.value_or("") + "' is not a valid login or you do not have permission.");
    // When @name_in_db is absent, the user gets the login's own name.
    const std::string userName = a.text("@name_in_db").value_or(rec->name);
    // Two checks come before any write. The user name must be free (error 15023), and the login's
    // SID must not already map to a non-role user (error 15063).
    if (uidOf(userName))
        throwError(15023, "User, group, or role '" + userName + "' already exists in the current database.");
    SqliteStatement mapped(db_.get(), "SELECT 1 FROM sysusers WHERE sid = ? AND issqlrole = 0");
    mapped.bindBlob(1, rec->sid);
    if (mapped.step()) throwError(15063, "The login already has an account under a different user name.");
    // The new uid is one past the highest uid below 16384, but never below 5. With a highest uid
    // of 7 it is 8; with a highest uid of 3 it is max(5, 4) = 5.
    SqliteStatement next(db_.get(), "SELECT MAX(uid) FROM sysusers WHERE uid < 16384");
    next.step();
    const int64_t uid = std::max<int64_t>(5, next.integer(0) + 1);
    // The insert and touched() both run under the savepoint, and commit is the last step, so the
    // savepoint commits only after both succeed.
    SqliteSavepoint sp(db_.get());
    insertUser(db_.get(), static_cast<int16_t>(uid), userName, rec->sid, nowDatetime());
    touched();
    sp.commit();
    // Success returns no result set and no message.
    return {};
}

ProcResult CatalogDatabase::spHelpIndex(const std::vector<std::pair<std::string, Value>>& args,
                                        const std::string& user) {
    const ProcArgs a(args, {"@objname"});
    const std::string objname = a.text("@objname").value_or("");
    // Only the first dot splits the name: "dbo.t" gives owner "dbo" and table "t". Without a dot
    // the owner is empty, and findObject receives the caller's user.
    const auto dot = objname.find('.');
    const std::string own = dot == std::string::npos ? std::string() : objname.substr(0, dot);
    const std::string bare = dot == std::string::npos ? objname : objname.substr(dot + 1);
    const auto ref = findObject(own, bare, user);
    // Only user tables, views and system tables (types U, V, S) are accepted. Anything else, or no
    // match, raises error 15009 at severity 16.
    if (!ref || (ref->type != "U" && ref->type != "V" && ref->type != "S"))
        throwError(
            15009,
            "The object '" + objname + "' does not exist in database '" + name_ + "' or is invalid for this operation.",
            16);
    ProcResult r;
    ProcResultSet set;
    set.columns = {resultColumn("index_name", SqlType::NVarChar, 128, false),
                   resultColumn("index_description", SqlType::VarChar, 210),
                   resultColumn("index_keys", SqlType::NVarChar, 2078)};
    const auto t = tableById(ref->id);
    // indid 0 and 255 are excluded, so each row read is an index row, in name order.
    SqliteStatement idx(db_.get(),
                        "SELECT indid, name, status FROM sysindexes WHERE id = ? AND indid > 0 AND indid < 255"
                        " ORDER BY name");
    idx.bind(1, int64_t(ref->id));
    while (idx.step()) {
        const int64_t status = idx.integer(2);
        // The status bits build the description: 16 means clustered, 2 adds unique, and 2048 adds
        // primary key or else 4096 adds unique key. For example, status 2066 (2048+16+2) gives
        // "clustered, unique, primary key located on PRIMARY".
        std::string desc = (status & 16) ? "clustered" : "nonclustered";
        if (status & 2) desc += ", unique";
        if (status & 2048)
            desc += ", primary key";
        else if (status & 4096)
            desc += ", unique key";
        desc += " located on PRIMARY";
        // Key columns are listed in keyno order. A column with a row in standin_desc for this
        // index gets "(-)", giving for example "a, b(-)".
        SqliteStatement keys(
            db_.get(),
            "SELECT c.name, EXISTS (SELECT 1 FROM standin_desc s WHERE s.id = k.id AND s.indid = k.indid"
            " AND s.colid = k.colid) FROM sysindexkeys k JOIN syscolumns c ON c.id = k.id AND"
            " c.colid = k.colid WHERE k.id = ? AND k.indid = ? ORDER BY k.keyno");
        keys.bind(1, int64_t(ref->id)).bind(2, idx.integer(0));
        std::string list;
        while (keys.step()) list += (list.empty() ? "" : ", ") + keys.text(0) + (keys.integer(1) ? "(-)" : "");
        set.rows.push_back({textValue(idx.text(1)), textValue(desc), textValue(list)});
    }
    // A table without indexes returns only informational message 15472 at severity 10, with no
    // result set.
    if (set.rows.empty()) {
        r.infos.push_back(serverMessage(
            15472, "The object '" + objname + "' does not have any indexes, or you do not have permission.", 10));
        return r;
    }
    r.sets.push_back(std::move(set));
    return r;
}

}  // namespace standin
