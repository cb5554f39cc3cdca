/*
 * Runs a session's parsed statements against the current database's SQLite connection and streams
 * columns, rows, messages and done markers to the reply sink. runBatch parses the text and
 * runStatements lays the statements out as flow steps (run, test, jump, stop) and walks them.
 * Before each run or test the @@ globals are rebuilt, and after a success @@ERROR is reset.
 * runStatement dispatches on the statement kind. A SqlError is reported, and then, by severity,
 * XACT_ABORT and error number, the batch goes on, skips a failed condition's body, or stops.
 * Transactions map onto one outer SQLite savepoint, with numbered savepoints for SAVE TRANSACTION.
 */
#include "sql/Executor.h"

#include "sql/ControlFlow.h"
#include "sql/Errors.h"
#include "sql/Functions.h"
#include "sql/Interrupt.h"
#include "sql/Lexer.h"
#include "sql/Parser.h"
#include "sql/SqliteErrors.h"
#include "sql/Values.h"
#include "types/ServerStats.h"

#include <sqlite3.h>
#include <algorithm>

namespace standin::sql {

namespace {
// Fixed text reported as @@VERSION by refreshGlobals.
const char* const kVersion =
    "Microsoft SQL Server 2008 R2 (RTM) - 10.50.1600.1 (X64) \n\tApr  2 2010 15:48:46 \n\tCopyright (c) Microsoft "
    "Corporation\n\tDeveloper Edition (64-bit) on Windows NT 6.1 <X64> (Build 7601: Service Pack 1)\n";

// Builds a session variable of type t; a Numeric ignores len and always takes the shape {Numeric,
// 0, 38, 0}.
Variable var(SqlType t, Value v, int32_t len = 0) {
    Variable x;
    x.type = {t, len};
    if (t == SqlType::Numeric) x.type = {t, 0, 38, 0};
    x.value = std::move(v);
    return x;
}

Value intValue(int64_t n) {
    Value v;
    v.v = n;
    return v;
}

Value textValue(const std::string& s) {
    Value v;
    v.v = s;
    return v;
}
}  // namespace

// Looks the database up again on every call, so a database that has gone raises 911 here.
// ensureFunctions runs again only when the database differs from the one last prepared, for
// example after USE.
Database& Executor::db() {
    Database* d = st_.server->database(st_.database);
    if (!d)
        raise(911, 16, 1,
              "Database '" + st_.database + "' does not exist. Make sure that the name is entered correctly.");
    if (d != functionsReady_) {
        ensureFunctions(d->handle());
        functionsReady_ = d;
    }
    return *d;
}

// Calls db(), so it can raise 911 too; the binder gets a pointer to the live variable map, not a
// copy.
BindEnv Executor::env() {
    BindEnv e;
    e.server = st_.server;
    e.db = &db();
    e.user = st_.user;
    e.login = st_.login;
    e.compatLevel = st_.compatLevel;
    e.variables = &st_.variables;
    return e;
}

// Rewrites each @@ value from session state before every run or test step, so a statement sees
// counts left by the one before it.
void Executor::refreshGlobals() {
    auto& v = st_.variables;
    Value ident;
    // With no identity generated yet, @@IDENTITY stays a null Numeric.
    if (st_.lastIdentity) ident.v = Decimal{*st_.lastIdentity, 0};
    v["@@IDENTITY"] = var(SqlType::Numeric, ident);
    v["@@ROWCOUNT"] = var(SqlType::Int, intValue(st_.rowCount));
    v["@@TRANCOUNT"] = var(SqlType::Int, intValue(st_.tranCount));
    v["@@SPID"] = var(SqlType::SmallInt, intValue(st_.spid));
    v["@@VERSION"] = var(SqlType::NVarChar, textValue(kVersion), 300);
    v["@@SERVERNAME"] = var(SqlType::NVarChar, textValue("localhost"), 128);
    v["@@SERVICENAME"] = var(SqlType::NVarChar, textValue("MSSQLSERVER"), 128);
    v["@@LANGUAGE"] = var(SqlType::NVarChar, textValue("us_english"), 128);
    v["@@MAX_PRECISION"] = var(SqlType::TinyInt, intValue(38));
    v["@@TEXTSIZE"] = var(SqlType::Int, intValue(st_.textSize));
    v["@@DATEFIRST"] = var(SqlType::TinyInt, intValue(7));
    v["@@LOCK_TIMEOUT"] = var(SqlType::Int, intValue(-1));
    v["@@OPTIONS"] = var(SqlType::Int, intValue(5496));
    v["@@MICROSOFTVERSION"] = var(SqlType::Int, intValue(171050560));
    v["@@MAX_CONNECTIONS"] = var(SqlType::Int, intValue(32767));
    v["@@PACK_RECEIVED"] = var(SqlType::Int, intValue(clientPackets()));
    v["@@DBTS"] = var(
        SqlType::VarBinary,
        [] {
            Value b;
            b.v = Bytes{{0, 0, 0, 0, 0, 0, 0x07, 0xD1}};
            return b;
        }(),
        8);
    // Created only if absent, so the number reportError stored after a failure survives into the
    // next statement; runStatements sets it back to 0 after each success.
    if (!v.count("@@ERROR")) v["@@ERROR"] = var(SqlType::Int, intValue(0));
}

// The row count is sent only when the caller says it is meaningful and NOCOUNT is off; error paths
// call sink_.done directly with the last argument true instead.
void Executor::done(bool countValid, uint64_t rows) { sink_.done(countValid && !st_.nocount, rows, false); }

// Every compile error, plus the four run-time numbers listed, ends the rest of the batch; any
// other error lets the next step run.
bool Executor::abortsBatch(int32_t number) const {
    if (compileError(number)) return true;
    switch (number) {
        case 245:
        case 241:
        case 8114:
        case 3617:
            return true;
        default:
            return false;
    }
}

// Numbers treated as compile errors; runStatements uses this to exempt them from the XACT_ABORT
// rollback.
bool Executor::compileError(int32_t number) {
    switch (number) {
        case 102:
        case 105:
        case 156:
        case 137:
        case 195:
        case 207:
        case 208:
        case 209:
        case 4104:
        case 4145:
        case 4147:
        case 8180:
        case 911:
            return true;
        default:
            return false;
    }
}

// Does nothing outside a transaction. Counters are cleared before the SQLite calls, and RELEASE
// follows ROLLBACK TO because SQLite leaves the savepoint on its stack after rolling back to it.
void Executor::rollbackOpenTransaction() {
    if (st_.tranCount == 0) return;
    st_.tranCount = 0;
    st_.savepoints.clear();
    sqlite3* h = db().handle();
    execSql(h, "ROLLBACK TO tsql_user_tran", tsqlFailures());
    execSql(h, "RELEASE tsql_user_tran", tsqlFailures());
}

void Executor::reportError(const SqlError& e, const Statement* s) {
    Message m = e.msg;
    if (s && m.line <= 1) m.line = s->line;
    sink_.error(m);
    for (Message more : e.more) {
        if (s && more.line <= 1) more.line = s->line;
        // Follow-up messages of severity 10 or less go out as information, not errors.
        if (more.severity <= 10)
            sink_.info(more);
        else
            sink_.error(more);
    }
    st_.variables["@@ERROR"] = var(SqlType::Int, intValue(m.number));
}

void Executor::runBatch(std::string_view sql) {
    std::vector<StmtPtr> stmts;
    try {
        // A parse failure reports once and ends with an error done, so no statement of the batch
        // runs.
        stmts = parseBatch(sql);
    } catch (const SqlError& e) {
        reportError(e, nullptr);
        sink_.done(false, 0, true);
        return;
    }
    runStatements(stmts);
}

void Executor::runStatements(const std::vector<StmtPtr>& stmts) {
    std::vector<FlowStep> flow;
    try {
        flow = layOutFlow(stmts);
    } catch (const SqlError& e) {
        reportError(e, nullptr);
        sink_.done(false, 0, true);
        return;
    }
    size_t at = 0;
    while (at < flow.size()) {
        const FlowStep& step = flow[at];
        const Statement& s = *step.stmt;
        size_t next = at + 1;
        try {
            // A loop of short statements never gives SQLite a long one to stop.
            stopIfCancelled();
            // Stop and Jump steps neither rebuild the globals nor touch @@ERROR.
            if (step.kind == FlowStep::Stop) return;
            if (step.kind == FlowStep::Jump) {
                at = step.target;
                continue;
            }
            refreshGlobals();
            if (step.kind == FlowStep::Test) {
                // A false condition jumps to the step's target, past the body it governs.
                if (!condition(s)) next = step.target;
            } else {
                runStatement(s);
            }
            // Only a success resets @@ERROR, so the statement right after a failure still sees the
            // failure's number.
            st_.variables["@@ERROR"] = var(SqlType::Int, intValue(0));
        } catch (const SqlError& e) {
            reportError(e, &s);
            // Every caught error closes its statement with an error done before the batch decides
            // whether to go on.
            sink_.done(false, 0, true);
            // RAISERROR's own errors never end the batch or the transaction
            // below severity 20.
            const bool raised = step.kind == FlowStep::Run && s.kind == Statement::Raiserror;
            // A RAISERROR of severity 20 or more ends the batch but leaves any open transaction
            // alone.
            if (raised && e.msg.severity >= 20) return;
            // With XACT_ABORT ON a run-time error (a cancel included) ends
            // the batch and rolls back the whole open transaction.
            if (!raised && st_.xactAbort && e.msg.severity >= 11 && !compileError(e.msg.number)) {
                // For example, with XACT_ABORT ON inside BEGIN TRAN, error 8114 at severity 16
                // rolls back and ends the batch. Error 207 is a compile error, so it skips this
                // branch and ends the batch through abortsBatch, leaving the transaction open.
                rollbackOpenTransaction();
                return;
            }
            if (abortsBatch(e.msg.number)) return;
            // A condition that fails skips what it governs.
            if (step.kind == FlowStep::Test) next = step.after;
        }
        // The Test case's catch has already replaced next with step.after, so an erroring
        // condition skips its body.
        at = next;
    }
}

void Executor::runStatement(const Statement& s) {
    // FMTONLY ON describes results and changes nothing.
    if (st_.fmtOnly && (s.kind == Statement::Insert || s.kind == Statement::Update || s.kind == Statement::Delete ||
                        s.kind == Statement::InsertBulk)) {
        // The write is skipped and only an uncounted done is sent.
        done(false, 0);
        return;
    }
    switch (s.kind) {
        case Statement::Select:
            select(s);
            return;
        case Statement::Insert:
            insert(s);
            return;
        case Statement::InsertBulk:
            insertBulk(s);
            return;
        case Statement::Update:
            update(s);
            return;
        case Statement::Delete:
            remove(s);
            return;
        case Statement::CreateTable:
            createTable(s);
            return;
        case Statement::AlterTable:
            alterTable(s);
            return;
        case Statement::CreateIndex:
            createIndex(s);
            return;
        case Statement::CreateView:
            createView(s);
            return;
        case Statement::CreateModule:
            createModule(s);
            return;
        case Statement::Drop:
            drop(s);
            return;
        case Statement::DropIndex:
            dropIndex(s);
            return;
        case Statement::Truncate:
            truncate(s);
            return;
        case Statement::Exec:
            exec(s);
            return;
        case Statement::Use:
            use(s);
            return;
        case Statement::CreateDatabase:
            createDatabase(s);
            return;
        case Statement::DropDatabase:
            dropDatabase(s);
            return;
        case Statement::AlterDatabase:
            alterDatabase(s);
            return;
        case Statement::Set:
            set(s);
            return;
        case Statement::Begin:
        case Statement::Commit:
        case Statement::Rollback:
        case Statement::Save:
            transaction(s);
            return;
        case Statement::Print: {
            // A null value prints as an empty information message, number 0 and severity 0.
            auto [v, t] = evaluate(*s.expr);
            Message m = makeMessage(0, 0, 1, v.isNull() ? std::string() : valueText(v, t));
            m.line = s.line;
            sink_.info(m);
            done(false, 0);
            return;
        }
        case Statement::Declare:
            declare(s);
            return;
        case Statement::Raiserror:
            raiserror(s);
            return;
        // Kinds not listed produce no reply at all, not even a done.
        default:
            return;
    }
}

std::pair<Value, ColumnType> Executor::evaluate(const Expr& e) {
    // Binds with an empty scope, so only variables, parameters and constants can be named.
    Binder b(env());
    Scope none;
    BExpr x = b.bind(e, none);
    // A variable or parameter is its value: no statement needed to read it.
    if (x.constant && (b.params().empty() || e.kind == Expr::Variable)) return {*x.constant, x.type};
    // Anything else runs as "SELECT <expr>", with the binder's collected parameters bound in order
    // from 1.
    SqliteStatement q(db().handle(), "SELECT " + x.sql, tsqlFailures());
    for (size_t i = 0; i < b.params().size(); ++i) q.bindValue(static_cast<int>(i + 1), b.params()[i]);
    // A query that yields no row gives a null value of the bound type.
    if (!q.step()) return {Value{}, x.type};
    return {columnValue(q.get(), 0, x.type), x.type};
}

// An unqualified name belongs to the session's current user.
std::string Executor::ownerFor(const ObjectName& n) { return n.owner.empty() ? st_.user : n.owner; }

void Executor::select(const Statement& s) {
    // One assigning item is enough to send the whole SELECT to selectAssign.
    for (const auto& item : s.select->parts[0].items)
        if (!item.assignTo.empty()) {
            selectAssign(s);
            return;
        }
    Binder b(env());
    CompiledQuery q = b.compileSelect(*s.select);
    // Any raw INTO target is refused with error 7403 before anything runs.
    if (!q.intoRaw.empty())
        raise(7403, 16, 1, "The OLE DB provider \"Microsoft.Jet.OLEDB.4.0\" has not been registered.");
    if (q.into) {
        selectInto(q);
        return;
    }
    SqliteStatement stmt(db().handle(), q.sql, tsqlFailures());
    for (size_t i = 0; i < q.params.size(); ++i) stmt.bindValue(static_cast<int>(i + 1), q.params[i]);
    // Columns go out before the FMTONLY check, so FMTONLY still describes the result shape.
    sink_.columns(q.columns);
    if (st_.fmtOnly) {
        done(false, 0);
        return;
    }
    uint64_t rows = 0;
    std::vector<Value> values(q.columns.size());
    while (stmt.step()) {
        for (size_t c = 0; c < q.columns.size(); ++c)
            values[c] = columnValue(stmt.get(), static_cast<int>(c), q.columns[c].type);
        ++rows;
        // The count is raised before the sink is offered the row, so a row the sink refuses is
        // still counted.
        if (!sink_.row(values)) break;
    }
    // Becomes @@ROWCOUNT at the next refreshGlobals.
    st_.rowCount = static_cast<int64_t>(rows);
    done(true, rows);
}

void Executor::use(const Statement& s) {
    const std::string& name = s.target.name;
    Database* d = st_.server->database(name);
    if (!d) raise(911, 16, 1, "Database '" + name + "' does not exist. Make sure that the name is entered correctly.");
    // The login must map to a user in the target database; both checks come before any session
    // state changes.
    auto user = d->userOfLogin(st_.login);
    if (!user)
        raise(916, 14, 1,
              "The server principal \"" + st_.login + "\" is not able to access the database \"" + d->name() +
                  "\" under the current security context.");
    const std::string from = st_.database;
    // The handle from useDatabase keeps the new database from being dropped while the session is
    // in it.
    st_.databaseUse = st_.server->useDatabase(d->name());
    st_.database = d->name();
    st_.user = *user;
    // IDENTITY_INSERT names a table id, which belongs to the old database, so it is switched off.
    st_.identityInsertTable = 0;
    sink_.databaseChanged(from, st_.database);
    sink_.info(makeMessage(5701, 0, 1, "Changed database context to '" + st_.database + "'."));
    done(false, 0);
}

void Executor::set(const Statement& s) {
    const std::string& opt = s.setOption;
    if (!opt.empty() && opt[0] == '@') {
        // Variables are looked up by their uppercased name.
        const std::string key = upperAscii(opt);
        auto it = st_.variables.find(key);
        if (it == st_.variables.end()) raise(137, 15, 1, "Must declare the scalar variable \"" + opt + "\".");
        auto [v, t] = evaluate(*s.expr);
        // The new value is converted to the variable's declared type.
        it->second.value = convertValue(v, t, it->second.type, 0, false);
        done(false, 0);
        return;
    }
    // Only the first word is the setting; it is uppercased, so "on" counts as ON.
    const std::string value = s.setWords.empty() ? std::string() : upperAscii(s.setWords[0]);
    if (opt == "IDENTITY_INSERT") {
        Binder b(env());
        auto t = db().table(s.target.owner, s.target.name, st_.user);
        if (!t || t->isView())
            raise(1088, 16, 11,
                  "Cannot find the object \"" + s.target.text() +
                      "\" because it does not exist or you do not have permissions.");
        bool hasIdentity = false;
        for (const auto& c : t->columns) hasIdentity = hasIdentity || c.def.identity;
        if (!hasIdentity)
            raise(8106, 16, 1,
                  "Table '" + t->obj.owner + "." + t->obj.name +
                      "' does not have the identity property. Cannot perform SET operation.");
        if (value == "ON") {
            // Only one table per session can have IDENTITY_INSERT ON; turning ON the same table
            // again is allowed.
            if (st_.identityInsertTable && st_.identityInsertTable != t->obj.id)
                raise(8107, 16, 1,
                      "IDENTITY_INSERT is already ON for table '" + st_.identityInsertName +
                          "'. Cannot perform SET operation for table '" + t->obj.owner + "." + t->obj.name + "'.");
            st_.identityInsertTable = t->obj.id;
            st_.identityInsertName = db().name() + "." + t->obj.owner + "." + t->obj.name;
        } else if (st_.identityInsertTable == t->obj.id) {
            st_.identityInsertTable = 0;
        }
        done(false, 0);
        return;
    }
    static const char* const known[] = {
        "ANSI_NULLS",
        "QUOTED_IDENTIFIER",
        "TEXTSIZE",
        "DATEFORMAT",
        "NOCOUNT",
        "LANGUAGE",
        "CONCAT_NULL_YIELDS_NULL",
        "ANSI_WARNINGS",
        "ANSI_PADDING",
        "ARITHABORT",
        "IMPLICIT_TRANSACTIONS",
        "LOCK_TIMEOUT",
        "TRANSACTION",
        "ANSI_NULL_DFLT_ON",
        "ANSI_NULL_DFLT_OFF",
        "ANSI_DEFAULTS",
        "CURSOR_CLOSE_ON_COMMIT",
        "DATEFIRST",
        "ROWCOUNT",
        "NUMERIC_ROUNDABORT",
        "XACT_ABORT",
        "FMTONLY",
        "NOEXEC",
        "PARSEONLY",
        "SHOWPLAN_TEXT",
        "STATISTICS",
        "DEADLOCK_PRIORITY",
        "ARITHIGNORE",
        "FORCEPLAN",
        "QUERY_GOVERNOR_COST_LIMIT",
        "REMOTE_PROC_TRANSACTIONS",
        "CONTEXT_INFO",
        "NO_BROWSETABLE",
    };
    // Extra options come from words prefixed with '+', and all of them get the same setting.
    std::vector<std::string> options{opt};
    for (size_t i = 1; i < s.setWords.size(); ++i)
        if (s.setWords[i][0] == '+') options.push_back(s.setWords[i].substr(1));
    for (const auto& o : options) {
        bool ok = false;
        for (const char* k : known) ok = ok || o == k;
        // Options are checked one at a time, so options earlier in the list have already taken
        // effect when a later unknown one raises 195.
        if (!ok) raise(195, 15, 1, "'" + o + "' is not a recognized SET option.");
        // Only these five options change state; the other known options are accepted and ignored.
        if (o == "NOCOUNT") st_.nocount = value == "ON";
        if (o == "XACT_ABORT") st_.xactAbort = value == "ON";
        if (o == "FMTONLY") st_.fmtOnly = value == "ON";
        // An empty or negative size means the maximum: SET TEXTSIZE -1 stores 2147483647, while
        // SET TEXTSIZE 65536 stores 65536.
        if (o == "TEXTSIZE") st_.textSize = value.empty() || value[0] == '-' ? 2147483647 : std::stoi(value);
        if (o == "LANGUAGE") sink_.info(makeMessage(5703, 0, 1, "Changed language setting to us_english."));
    }
    done(false, 0);
}

namespace {
// SQLite compares savepoint names without regard to case and SQL Server
// with it, so a savepoint is known to SQLite by its place on the stack.
std::string savepointName(size_t place) { return "tsql_save_" + std::to_string(place); }
}  // namespace

void Executor::transaction(const Statement& s) {
    sqlite3* h = db().handle();
    if (s.kind == Statement::Begin) {
        // Only the outermost BEGIN opens a SQLite savepoint and records the transaction's name;
        // nested BEGINs only raise the count.
        if (st_.tranCount == 0) {
            execSql(h, "SAVEPOINT tsql_user_tran", tsqlFailures());
            st_.tranName = s.tranName;
            st_.savepoints.clear();
        }
        ++st_.tranCount;
    } else if (s.kind == Statement::Save) {
        if (st_.tranCount == 0) raise(628, 16, 0, "Cannot issue SAVE TRANSACTION when there is no active transaction.");
        // The place is the stack size before the push, so the first SAVE creates tsql_save_0.
        execSql(h, "SAVEPOINT " + savepointName(st_.savepoints.size()), tsqlFailures());
        st_.savepoints.push_back(s.tranName);
    } else if (s.kind == Statement::Commit) {
        if (st_.tranCount == 0)
            raise(3902, 16, 1, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
        // Only the COMMIT that brings the count to zero releases the outer savepoint; inner
        // COMMITs write nothing.
        if (--st_.tranCount == 0) {
            execSql(h, "RELEASE tsql_user_tran", tsqlFailures());
            st_.savepoints.clear();
        }
    } else {
        if (st_.tranCount == 0)
            raise(3903, 16, 1, "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.");
        // A savepoint's name (the latest of that name) rolls back to it and
        // leaves the transaction open; names are compared case and all.
        if (!s.tranName.empty() && s.tranName != st_.tranName) {
            // Searches newest first, so a repeated name finds its latest SAVE.
            const auto it = std::find(st_.savepoints.rbegin(), st_.savepoints.rend(), s.tranName);
            if (it == st_.savepoints.rend())
                raise(6401, 16, 1,
                      "Cannot roll back " + s.tranName + ". No transaction or savepoint of that name was found.");
            // With savepoints [a, b, c], rolling back to a finds place 0; tsql_save_0 stays, and
            // resizing to 1 drops b and c. The count is unchanged.
            const size_t place = size_t(st_.savepoints.rend() - it) - 1;
            execSql(h, "ROLLBACK TO " + savepointName(place), tsqlFailures());
            st_.savepoints.resize(place + 1);
            done(false, 0);
            return;
        }
        // With no name, or the outermost transaction's name, the whole transaction rolls back and
        // is released.
        st_.tranCount = 0;
        st_.savepoints.clear();
        execSql(h, "ROLLBACK TO tsql_user_tran", tsqlFailures());
        execSql(h, "RELEASE tsql_user_tran", tsqlFailures());
    }
    done(false, 0);
}

}  // namespace standin::sql
