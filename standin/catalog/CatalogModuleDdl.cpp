// Views, procedures, functions and triggers: kept with their CREATE text.
#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogErrors.h"
#include "catalog/CatalogRows.h"
#include "catalog/TsqlCollation.h"

namespace standin {

namespace {
// sysobjects status given to every object this file creates.
constexpr int32_t kUserObjectStatus = 0x60000000;

// Word used in the 3701 drop message; any kind not listed reads as "table".
std::string kindWord(const std::string& kind) {
    if (kind == "V") return "view";
    if (kind == "P") return "procedure";
    if (kind == "FN") return "function";
    if (kind == "TR") return "trigger";
    return "table";
}
}  // namespace

// Columns go to syscolumns numbered from 1 in the order given, with cdefault and domain 0, and the
// CREATE text goes to syscomments.
void CatalogDatabase::createView(const std::string& owner, const std::string& name, const std::string& text,
                                 const std::vector<ColumnDef>& columns) {
    SqliteSavepoint sp(db_.get());
    const int16_t uid = requireOwner(owner);
    requireFreeName(uid, name);
    const int32_t id = newObjectId();
    insertSysobject(db_.get(), ObjectRow{name, id, "V", uid, kUserObjectStatus, 0, nowDatetime()});
    int16_t colid = 0;
    for (const auto& c : columns) insertSyscolumn(db_.get(), id, ++colid, c, 0, 0);
    insertComments(db_.get(), id, text);
    touched();
    sp.commit();
}

void CatalogDatabase::createModule(const std::string& kind, const std::string& owner, const std::string& name,
                                   const std::string& text, const std::string& parentOwner,
                                   const std::string& parentTable) {
    SqliteSavepoint sp(db_.get());
    int16_t uid = requireOwner(owner);
    int32_t parent = 0;
    // A trigger's parent must be a table or view, looked up with the owner, or dbo, as the user.
    // The trigger then takes the parent's owner uid rather than the one requested, and its name is
    // checked under that uid.
    if (kind == "TR") {
        const auto ref = findObject(parentOwner, parentTable, owner.empty() ? std::string("dbo") : owner);
        if (!ref || (ref->type != "U" && ref->type != "V"))
            throwError(8197, "The object '" + parentTable + "' does not exist or is invalid for this operation.");
        parent = ref->id;
        uid = static_cast<int16_t>(*uidOf(ref->owner));
    }
    requireFreeName(uid, name);
    const int32_t id = newObjectId();
    insertSysobject(db_.get(), ObjectRow{name, id, kind, uid, kUserObjectStatus, parent, nowDatetime()});
    insertComments(db_.get(), id, text);
    touched();
    sp.commit();
}

void CatalogDatabase::dropModule(const std::string& kind, const std::string& owner, const std::string& name) {
    SqliteSavepoint sp(db_.get());
    const auto uid = uidOf(owner.empty() ? std::string("dbo") : owner);
    const auto ref = uid ? objectNamed(*uid, name) : std::nullopt;
    // A missing object and one of another kind both give 3701 at severity 11.
    if (!ref || ref->type != kind)
        throwError(3701,
                   "Cannot drop the " + kindWord(kind) + " '" + name +
                       "', because it does not exist or you do not have permission.",
                   11);
    if (kind == "V") {
        // Triggers on the view go with it.
        SqliteStatement children(db_.get(), "SELECT id FROM sysobjects WHERE parent_obj = ?");
        children.bind(1, int64_t(ref->id));
        // Ids are collected before any delete, so the SELECT over sysobjects has finished before
        // rows are removed from it.
        std::vector<int32_t> ids;
        while (children.step()) ids.push_back(static_cast<int32_t>(children.integer(0)));
        for (int32_t child : ids) deleteObjectRows(db_.get(), child);
    }
    // Clears the object's rows in sysobjects, syscolumns and syscomments, plus the index,
    // constraint and identity tables.
    deleteObjectRows(db_.get(), ref->id);
    touched();
    sp.commit();
}

}  // namespace standin
