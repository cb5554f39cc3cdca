/*
 * Writes the rows of one table through SQLite while applying T-SQL rules. These rules are NOT NULL
 * (message 515), CHECK and FOREIGN KEY (message 547), unique violations (2627 or 2601), identity
 * and timestamp values, and the keys that reference a row being deleted or updated. insert fills
 * in identity and default values, checks for NULLs, writes the row, and then checks foreign keys
 * and CHECK constraints on the new rowid. update runs the same checks for the changed columns.
 * checkReferencesAfterUpdate tests the rows that reference this table, and remove deletes
 * referencing rows first, cascading or refusing. Each rule failure goes through statementError,
 * which adds message 3621. CHECK expressions are bound once per writer and then cached.
 */
#include "sql/TableWriter.h"

#include "sql/Errors.h"
#include "sql/Parser.h"
#include "sql/SqliteErrors.h"
#include "sql/Values.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>

namespace standin::sql {

// Always throws. The message 3621 sent with it has severity 0 and state 0.
void statementError(Message m) {
    throw SqlError(std::move(m), {makeMessage(3621, 0, 0, "The statement has been terminated.")});
}

namespace {
// Names are compared with sameName, and the first match wins. Returns nullptr when no column has
// that name.
const ColumnInfo* columnNamed(const TableInfo& t, const std::string& name) {
    for (const auto& c : t.columns)
        if (sameName(c.def.name, name)) return &c;
    return nullptr;
}

// A foreign key that lists no referenced columns refers to the parent's primary key columns, in
// key order. If the parent has no primary key, the result is empty, and callers build no condition
// from it.
std::vector<std::string> referencedColumns(const ConstraintInfo& fk, const TableInfo& parent) {
    if (!fk.def.refColumns.empty()) return fk.def.refColumns;
    std::vector<std::string> out;
    for (const auto& c : parent.constraints)
        if (c.def.kind == ConstraintKind::PrimaryKey)
            for (const auto& k : c.def.columns) out.push_back(k.name);
    return out;
}

// The counter is seeded once with the current milliseconds since the epoch and is then advanced
// atomically on each call. Each value is 8 bytes, most significant first, so n = 0x0102 gives 00
// 00 00 00 00 00 01 02.
Value timestampValue() {
    static std::atomic<uint64_t> counter{static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count())};
    const uint64_t n = ++counter;
    Bytes b;
    for (int k = 7; k >= 0; --k) b.data.push_back(static_cast<uint8_t>(n >> (8 * k)));
    Value v;
    v.v = std::move(b);
    return v;
}
}  // namespace

// Reads each foreign key that points at parent from sysreferences. All rows are gathered before
// any child table is loaded, and each child's constraint is then matched by its object id.
std::vector<std::pair<TableInfo, ConstraintInfo>> referencingKeys(Database& db, const TableInfo& parent,
                                                                  const std::string& user) {
    (void)user;
    std::vector<std::pair<TableInfo, ConstraintInfo>> out;
    SqliteStatement q(db.handle(),
                      "SELECT DISTINCT r.constid, o.name, u.name FROM sysreferences r, sysobjects o, sysusers u "
                      "WHERE r.rkeyid = ? AND o.id = r.fkeyid AND u.uid = o.uid",
                      tsqlFailures());
    Value id;
    id.v = int64_t{parent.obj.id};
    q.bindValue(1, id);
    std::vector<std::tuple<int64_t, std::string, std::string>> rows;
    while (q.step())
        rows.emplace_back(sqlite3_column_int64(q.get(), 0),
                          reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 1)),
                          reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 2)));
    for (const auto& [constid, tname, owner] : rows) {
        // The owner is passed as both owner and user. A child table that cannot be loaded is
        // skipped.
        auto child = db.table(owner, tname, owner);
        if (!child) continue;
        for (const auto& c : child->constraints)
            if (c.obj.id == constid) out.emplace_back(*child, c);
    }
    return out;
}

// Parses the default's text, evaluates it, and converts the result from its own type into the
// column's type.
Value defaultValueOf(const std::string& text, const ColumnType& type, const EvaluateExpr& eval) {
    const auto e = parseExpression(text);
    const auto [v, from] = eval(*e);
    return convertValue(v, from, type, 0, true);
}

TableWriter::TableWriter(Database& db, BindEnv env, TableInfo table, Evaluate eval)
    : db_(db), env_(std::move(env)), t_(std::move(table)), eval_(std::move(eval)) {}

