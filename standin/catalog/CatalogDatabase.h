/*
 * Declares the SQLite-backed Database. It answers catalogue lookups, runs DDL and system
 * procedures against the system tables, and maps logins to users through the LoginLookup passed to
 * its constructor. The public helpers such as uidOf, requireTable and touched are shared with the
 * DDL and procedure source files. The private ones build keys, indexes and constraints, or
 * assemble a TableInfo from syscolumns and the constraint tables. Table lookups go through
 * tableCache_, which is reused only while the value read by generation() equals cachedGeneration_.
 */
#pragma once
// A database of the stand-in: one SQLite file holding the system tables and
// one physical table per user table.
#include "catalog/Catalog.h"
#include "catalog/SqliteHandle.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// What LoginLookup yields for a known login: its name, its SID bytes and its default database; an
// empty optional from the lookup means no such login.
struct LoginRecord {
    std::string name;
    std::vector<uint8_t> sid;
    std::string defaultDatabase;
};
using LoginLookup = std::function<std::optional<LoginRecord>(const std::string& login)>;

class CatalogDatabase : public Database {
public:
    CatalogDatabase(const std::filesystem::path& file, std::string name, LoginLookup logins);

    const std::string& name() const override { return name_; }
    sqlite3* handle() override { return db_.get(); }

    std::optional<ObjectRef> findObject(const std::string& owner, const std::string& name,
                                        const std::string& user) override;
    std::optional<TableInfo> table(const std::string& owner, const std::string& name, const std::string& user) override;
    std::optional<std::string> userOfLogin(const std::string& login) override;

    void createTable(const TableDef& def) override;
    void dropTable(const std::string& owner, const std::string& name) override;
    void addColumn(const std::string& owner, const std::string& table, const ColumnDef& col,
                   const DefaultEvaluator& evaluate = {}) override;
    void dropColumn(const std::string& owner, const std::string& table, const std::string& column) override;
    void addConstraint(const std::string& owner, const std::string& table, const ConstraintDef& c) override;
    void dropConstraint(const std::string& owner, const std::string& table, const std::string& name) override;
    void createIndex(const std::string& owner, const std::string& table, const IndexDef& idx) override;
    void dropIndex(const std::string& owner, const std::string& table, const std::string& index) override;
    void createView(const std::string& owner, const std::string& name, const std::string& text,
                    const std::vector<ColumnDef>& columns) override;
    void createModule(const std::string& kind, const std::string& owner, const std::string& name,
                      const std::string& text, const std::string& parentOwner, const std::string& parentTable) override;
    void dropModule(const std::string& kind, const std::string& owner, const std::string& name) override;
    void truncate(const std::string& owner, const std::string& table) override;

    // Identity state is kept per table id; deleteObjectRows clears a dropped object's
    // standin_identity rows.
    int64_t nextIdentity(int32_t tableId) override;
    void noteIdentityValue(int32_t tableId, int64_t value) override;
    std::optional<UniqueViolation> uniqueViolation(const std::string& sqliteMessage) override;

    ProcResult callProcedure(const std::string& name, const std::vector<std::pair<std::string, Value>>& args,
                             const std::string& user) override;

    // Shared by the DDL and procedure files.
    std::optional<int16_t> uidOf(const std::string& owner);
    std::string ownerName(int16_t uid);
    // createView and createModule call it after requireFreeName and before the sysobjects row is
    // inserted.
    int32_t newObjectId();
    std::optional<TableInfo> tableById(int32_t id);
    void storeExactValuesAsKeys();
    std::optional<ObjectRef> objectById(int32_t id);
    // Looks the object up by owner and name, any kind.
    std::optional<ObjectRef> objectNamed(int16_t uid, const std::string& name);
    // createView and createModule call it once the owner's uid is resolved, so a clash stops the
    // create before a new object id is taken.
    void requireFreeName(int16_t uid, const std::string& name);
    int16_t requireOwner(const std::string& owner);
    // The caller chooses the error number and text to raise when the table is missing; severity
    // defaults to 16.
    TableInfo requireTable(const std::string& owner, const std::string& name, int32_t notFoundNumber,
                           const std::string& notFoundText, uint8_t severity = 16);
    // The table an ALTER TABLE, TRUNCATE or similar names; 4902 when missing.
    TableInfo requireAlterTarget(const std::string& owner, const std::string& name, int32_t number = 4902);
    std::string commentText(int32_t id);
    // Marks the catalogue changed; rolled back with the change itself.
    void touched();

private:
    void addConstraintTo(const TableInfo& table, const ConstraintDef& c, bool creating);
    void addKeyConstraint(const TableInfo& table, const ConstraintDef& c, bool creating);
    void addForeignKey(const TableInfo& table, const ConstraintDef& c);
    void addCheck(const TableInfo& table, const ConstraintDef& c);
    int32_t addDefault(const TableInfo& table, const std::string& column, const std::string& text,
                       const std::string& name);
    void buildIndex(const TableInfo& table, int16_t indid, const std::string& name, bool unique,
                    const std::vector<KeyColumn>& keys);
    int16_t freeIndid(int32_t tableId);
    // Removes one index's catalogue rows; the SQLite index is dropped only for indid above 0, as
    // the heap row 0 has none.
    void dropIndexRows(int32_t tableId, int16_t indid);
    // Puts back the indid 0 row of a heap; dropIndex calls it after removing a clustered index.
    void restoreHeapRow(const TableInfo& table);
    void requireNotReferenced(const TableInfo& table, int32_t number, const std::string& text);
    // tableById's parts: syscolumns, then the constraints with their keys.
    void loadColumns(TableInfo& info, bool user);
    void loadConstraints(TableInfo& info);
    void loadIndexKeys(TableInfo& info, ConstraintDef& d);
    void loadForeignKey(TableInfo& info, const ConstraintInfo& ci, ConstraintDef& d);

    ProcResult spColumns(const std::vector<std::pair<std::string, Value>>& args, const std::string& user);
    ProcResult spRename(const std::vector<std::pair<std::string, Value>>& args, const std::string& user);
    ProcResult spGrantDbAccess(const std::vector<std::pair<std::string, Value>>& args);
    ProcResult spHelpIndex(const std::vector<std::pair<std::string, Value>>& args, const std::string& user);

    int64_t generation();

    std::string name_;
    SqliteConnection db_;
    LoginLookup logins_;
    // Table lookups are frequent; they stay valid while the generation does.
    int64_t nextGeneration_ = 0;
    int64_t cachedGeneration_ = -1;
    // The value is optional, so a lookup that found nothing is cached as well as one that found a
    // table.
    std::map<std::string, std::optional<TableInfo>> tableCache_;
    // Statement kept across calls for generation().
    std::unique_ptr<SqliteStatement> generationQuery_;
};

// Arguments of a procedure call by position or by "@name".
class ProcArgs {
public:
    ProcArgs(const std::vector<std::pair<std::string, Value>>& args, std::vector<std::string> names);
    std::optional<std::string> text(const std::string& name) const;

private:
    std::map<std::string, Value> values_;
};

// Name of the SQLite index behind indid of tableId; buildIndex creates it and dropIndexRows drops
// it under this name.
std::string physicalIndexName(int32_t tableId, int16_t indid);
// The column of that name as the collation compares names; nullptr when none.
const ColumnInfo* findColumn(const TableInfo& table, const std::string& name);

}  // namespace standin
