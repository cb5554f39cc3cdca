// DDL statements and procedure calls.
#include "sql/Errors.h"
#include "sql/Executor.h"
#include "sql/Lexer.h"
#include "sql/Parser.h"
#include "sql/SqliteErrors.h"
#include "sql/TableWriter.h"
#include "sql/Values.h"

namespace standin::sql {

namespace {
// A database part is allowed only when it names the current database, compared with sameName; any
// other raises 2760.
void checkDatabasePart(const ObjectName& n, Database& d) {
    if (!n.db.empty() && !sameName(n.db, d.name()))
        raise(2760, 16, 1,
              "The specified schema name \"" + n.db +
                  "\" either does not exist or you do not have permission to use it.");
}
}  // namespace

void Executor::createTable(const Statement& s) {
    Database& d = db();
    checkDatabasePart(s.target, d);
    TableDef def = s.table;
    // The owner comes from the name's schema part through ownerFor.
    def.owner = ownerFor(s.target);
    // The savepoint is committed only once createTable returns.
    SqliteSavepoint sp(d.handle(), tsqlFailures());
    d.createTable(def);
    sp.commit();
    done(false, 0);
}

void Executor::alterTable(const Statement& s) {
    Database& d = db();
    const std::string owner = ownerFor(s.target);
    Binder b(env());
    // Resolving the table gives the catalogue's owner and name, which the changes below use
    // instead of the name as written.
    TableInfo t = b.resolveTable(s.target);
    SqliteSavepoint sp(d.handle(), tsqlFailures());
    // Rows already there take a NOT NULL column's DEFAULT as an INSERT would: exact, and converted.
    const Database::DefaultEvaluator fill = [this](const std::string& text, const ColumnType& type) {
        return std::optional<Value>(defaultValueOf(text, type, [this](const Expr& e) { return evaluate(e); }));
    };
    // Additions run before drops, so a constraint added in the same statement can refer to a
    // column added just before.
    for (const auto& c : s.addColumns) d.addColumn(t.obj.owner, t.obj.name, c, fill);
    for (const auto& c : s.addConstraints) d.addConstraint(t.obj.owner, t.obj.name, c);
    for (const auto& c : s.dropColumns) d.dropColumn(t.obj.owner, t.obj.name, c);
    for (const auto& c : s.dropConstraints) d.dropConstraint(t.obj.owner, t.obj.name, c);
    sp.commit();
    (void)owner;
    done(false, 0);
}

void Executor::createIndex(const Statement& s) {
    Database& d = db();
    SqliteSavepoint sp(d.handle(), tsqlFailures());
    // findObject resolves the name for the session's user; an existing object decides the owner,
    // otherwise ownerFor does.
    auto obj = d.findObject(s.target.owner, s.target.name, st_.user);
    d.createIndex(obj ? obj->owner : ownerFor(s.target), s.target.name, s.index);
    sp.commit();
    done(false, 0);
}

void Executor::createView(const Statement& s) {
    Database& d = db();
    Binder b(env());
    CompiledQuery q = b.compileSelect(*s.select);
    // Raised whenever the counts differ, whether the list is shorter or longer, though the text
    // says fewer.
    if (!s.columns.empty() && s.columns.size() != q.columns.size())
        raise(8159, 16, 1, "'" + s.target.name + "' has fewer columns than were specified in the column list.");
    std::vector<ColumnDef> cols;
    for (size_t i = 0; i < q.columns.size(); ++i) {
        ColumnDef c;
        c.name = s.columns.empty() ? q.columns[i].name : s.columns[i];
        // An expression with no alias has an empty name and is refused with 4511, giving its
        // 1-based position.
        if (c.name.empty())
            raise(4511, 16, 1,
                  "Create View or Function failed because no column name was specified for column " +
                      std::to_string(i + 1) + ".");
        // Each name is compared with all earlier ones through sameName, so a duplicate raises
        // 4506.
        for (size_t k = 0; k < i; ++k)
            if (sameName(cols[k].name, c.name))
                raise(4506, 16, 1,
                      "Column names in each view or function must be unique. Column name '" + c.name +
                          "' in view or function '" + s.target.name + "' is specified more than once.");
        c.type = q.columns[i].type;
        // A sql_variant column is stored as nvarchar(128).
        if (c.type.type == SqlType::SqlVariant) c.type = {SqlType::NVarChar, 128};
        c.nullable = q.columns[i].nullable;
        c.identity = q.columns[i].identity;
        cols.push_back(c);
    }
    SqliteSavepoint sp(d.handle(), tsqlFailures());
    d.createView(ownerFor(s.target), s.target.name, s.text, cols);
    sp.commit();
    done(false, 0);
}

void Executor::createModule(const Statement& s) {
    Database& d = db();
    std::string parentOwner, parentTable;
    // Only a trigger ("TR") has a parent table; it is resolved so the stored parent is the
    // catalogue's owner and name.
    if (s.moduleKind == "TR") {
        Binder b(env());
        TableInfo t = b.resolveTable(s.parent);
        parentOwner = t.obj.owner;
        parentTable = t.obj.name;
    }
    SqliteSavepoint sp(d.handle(), tsqlFailures());
    d.createModule(s.moduleKind, ownerFor(s.target), s.target.name, s.text, parentOwner, parentTable);
    sp.commit();
    done(false, 0);
}

void Executor::drop(const Statement& s) {
    Database& d = db();
    for (const auto& n : s.dropNames) {
        auto obj = d.findObject(n.owner, n.name, st_.user);
        const std::string owner = obj ? obj->owner : ownerFor(n);
        // Each name has its own savepoint, so names dropped before a failing one stay dropped.
        SqliteSavepoint sp(d.handle(), tsqlFailures());
        if (s.moduleKind == "U")
            d.dropTable(owner, n.name);
        else
            d.dropModule(s.moduleKind, owner, n.name);
        sp.commit();
        // Dropping the table that has IDENTITY_INSERT on clears that setting.
        if (obj && obj->id == st_.identityInsertTable) st_.identityInsertTable = 0;
    }
    done(false, 0);
}

void Executor::dropIndex(const Statement& s) {
    Database& d = db();
    for (const auto& [table, index] : s.dropIndexes) {
        auto obj = d.findObject(table.owner, table.name, st_.user);
        // Each index is dropped in its own savepoint, as with DROP above.
        SqliteSavepoint sp(d.handle(), tsqlFailures());
        d.dropIndex(obj ? obj->owner : ownerFor(table), table.name, index);
        sp.commit();
    }
    done(false, 0);
}

void Executor::truncate(const Statement& s) {
    Database& d = db();
    Binder b(env());
    TableInfo t = b.resolveTable(s.target);
    SqliteSavepoint sp(d.handle(), tsqlFailures());
    d.truncate(t.obj.owner, t.obj.name);
    sp.commit();
    done(false, 0);
}

void Executor::exec(const Statement& s) {
    if (s.procName.empty()) {
        // EXEC ('...'): the text runs as a batch of its own.
        auto [v, t] = evaluate(*s.expr);
        // The EXEC statement's own done is sent before the inner batch runs, so the inner results
        // follow it.
        done(false, 0);
        runBatch(valueText(v, t));
        return;
    }
    std::vector<std::pair<std::string, Value>> args;
    for (const auto& [name, e] : s.args) {
        // A DEFAULT argument is passed as NULL.
        if (e->kind == Expr::Func && e->op == "DEFAULT") {
            args.emplace_back(name, Value{});
            continue;
        }
        args.emplace_back(name, evaluate(*e).first);
    }
    callProcedure(s.procName, args);
}

void Executor::executeSql(const std::string& text, const std::string& paramDefs,
                          const std::vector<std::pair<std::string, Value>>& args) {
    // "@a int, @b nvarchar(10)": declare, then assign by name or position.
    std::vector<std::pair<std::string, ColumnType>> decls;
    if (!paramDefs.empty()) {
        std::string sql = "DECLARE " + paramDefs;
        // Cut with its leading space and in any case, so "@r int OUTPUT" becomes "@r int".
        for (size_t i = 0; i + 7 <= sql.size(); ++i) {
            // OUTPUT markers are not part of a DECLARE.
            if (upperAscii(sql.substr(i, 7)) == " OUTPUT") sql.erase(i, 7);
        }
        auto stmts = parseBatch(sql);
        if (!stmts.empty()) decls = stmts[0]->declarations;
    }
    // The outer variables are put aside, so the inner batch sees only its parameters.
    auto saved = st_.variables;
    std::unordered_map<std::string, Variable> vars;
    for (size_t i = 0; i < decls.size(); ++i) {
        Variable v;
        v.type = decls[i].second;
        vars[upperAscii(decls[i].first)] = v;
    }
    size_t pos = 0;
    for (const auto& [name, value] : args) {
        // An unnamed argument takes the declared parameter at its position, a named one its name;
        // both advance the position, so for "@a int, @b int" the arguments (1, @b = 2) set @A then
        // @B.
        std::string key =
            name.empty() ? (pos < decls.size() ? upperAscii(decls[pos].first) : std::string()) : upperAscii(name);
        ++pos;
        auto it = vars.find(key);
        // An argument naming no declared parameter is ignored.
        if (it == vars.end()) continue;
        // The value is stored as given, without conversion to the declared type.
        it->second.value = value;
    }
    st_.variables = vars;
    runBatch(text);
    // Outer variables return after the batch and overwrite same-named inner ones; names starting
    // with @@ keep what the inner batch left, and inner variables with new names remain.
    for (auto& [k, v] : saved)
        if (k.rfind("@@", 0) != 0) st_.variables[k] = v;
}

void Executor::callProcedure(const std::string& name, const std::vector<std::pair<std::string, Value>>& args) {
    const std::string upper = upperAscii(name);
    // sp_executesql runs here as a batch; its first argument is the text and its second the
    // parameter definitions.
    if (upper == "SP_EXECUTESQL") {
        if (args.empty())
            raise(201, 16, 4,
                  "Procedure or function 'sp_executesql' expects parameter '@statement', which was not supplied.");
        const std::string text = args[0].second.isNull() ? "" : valueText(args[0].second, {SqlType::NVarChar, -1});
        const std::string defs =
            args.size() > 1 && !args[1].second.isNull() ? valueText(args[1].second, {SqlType::NVarChar, -1}) : "";
        // The arguments after the first two; the min keeps the start within args when fewer are
        // given.
        std::vector<std::pair<std::string, Value>> rest(args.begin() + std::min<size_t>(2, args.size()), args.end());
        executeSql(text, defs, rest);
        sink_.returnStatus(0);
        done(false, 0);
        return;
    }
    ProcResult r;
    if (st_.server->isServerProcedure(name)) {
        r = st_.server->callServerProcedure(name, args);
    } else {
        Database& d = db();
        auto obj = d.findObject("", name, st_.user);
        if (obj && obj->type == "P") {
            // Stored procedure bodies are kept, not run.
            sink_.returnStatus(0);
            done(false, 0);
            return;
        }
        r = d.callProcedure(name, args, st_.user);
    }
    // Messages go out before the result sets, then each set is sent with its own done.
    for (const auto& m : r.infos) sink_.info(m);
    for (const auto& set : r.sets) {
        std::vector<ResultColumn> cols;
        for (const auto& c : set.columns) {
            ResultColumn rc;
            rc.name = c.name;
            rc.type = c.type;
            rc.nullable = c.nullable;
            cols.push_back(rc);
        }
        sink_.columns(cols);
        uint64_t n = 0;
        for (const auto& row : set.rows) {
            ++n;
            // The row count is raised before sending, so a row the sink refuses is still included
            // in the done count.
            if (!sink_.row(row)) break;
        }
        // The count is sent unless NOCOUNT is on.
        sink_.done(!st_.nocount, n, false);
    }
    sink_.returnStatus(r.returnStatus);
    done(false, 0);
}

// Entry point for a procedure call request: a SqlError is reported and closed with an error done
// instead of propagating.
void Executor::runProcedure(const std::string& name, const std::vector<Param>& params) {
    std::vector<std::pair<std::string, Value>> args;
    for (const auto& p : params) args.emplace_back(p.name, p.value);
    refreshGlobals();
    try {
        callProcedure(name, args);
    } catch (const SqlError& e) {
        reportError(e, nullptr);
        sink_.done(false, 0, true);
    }
}

}  // namespace standin::sql