std::string TableWriter::tableText() const { return t_.obj.owner + "." + t_.obj.name; }

// A timestamp column always gets a fresh value, whatever its default. A column with no default
// text, or empty text, gets an empty Value.
Value TableWriter::defaultValue(size_t col) {
    const ColumnDef& def = t_.columns[col].def;
    if (def.type.type == SqlType::Timestamp) return timestampValue();
    if (!def.defaultText || def.defaultText->empty()) return {};
    return defaultValueOf(*def.defaultText, def.type, eval_);
}

// Conversion errors 8152, 220 and 8115 are rethrown as statement errors, adding message 3621.
// Every other error passes through unchanged.
Value TableWriter::assign(const Value& v, const ColumnType& from, size_t col, const char* verb) {
    (void)verb;
    try {
        return convertValue(v, from, t_.columns[col].def.type, 0, true);
    } catch (const SqlError& e) {
        if (e.msg.number == 8152 || e.msg.number == 220 || e.msg.number == 8115) statementError(e.msg);
        throw;
    }
}

// row needs one entry per column. An absent entry counts as NULL. Nullable and identity columns
// are skipped.
void TableWriter::checkNulls(const std::vector<std::optional<Value>>& row, const char* verb) {
    for (size_t i = 0; i < t_.columns.size(); ++i) {
        const auto& def = t_.columns[i].def;
        if (def.nullable || def.identity) continue;
        if (!row[i] || row[i]->isNull())
            statementError(makeMessage(515, 16, 2,
                                       "Cannot insert the value NULL into column '" + def.name + "', table '" +
                                           db_.name() + "." + tableText() + "'; column does not allow nulls. " + verb +
                                           " fails."));
    }
}

// If SQLite's message cannot be matched to a constraint or index, a generic PRIMARY KEY message
// 2627 is raised. A named constraint gives 2627, and a unique index gives 2601.
void TableWriter::uniqueFailure(const std::string& sqliteMessage) {
    auto u = db_.uniqueViolation(sqliteMessage);
    if (!u)
        statementError(makeMessage(
            2627, 14, 1,
            "Violation of PRIMARY KEY constraint. Cannot insert duplicate key in object '" + tableText() + "'."));
    if (u->constraint)
        statementError(makeMessage(2627, 14, 1,
                                   "Violation of " + u->kind + " constraint '" + u->name +
                                       "'. Cannot insert duplicate key in object '" + u->object + "'."));
    statementError(makeMessage(
        2601, 14, 1,
        "Cannot insert duplicate key row in object '" + u->object + "' with unique index '" + u->name + "'."));
}

// Each CHECK expression is bound against the table's scope under the alias "a", which the query in
// checkRow uses. Its SQL text and parameters are kept for later use. The pointer &c points into
// t_, which this writer owns.
void TableWriter::prepareChecks() {
    if (checksReady_) return;
    checksReady_ = true;
    for (const auto& c : t_.constraints) {
        if (c.def.kind != ConstraintKind::Check || c.def.checkText.empty()) continue;
        Binder b(env_);
        Scope scope = b.tableScope(t_, "a", t_.obj.name);
        auto e = parseExpression(c.def.checkText);
        BExpr x = b.bind(*e, scope);
        checks_.push_back({&c, x.sql, b.params()});
    }
}

void TableWriter::checkRow(int64_t rowid, const char* verb) {
    prepareChecks();
    for (const auto& ck : checks_) {
        // The rowid placeholder is numbered after the check's own parameters. With 2 parameters,
        // it is "?3".
        SqliteStatement q(db_.handle(),
                          "SELECT NOT (" + ck.sql + ") FROM " + quoteIdent(t_.physical) + " AS a WHERE a.rowid = ?" +
                              std::to_string(ck.params.size() + 1),
                          tsqlFailures());
        for (size_t i = 0; i < ck.params.size(); ++i) q.bindValue(static_cast<int>(i + 1), ck.params[i]);
        Value id;
        id.v = rowid;
        q.bindValue(static_cast<int>(ck.params.size() + 1), id);
        // NOT(check) gives 1 only when the check is false. A check that is true, or NULL
        // (unknown), passes, and so does a row that is no longer found.
        if (q.step() && sqlite3_column_type(q.get(), 0) != SQLITE_NULL && sqlite3_column_int(q.get(), 0) == 1) {
            std::string text = std::string("The ") + verb + " statement conflicted with the CHECK constraint \"" +
                               ck.c->obj.name + "\". The conflict occurred in database \"" + db_.name() +
                               "\", table \"" + tableText() + "\"";
            if (!ck.c->def.onColumn.empty()) text += ", column '" + ck.c->def.onColumn + "'";
            statementError(makeMessage(547, 16, 0, text + "."));
        }
    }
}

