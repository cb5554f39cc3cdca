// sp_rename for objects, columns ('T.C', 'COLUMN') and indexes ('T.I', 'INDEX').
#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogErrors.h"
#include "catalog/TsqlCollation.h"

namespace standin {

namespace {
// "owner.table.column" with optional [brackets] around each part.
std::vector<std::string> splitName(const std::string& s) {
    // Parsing starts with one empty part, so an empty name yields one empty part. A dot outside
    // brackets starts a new part: "[a.b].c" gives "a.b" and "c".
    std::vector<std::string> parts(1);
    bool bracket = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (bracket) {
            // Inside brackets, "]]" is a literal ] and a single ] closes the bracket.
            if (c == ']' && i + 1 < s.size() && s[i + 1] == ']') {
                parts.back() += ']';
                ++i;
            } else if (c == ']') {
                bracket = false;
            } else {
                parts.back() += c;
            }
        } else if (c == '[') {
            bracket = true;
        } else if (c == '.') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// Raises error 15248 at severity 11, quoting @objtype exactly as given.
[[noreturn]] void ambiguous(const std::string& type) {
    throwError(15248, "Either the parameter @objname is ambiguous or the claimed @objtype (" + type + ") is wrong.",
               11);
}

[[noreturn]] void inUse(const std::string& name, const std::string& kind) {
    throwError(15335,
               "Error: The new name '" + name + "' is already in use as a " + kind +
                   " name and would cause a duplicate that is not permitted.",
               11);
}
}  // namespace

ProcResult CatalogDatabase::spRename(const std::vector<std::pair<std::string, Value>>& args, const std::string& user) {
    const ProcArgs a(args, {"@objname", "@newname", "@objtype"});
    const auto objname = a.text("@objname");
    const auto newname = a.text("@newname");
    const std::string objtype = a.text("@objtype").value_or("");
    // A null @objname, or a null or empty @newname, raises error 15223. The message names @objname
    // when it is the one missing, otherwise @newname.
    if (!objname || !newname || newname->empty())
        throwError(15223,
                   "Error: The input parameter '" + std::string(objname ? "@newname" : "@objname") +
                       "' is not allowed to be null.",
                   11);
    // The type is compared after folding, so "COLUMN" and "Column" both select a column rename.
    const std::string kind = foldTsql(objtype);
    auto parts = splitName(*objname);
    // Every update below runs under this savepoint. commit is reached only after each check has
    // passed.
    SqliteSavepoint sp(db_.get());

    if (kind == "column" || kind == "index") {
        // Columns and indexes take "table.item" or "owner.table.item".
        if (parts.size() < 2 || parts.size() > 3) ambiguous(objtype);
        const std::string own = parts.size() == 3 ? parts[0] : std::string();
        const auto ref = findObject(own, parts[parts.size() - 2], user);
        // Columns may be renamed on tables or views, indexes only on tables. Anything else counts
        // as ambiguous.
        if (!ref || (ref->type != "U" && ref->type != "V" && kind == "column") || (kind == "index" && ref->type != "U"))
            ambiguous(objtype);
        const std::string& item = parts.back();
        if (kind == "column") {
            SqliteStatement has(db_.get(), "SELECT colid FROM syscolumns WHERE id = ? AND name = ? COLLATE TSQL");
            has.bind(1, int64_t(ref->id)).bind(2, item);
            if (!has.step()) ambiguous(objtype);
            const int64_t colid = has.integer(0);
            // The clash check skips the column itself, so a rename that changes only case, such as
            // "a" to "A", is allowed.
            SqliteStatement clash(db_.get(),
                                  "SELECT 1 FROM syscolumns WHERE id = ? AND name = ? COLLATE TSQL AND colid <> ?");
            clash.bind(1, int64_t(ref->id)).bind(2, *newname).bind(3, colid);
            if (clash.step()) inUse(*newname, "COLUMN");
            SqliteStatement(db_.get(), "UPDATE syscolumns SET name = ? WHERE id = ? AND colid = ?")
                .bind(1, *newname)
                .bind(2, int64_t(ref->id))
                .bind(3, colid)
                .run();
        } else {
            SqliteStatement has(db_.get(),
                                "SELECT indid, status FROM sysindexes WHERE id = ? AND name = ? COLLATE TSQL"
                                " AND indid > 0 AND indid < 255");
            has.bind(1, int64_t(ref->id)).bind(2, item);
            if (!has.step()) ambiguous(objtype);
            const int64_t indid = has.integer(0);
            // An index whose status has bit 2048 or 4096 backs a constraint. Its sysobjects row,
            // found through parent_obj and the old name, is renamed too, and the new name must be
            // free among the owner's objects.
            const bool constraint = (has.integer(1) & (2048 | 4096)) != 0;
            SqliteStatement clash(db_.get(),
                                  "SELECT 1 FROM sysindexes WHERE id = ? AND name = ? COLLATE TSQL AND indid <> ?");
            clash.bind(1, int64_t(ref->id)).bind(2, *newname).bind(3, indid);
            if (clash.step()) inUse(*newname, "INDEX");
            if (constraint) {
                const auto uid = *uidOf(ref->owner);
                if (objectNamed(uid, *newname)) inUse(*newname, "OBJECT");
                SqliteStatement(db_.get(),
                                "UPDATE sysobjects SET name = ? WHERE parent_obj = ? AND name = ? COLLATE TSQL")
                    .bind(1, *newname)
                    .bind(2, int64_t(ref->id))
                    .bind(3, item)
                    .run();
            }
            SqliteStatement(db_.get(), "UPDATE sysindexes SET name = ? WHERE id = ? AND indid = ?")
                .bind(1, *newname)
                .bind(2, int64_t(ref->id))
                .bind(3, indid)
                .run();
        }
    } else if (kind.empty() || kind == "object") {
        // An object name is "name" or "owner.name". System tables (type S) are rejected.
        if (parts.size() > 2) ambiguous(objtype);
        const std::string own = parts.size() == 2 ? parts[0] : std::string();
        const auto ref = findObject(own, parts.back(), user);
        if (!ref || ref->type == "S") ambiguous(objtype);
        const auto uid = *uidOf(ref->owner);
        // Only another object with the new name blocks the rename, so renaming an object to its
        // own name passes.
        if (auto other = objectNamed(uid, *newname); other && other->id != ref->id) inUse(*newname, "OBJECT");
        SqliteStatement(db_.get(), "UPDATE sysobjects SET name = ? WHERE id = ?")
            .bind(1, *newname)
            .bind(2, int64_t(ref->id))
            .run();
        // A PK or UQ constraint also renames its index on the parent table, matched by the
        // constraint's old name.
        if (ref->type == "PK" || ref->type == "UQ")
            SqliteStatement(db_.get(), "UPDATE sysindexes SET name = ? WHERE id = ? AND name = ? COLLATE TSQL")
                .bind(1, *newname)
                .bind(2, int64_t(ref->parentId))
                .bind(3, ref->name)
                .run();
        // A table's indid 0 row in sysindexes carries the table's name, so it is renamed along
        // with the table.
        if (ref->type == "U")
            SqliteStatement(db_.get(), "UPDATE sysindexes SET name = ? WHERE id = ? AND indid = 0")
                .bind(1, *newname)
                .bind(2, int64_t(ref->id))
                .run();
    } else {
        // Any other @objtype raises error 15248.
        ambiguous(objtype);
    }
    touched();
    sp.commit();
    ProcResult r;
    // Success returns only informational message 15477 at severity 10, with no result set.
    r.infos.push_back(serverMessage(15477,
                                    "Caution: Changing any part of an object name could break scripts and "
                                    "stored procedures.",
                                    10));
    return r;
}

}  // namespace standin
