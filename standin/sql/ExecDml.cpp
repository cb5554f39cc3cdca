// INSERT, UPDATE, DELETE and SELECT ... INTO.
#include "catalog/AsciiCase.h"
#include "sql/Errors.h"
#include "sql/Executor.h"
#include "sql/Interrupt.h"
#include "sql/SqliteErrors.h"
#include "sql/TableWriter.h"
#include "sql/Values.h"

#include <sqlite3.h>

#include <algorithm>

namespace standin::sql {

namespace {
// Views are refused with 4406, so only a base table can be written.
TableInfo writableTable(Binder& b, const ObjectName& n) {
    TableInfo t = b.resolveTable(n);
    if (t.isView())
        raise(4406, 16, 1,
              "Update or insert of view or function '" + n.text() +
                  "' failed because it contains a derived or constant field.");
    return t;
}

// Raises 207 when no column matches, so it never falls off the end.
size_t columnIndex(const TableInfo& t, const std::string& name) {
    for (size_t i = 0; i < t.columns.size(); ++i)
        if (sameName(t.columns[i].def.name, name)) return i;
    invalidColumn(name);
}

bool isDefaultMarker(const Expr& e) { return e.kind == Expr::Func && e.op == "DEFAULT"; }

// The column of each value; the checks SQL Server makes before it reads any.
std::vector<size_t> insertTargets(const Statement& s, const TableInfo& t, bool identityInsert,
                                  const std::string& database) {
    std::vector<size_t> targets;
    // With a column list the values follow its order; a column named twice raises 264.
    if (!s.columns.empty()) {
        for (const auto& c : s.columns) {
            const size_t i = columnIndex(t, c);
            if (std::find(targets.begin(), targets.end(), i) != targets.end())
                raise(264, 16, 1,
                      "The column name '" + t.columns[i].def.name +
                          "' is specified more than once in the SET clause or column list of an INSERT. A "
                          "column cannot be assigned more than one value in the same clause. Modify the "
                          "clause to make sure that a column is updated only once. If this statement "
                          "updates or inserts columns into a view, column aliasing can conceal the "
                          "duplication in your code.");
            targets.push_back(i);
        }
    } else {
        // Without a list, identity and timestamp columns are skipped so values fill the rest in
        // table order; with IDENTITY_INSERT on, a list is required (8101).
        for (size_t i = 0; i < t.columns.size(); ++i) {
            const auto& def = t.columns[i].def;
            if (def.identity) {
                if (identityInsert)
                    raise(8101, 16, 1,
                          "An explicit value for the identity column in table '" + database + "." + t.obj.owner + "." +
                              t.obj.name +
                              "' can only be specified when a column list is used and IDENTITY_INSERT is ON.");
                continue;
            }
            if (def.type.type == SqlType::Timestamp) continue;
            targets.push_back(i);
        }
    }
    // These checks can fire only for columns named in a list, since the branch without one has
    // already skipped both kinds.
    for (size_t i : targets) {
        const auto& def = t.columns[i].def;
        if (def.identity && !identityInsert)
            raise(544, 16, 1,
                  "Cannot insert explicit value for identity column in table '" + t.obj.name +
                      "' when IDENTITY_INSERT is set to OFF.");
        if (def.type.type == SqlType::Timestamp)
            raise(273, 16, 1,
                  "Cannot insert an explicit value into a timestamp column. Use INSERT with a column list to "
                  "exclude the timestamp column, or insert a DEFAULT into the timestamp column.");
    }
    // With IDENTITY_INSERT on, the list must include the identity column (545); DEFAULT VALUES is
    // exempt.
    if (identityInsert && !s.defaultValues) {
        bool listed = false;
        for (size_t i : targets) listed = listed || t.columns[i].def.identity;
        if (!listed)
            raise(545, 16, 1,
                  "Explicit value must be specified for identity column in table '" + t.obj.name +
                      "' either when IDENTITY_INSERT is set to ON or when a replication user is inserting "
                      "into a NOT FOR REPLICATION identity column.");
    }
    return targets;
}

// With a column list the message says which side is longer: list (a, b) with VALUES (1, 2, 3)
// gives 110 and with VALUES (1) gives 109; without a list it is 213.
[[noreturn]] void valueCountMismatch(const Statement& s, size_t targetCount, size_t got) {
    if (!s.columns.empty()) {
        if (got > targetCount)
            raise(110, 15, 1,
                  "There are fewer columns in the INSERT statement than values specified in the VALUES "
                  "clause. The number of values in the VALUES clause must match the number of columns "
                  "specified in the INSERT statement.");
        raise(109, 15, 1,
              "There are more columns in the INSERT statement than values specified in the VALUES clause. "
              "The number of values in the VALUES clause must match the number of columns specified in "
              "the INSERT statement.");
    }
    raise(213, 16, 1, "Column name or number of supplied values does not match table definition.");
}
}  // namespace

// A parameter or declared variable standing alone; nullptr for anything else.
const Variable* Executor::declared(const Expr& e) const {
    // @@ globals are excluded, so only user variables and parameters match.
    if (e.kind != Expr::Variable || e.text.rfind("@@", 0) == 0) return nullptr;
    // A name with no lowercase letter is looked up as written, without upper-casing a copy.
    const bool upper = std::none_of(e.text.begin(), e.text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    const auto it = st_.variables.find(upper ? e.text : upperAscii(e.text));
    return it == st_.variables.end() ? nullptr : &it->second;
}

// Gathered before any is written: an INSERT ... SELECT may read the table it fills.
std::vector<Executor::SourceRow> Executor::insertSourceRows(const Statement& s, size_t targetCount) {
    std::vector<SourceRow> rows;
    // DEFAULT VALUES is one empty row: no column is assigned, so the writer fills every column.
    if (s.defaultValues) {
        rows.emplace_back();
    } else if (!s.values.empty()) {
        for (const auto& vals : s.values) {
            if (vals.size() != targetCount) valueCountMismatch(s, targetCount, vals.size());
            SourceRow row;
            for (const auto& e : vals) {
                // A DEFAULT marker becomes nullopt, which insert turns into the column's default.
                if (isDefaultMarker(*e))
                    row.emplace_back(std::nullopt);
                else if (const Variable* v = declared(*e))
                    row.emplace_back(std::make_pair(v->value, v->type));  // as binding it gives, without a binder
                else
                    row.emplace_back(evaluate(*e));
            }
            rows.push_back(std::move(row));
        }
    } else {
        Binder sb(env());
        CompiledQuery q = sb.compileSelect(*s.select);
        // The SELECT must yield exactly one column per target, else the same count errors as
        // VALUES.
        if (q.columns.size() != targetCount) valueCountMismatch(s, targetCount, q.columns.size());
        SqliteStatement stmt(db().handle(), q.sql, tsqlFailures());
        for (size_t i = 0; i < q.params.size(); ++i) stmt.bindValue(static_cast<int>(i + 1), q.params[i]);
        while (stmt.step()) {
            SourceRow row;
            for (size_t c = 0; c < q.columns.size(); ++c)
                row.emplace_back(
                    std::make_pair(columnValue(stmt.get(), static_cast<int>(c), q.columns[c].type), q.columns[c].type));
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

void Executor::insert(const Statement& s) {
    Database& d = db();
    Binder b(env());
    TableInfo t = writableTable(b, s.target);
    // IDENTITY_INSERT applies only to the table whose id the session recorded for it.
    const bool identityInsert = st_.identityInsertTable == t.obj.id;
    const std::vector<size_t> targets = insertTargets(s, t, identityInsert, d.name());
    const std::vector<SourceRow> rows = insertSourceRows(s, targets.size());

    SqliteSavepoint sp(d.handle(), tsqlFailures());
    TableWriter w(d, env(), t, [this](const Expr& e) { return evaluate(e); });
    std::optional<int64_t> identity;
    for (const auto& src : rows) {
        // Cancellation is checked before each row; a throw here leaves the savepoint uncommitted.
        stopIfCancelled();
        std::vector<std::optional<Value>> full(t.columns.size());
        for (size_t k = 0; k < src.size(); ++k) {
            const size_t col = targets[k];
            if (!src[k])
                full[col] = w.defaultValue(col);
            else
                full[col] = w.assign(src[k]->first, src[k]->second, col, "INSERT");
        }
        // identity is handed to each insert; if it is set after the loop, it becomes the session's
        // last identity.
        w.insert(std::move(full), identity);
    }
    sp.commit();
    if (identity) st_.lastIdentity = identity;
    st_.rowCount = static_cast<int64_t>(rows.size());
    done(true, rows.size());
}

// Finds the table to change and the FROM text. With a FROM clause, a base-table source whose
// exposed name matches the target becomes the target; otherwise the target table is bound as a
// source of its own, placed before the FROM items.
Executor::DmlTarget Executor::dmlTarget(const Statement& s, Binder& b) {
    DmlTarget out;
    if (!s.from.empty()) {
        out.fromSql = b.fromClause(s.from, out.scope);
        // The target names a FROM item by alias or by table name.
        for (const auto& src : out.scope.sources) {
            if (sameName(src.exposed, s.target.name) && !src.table.empty()) {
                auto ti = db().table(src.owner, src.table, st_.user);
                if (ti && !ti->isView()) {
                    out.table = *ti;
                    // The SQL alias is the text before the first '.' of the first column's bound
                    // SQL, e.g. "t3.c" gives "t3"; a source with no columns leaves it empty and
                    // falls to the branch below.
                    out.alias = src.columns.empty() ? std::string()
                                                    : src.columns[0].sql.substr(0, src.columns[0].sql.find('.'));
                }
                break;
            }
        }
    }
    // Also reached when a FROM exists but none of its items is the target: the target is
    // cross-joined with the FROM items, and WHERE must relate them.
    if (out.alias.empty()) {
        out.table = writableTable(b, s.target);
        out.alias = b.newAlias();
        // The target is exposed by its written alias, else by its table name, and its sources come
        // first in the scope.
        Scope own = b.tableScope(out.table, out.alias, s.targetAlias.empty() ? out.table.obj.name : s.targetAlias);
        for (auto& src : out.scope.sources) own.sources.push_back(src);
        out.scope = own;
        out.fromSql =
            quoteIdent(out.table.physical) + " AS " + out.alias + (out.fromSql.empty() ? "" : ", " + out.fromSql);
    }
    return out;
}

// Reads every target rowid and new value first and writes in a second pass, so each SET expression
// sees the rows as they were before the statement.
void Executor::update(const Statement& s) {
    Database& d = db();
    Binder b(env());
    auto [t, scope, fromSql, targetAlias] = dmlTarget(s, b);
    std::vector<std::pair<size_t, BExpr>> sets;
    for (const auto& [col, expr] : s.assignments) {
        const size_t i = columnIndex(t, col.back());
        if (t.columns[i].def.identity)
            raise(8102, 16, 1, "Cannot update identity column '" + t.columns[i].def.name + "'.");
        if (t.columns[i].def.type.type == SqlType::Timestamp) raise(272, 16, 1, "Cannot update a timestamp column.");
        // DEFAULT binds as a NULL placeholder; the real default is taken per row when writing.
        if (expr->kind == Expr::Func && expr->op == "DEFAULT") {
            BExpr nul;
            nul.sql = "NULL";
            nul.constant = Value{};
            nul.type = t.columns[i].def.type;
            sets.emplace_back(i, nul);
            continue;
        }
        sets.emplace_back(i, b.bind(*expr, scope));
    }
    // DISTINCT covers the rowid and the new values, so a row joined to several FROM rows appears
    // once only when their values agree.
    std::string sql = "SELECT DISTINCT " + targetAlias + ".rowid";
    for (const auto& [i, e] : sets) sql += ", " + e.sql;
    sql += " FROM " + fromSql;
    if (s.where) sql += " WHERE " + b.bind(*s.where, scope).sql;
    // TOP becomes LIMIT, bound with an empty scope so it can name no column.
    if (s.top) sql += " LIMIT " + b.bind(*s.top, Scope{}).sql;
    std::vector<std::pair<int64_t, std::vector<Value>>> rows;
    {
        SqliteStatement q(d.handle(), sql, tsqlFailures());
        for (size_t i = 0; i < b.params().size(); ++i) q.bindValue(static_cast<int>(i + 1), b.params()[i]);
        while (q.step()) {
            std::vector<Value> vals;
            for (size_t k = 0; k < sets.size(); ++k)
                vals.push_back(columnValue(q.get(), static_cast<int>(k + 1), sets[k].second.type));
            // Column 0 is the rowid; the new values start at column 1.
            rows.emplace_back(sqlite3_column_int64(q.get(), 0), std::move(vals));
        }
    }
    SqliteSavepoint sp(d.handle(), tsqlFailures());
    TableWriter w(d, env(), t, [this](const Expr& e) { return evaluate(e); });
    std::vector<size_t> changed;
    for (const auto& [i, e] : sets) changed.push_back(i);
    for (const auto& [rowid, vals] : rows) {
        stopIfCancelled();
        std::vector<std::pair<size_t, Value>> conv;
        for (size_t k = 0; k < sets.size(); ++k) {
            const size_t col = sets[k].first;
            const bool isDefault =
                s.assignments[k].second->kind == Expr::Func && s.assignments[k].second->op == "DEFAULT";
            conv.emplace_back(col,
                              isDefault ? w.defaultValue(col) : w.assign(vals[k], sets[k].second.type, col, "UPDATE"));
        }
        w.update(rowid, conv);
    }
    // Reference checks for the assigned columns run once after all rows are written, and are
    // skipped when no row matched.
    if (!rows.empty()) w.checkReferencesAfterUpdate(changed);
    sp.commit();
    st_.rowCount = static_cast<int64_t>(rows.size());
    done(true, rows.size());
}

void Executor::remove(const Statement& s) {
    Database& d = db();
    Binder b(env());
    auto [t, scope, fromSql, targetAlias] = dmlTarget(s, b);
    // DISTINCT lists each target row once even when the FROM joins it to several rows.
    std::string sql = "SELECT DISTINCT " + targetAlias + ".rowid FROM " + fromSql;
    if (s.where) sql += " WHERE " + b.bind(*s.where, scope).sql;
    if (s.top) sql += " LIMIT " + b.bind(*s.top, Scope{}).sql;
    std::vector<int64_t> rowids;
    {
        SqliteStatement q(d.handle(), sql, tsqlFailures());
        for (size_t i = 0; i < b.params().size(); ++i) q.bindValue(static_cast<int>(i + 1), b.params()[i]);
        while (q.step()) rowids.push_back(sqlite3_column_int64(q.get(), 0));
    }
    SqliteSavepoint sp(d.handle(), tsqlFailures());
    TableWriter w(d, env(), t, [this](const Expr& e) { return evaluate(e); });
    w.remove(rowids);
    sp.commit();
    st_.rowCount = static_cast<int64_t>(rowids.size());
    done(true, rowids.size());
}

// Creates the table from the query's result columns, then copies each row with a direct INSERT
// into its physical table, without the table writer.
void Executor::selectInto(const CompiledQuery& q) {
    Database& d = db();
    TableDef def;
    def.owner = ownerFor(*q.into);
    def.name = q.into->name;
    for (size_t i = 0; i < q.columns.size(); ++i) {
        const auto& c = q.columns[i];
        // A column with an empty name is refused with 1038 before the table is created.
        if (c.name.empty())
            raise(1038, 15, 5,
                  "An object or column name is missing or empty. For SELECT INTO statements, verify each "
                  "column has a name. For other statements, look for empty alias names. Aliases defined as "
                  "\"\" or [] are not allowed. Change the alias to a valid name.");
        ColumnDef col;
        col.name = c.name;
        col.type = c.type;
        if (col.type.type == SqlType::SqlVariant) col.type = {SqlType::NVarChar, 128};
        col.nullable = c.nullable;
        col.identity = c.identity;
        def.columns.push_back(col);
    }
    SqliteSavepoint sp(d.handle(), tsqlFailures());
    d.createTable(def);
    // The new table is read back for its physical table and column names.
    auto t = d.table(def.owner, def.name, st_.user);
    uint64_t rows = 0;
    if (t) {
        std::string cols, marks;
        for (size_t i = 0; i < t->columns.size(); ++i) {
            cols += (i ? ", " : "") + quoteIdent(t->columns[i].physical);
            // Numbered markers ?1, ?2, ... match the bind positions used below.
            marks += (i ? ", ?" : "?") + std::to_string(i + 1);
        }
        SqliteStatement src(d.handle(), q.sql, tsqlFailures());
        for (size_t i = 0; i < q.params.size(); ++i) src.bindValue(static_cast<int>(i + 1), q.params[i]);
        SqliteStatement ins(d.handle(),
                            "INSERT INTO " + quoteIdent(t->physical) + " (" + cols + ") VALUES (" + marks + ")",
                            tsqlFailures());
        int64_t maxIdentity = 0;
        bool anyIdentity = false;
        while (src.step()) {
            for (size_t c = 0; c < q.columns.size(); ++c) {
                // Each value is read at the new column's type.
                Value v = columnValue(src.get(), static_cast<int>(c), t->columns[c].def.type);
                // The largest int64_t identity value copied is handed to noteIdentityValue after
                // the copy; an identity value held in any other form is not counted.
                if (t->columns[c].def.identity)
                    if (auto p = std::get_if<int64_t>(&v.v)) {
                        maxIdentity = std::max(maxIdentity, *p);
                        anyIdentity = true;
                    }
                ins.bindValue(static_cast<int>(c + 1), v);
            }
            ins.step();
            // The insert statement is reset for reuse with the next row.
            ins.reset();
            ++rows;
            // Cancellation is checked after each copied row.
            stopIfCancelled();
        }
        if (anyIdentity) d.noteIdentityValue(t->obj.id, maxIdentity);
    }
    sp.commit();
    st_.rowCount = static_cast<int64_t>(rows);
    done(true, rows);
}

}  // namespace standin::sql