void TableWriter::checkForeignKeys(int64_t rowid, const char* verb, const std::vector<size_t>* onlyColumns) {
    for (const auto& c : t_.constraints) {
        if (c.def.kind != ConstraintKind::ForeignKey) continue;
        // On update, only foreign keys that have a column among the changed ones are checked.
        if (onlyColumns) {
            bool touched = false;
            for (const auto& k : c.def.columns)
                for (size_t i : *onlyColumns)
                    if (sameName(t_.columns[i].def.name, k.name)) touched = true;
            if (!touched) continue;
        }
        // A parent table that cannot be loaded skips this key.
        auto parent = db_.table(c.def.refOwner, c.def.refTable, c.def.refOwner);
        if (!parent) continue;
        const auto refCols = referencedColumns(c, *parent);
        std::string childSel, cond;
        // Child and parent columns are paired by position. A pair with a name that cannot be found
        // is skipped.
        for (size_t k = 0; k < c.def.columns.size() && k < refCols.size(); ++k) {
            const ColumnInfo* cc = columnNamed(t_, c.def.columns[k].name);
            const ColumnInfo* pc = columnNamed(*parent, refCols[k]);
            if (!cc || !pc) continue;
            childSel += (childSel.empty() ? "" : ", ") + std::string("a.") + quoteIdent(cc->physical);
            cond += (cond.empty() ? "" : " AND ") + std::string("p.") + quoteIdent(pc->physical) + " = a." +
                    quoteIdent(cc->physical);
        }
        if (cond.empty()) continue;
        // A key with any NULL column is not checked.
        std::string notNull;
        for (const auto& k : c.def.columns)
            if (const ColumnInfo* cc = columnNamed(t_, k.name))
                notNull += " AND a." + quoteIdent(cc->physical) + " IS NOT NULL";
        // Returns a row only when every key column of the new row is non-NULL and no parent row
        // matches.
        SqliteStatement q(db_.handle(),
                          "SELECT 1 FROM " + quoteIdent(t_.physical) + " AS a WHERE a.rowid = ?1" + notNull +
                              " AND NOT EXISTS (SELECT 1 FROM " + quoteIdent(parent->physical) + " AS p WHERE " + cond +
                              ")",
                          tsqlFailures());
        Value id;
        id.v = rowid;
        q.bindValue(1, id);
        if (q.step()) {
            std::string text = std::string("The ") + verb + " statement conflicted with the FOREIGN KEY constraint \"" +
                               c.obj.name + "\". The conflict occurred in database \"" + db_.name() + "\", table \"" +
                               parent->obj.owner + "." + parent->obj.name + "\"";
            // The column is named in the message only for a single-column key.
            if (refCols.size() == 1) text += ", column '" + refCols[0] + "'";
            statementError(makeMessage(547, 16, 0, text + "."));
        }
    }
}

// An absent or NULL identity value takes the next identity value. An explicit integer, or the
// integer part of a decimal, is passed to noteIdentityValue. For example, unscaled 1250 at scale 2
// passes 12.
int64_t TableWriter::insert(std::vector<std::optional<Value>> row, std::optional<int64_t>& identityOut) {
    for (size_t i = 0; i < t_.columns.size(); ++i) {
        const auto& def = t_.columns[i].def;
        if (def.identity) {
            if (!row[i] || row[i]->isNull()) {
                Value v;
                v.v = db_.nextIdentity(t_.obj.id);
                row[i] = v;
            } else if (auto p = std::get_if<int64_t>(&row[i]->v)) {
                db_.noteIdentityValue(t_.obj.id, *p);
            } else if (auto d = std::get_if<Decimal>(&row[i]->v)) {
                __int128 u = d->unscaled;
                for (int k = 0; k < d->scale; ++k) u /= 10;
                db_.noteIdentityValue(t_.obj.id, static_cast<int64_t>(u));
            }
            if (auto p = std::get_if<int64_t>(&row[i]->v))
                identityOut = *p;
            else if (auto d = std::get_if<Decimal>(&row[i]->v))
                identityOut = static_cast<int64_t>(d->unscaled);
            continue;
        }
        // Only an absent entry takes the default. An explicit NULL is kept and then judged by
        // checkNulls.
        if (!row[i]) row[i] = defaultValue(i);
    }
    checkNulls(row, "INSERT");
    std::string cols, marks;
    for (size_t i = 0; i < t_.columns.size(); ++i) {
        cols += (i ? ", " : "") + quoteIdent(t_.columns[i].physical);
        // The placeholders run ?1 to ?n in column order, matching the bind loop below.
        marks += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    SqliteStatement ins(db_.handle(),
                        "INSERT INTO " + quoteIdent(t_.physical) + " (" + cols + ") VALUES (" + marks + ")",
                        tsqlFailures());
    for (size_t i = 0; i < t_.columns.size(); ++i) ins.bindValue(static_cast<int>(i + 1), *row[i]);
    try {
        ins.step();
    } catch (const ConstraintFailure& f) { uniqueFailure(f.what()); }
    // The checks run after the row is written, against the rowid SQLite gave it.
    const int64_t rowid = sqlite3_last_insert_rowid(db_.handle());
    checkForeignKeys(rowid, "INSERT", nullptr);
    checkRow(rowid, "INSERT");
    return rowid;
}

// A NULL into a non-nullable column fails before anything is written. The assignments use ?1 to
// ?k, and the rowid uses ?k+1.
void TableWriter::update(int64_t rowid, const std::vector<std::pair<size_t, Value>>& values) {
    std::string sets;
    std::vector<size_t> changed;
    for (size_t k = 0; k < values.size(); ++k) {
        const auto& [col, v] = values[k];
        const auto& def = t_.columns[col].def;
        if (!def.nullable && v.isNull())
            statementError(makeMessage(515, 16, 2,
                                       "Cannot insert the value NULL into column '" + def.name + "', table '" +
                                           db_.name() + "." + tableText() +
                                           "'; column does not allow nulls. UPDATE fails."));
        sets += (k ? ", " : "") + quoteIdent(t_.columns[col].physical) + " = ?" + std::to_string(k + 1);
        changed.push_back(col);
    }
    // Every timestamp column gets a fresh value written as a literal, even when it was not
    // assigned. So any table with a timestamp column always runs an UPDATE.
    for (size_t i = 0; i < t_.columns.size(); ++i)
        if (t_.columns[i].def.type.type == SqlType::Timestamp)
            sets += (sets.empty() ? "" : ", ") + quoteIdent(t_.columns[i].physical) + " = " +
                    storageLiteral(timestampValue(), t_.columns[i].def.type);
    // With nothing to set, no statement runs and no checks run.
    if (sets.empty()) return;
    SqliteStatement up(
        db_.handle(),
        "UPDATE " + quoteIdent(t_.physical) + " SET " + sets + " WHERE rowid = ?" + std::to_string(values.size() + 1),
        tsqlFailures());
    for (size_t k = 0; k < values.size(); ++k) up.bindValue(static_cast<int>(k + 1), values[k].second);
    Value id;
    id.v = rowid;
    up.bindValue(static_cast<int>(values.size() + 1), id);
    try {
        up.step();
    } catch (const ConstraintFailure& f) { uniqueFailure(f.what()); }
    // Foreign keys are checked only for the changed columns, but every CHECK constraint is tested.
    checkForeignKeys(rowid, "UPDATE", &changed);
    checkRow(rowid, "UPDATE");
}

// Acts only for keys whose referenced columns include a changed column. It then scans the whole
// child table for a non-NULL key with no matching row here, stopping at the first one found.
void TableWriter::checkReferencesAfterUpdate(const std::vector<size_t>& changedColumns) {
    for (const auto& [child, fk] : referencingKeys(db_, t_, env_.user)) {
        const auto refCols = referencedColumns(fk, t_);
        bool touched = false;
        for (const auto& r : refCols)
            for (size_t i : changedColumns)
                if (sameName(t_.columns[i].def.name, r)) touched = true;
        if (!touched) continue;
        std::string cond, notNull;
        for (size_t k = 0; k < fk.def.columns.size() && k < refCols.size(); ++k) {
            const ColumnInfo* cc = columnNamed(child, fk.def.columns[k].name);
            const ColumnInfo* pc = columnNamed(t_, refCols[k]);
            if (!cc || !pc) continue;
            cond += (cond.empty() ? "" : " AND ") + std::string("p.") + quoteIdent(pc->physical) + " = c." +
                    quoteIdent(cc->physical);
            notNull += " AND c." + quoteIdent(cc->physical) + " IS NOT NULL";
        }
        // "WHERE 1" lets each non-NULL test begin with "AND".
        SqliteStatement q(db_.handle(),
                          "SELECT 1 FROM " + quoteIdent(child.physical) + " AS c WHERE 1" + notNull +
                              " AND NOT EXISTS (SELECT 1 FROM " + quoteIdent(t_.physical) + " AS p WHERE " + cond +
                              ") LIMIT 1",
                          tsqlFailures());
        if (q.step()) {
            std::string text = "The UPDATE statement conflicted with the REFERENCE constraint \"" + fk.obj.name +
                               "\". The conflict occurred in database \"" + db_.name() + "\", table \"" +
                               child.obj.owner + "." + child.obj.name + "\"";
            if (fk.def.columns.size() == 1) text += ", column '" + fk.def.columns[0].name + "'";
            statementError(makeMessage(547, 16, 0, text + "."));
        }
    }
}

// Before deleting its own rows, it handles each referencing key. It collects the child rows that
// match any of the rows being deleted, raises message 547 when the key does not cascade, and
// otherwise deletes those child rows first.
void TableWriter::remove(const std::vector<int64_t>& rowids) {
    if (rowids.empty()) return;
    for (const auto& [child, fk] : referencingKeys(db_, t_, env_.user)) {
        const auto refCols = referencedColumns(fk, t_);
        std::string cond;
        for (size_t k = 0; k < fk.def.columns.size() && k < refCols.size(); ++k) {
            const ColumnInfo* cc = columnNamed(child, fk.def.columns[k].name);
            const ColumnInfo* pc = columnNamed(t_, refCols[k]);
            if (!cc || !pc) continue;
            cond += (cond.empty() ? "" : " AND ") + std::string("p.") + quoteIdent(pc->physical) + " = c." +
                    quoteIdent(cc->physical);
        }
        if (cond.empty()) continue;
        // Joins child rows to one of this table's rows by rowid. The statement is prepared once
        // and then rebound and reset for each rowid.
        SqliteStatement q(db_.handle(),
                          "SELECT c.rowid FROM " + quoteIdent(child.physical) + " AS c, " + quoteIdent(t_.physical) +
                              " AS p WHERE p.rowid = ?1 AND " + cond,
                          tsqlFailures());
        std::vector<int64_t> childRows;
        for (int64_t id : rowids) {
            Value v;
            v.v = id;
            q.bindValue(1, v);
            while (q.step()) childRows.push_back(sqlite3_column_int64(q.get(), 0));
            q.reset();
        }
        if (childRows.empty()) continue;
        if (!fk.def.cascadeDelete) {
            std::string text = "The DELETE statement conflicted with the REFERENCE constraint \"" + fk.obj.name +
                               "\". The conflict occurred in database \"" + db_.name() + "\", table \"" +
                               child.obj.owner + "." + child.obj.name + "\"";
            if (fk.def.columns.size() == 1) text += ", column '" + fk.def.columns[0].name + "'";
            statementError(makeMessage(547, 16, 0, text + "."));
        }
        // Rows already in rowids are deleted by this call's own loop. Only the other rows are
        // passed to a recursive remove.
        if (child.obj.id == t_.obj.id) {
            // Self reference: the rows go with this delete unless already listed.
            std::vector<int64_t> extra;
            for (int64_t r : childRows)
                if (std::find(rowids.begin(), rowids.end(), r) == rowids.end()) extra.push_back(r);
            if (!extra.empty()) remove(extra);
            continue;
        }
        // The child table gets a new writer with the same environment and evaluator. Its remove
        // applies the same rules to the child's own referencing keys.
        TableWriter(db_, env_, child, eval_).remove(childRows);
    }
    // This table's rows are deleted one at a time, after every row that referenced them has been
    // handled.
    SqliteStatement del(db_.handle(), "DELETE FROM " + quoteIdent(t_.physical) + " WHERE rowid = ?1", tsqlFailures());
    for (int64_t id : rowids) {
        Value v;
        v.v = id;
        del.bindValue(1, v);
        del.step();
        del.reset();
    }
}

}  // namespace standin::sql
