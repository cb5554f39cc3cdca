// INSERT BULK and the bulk-load message that follows it: the rows are written
// through the same table writer as INSERT, all of them or none.
#include "sql/Errors.h"
#include "sql/Executor.h"
#include "sql/SqliteErrors.h"
#include "sql/TableWriter.h"

#include <algorithm>

namespace standin::sql {

namespace {

// Exact, case-sensitive match of option against each stored option word.
bool hasOption(const Statement& s, const char* option) {
    return std::find(s.bulkOptions.begin(), s.bulkOptions.end(), option) != s.bulkOptions.end();
}

// Position of the named column in t; raises 207 when none matches, so it never falls off the end.
size_t tableColumn(const TableInfo& t, const std::string& name) {
    for (size_t i = 0; i < t.columns.size(); ++i)
        if (sameName(t.columns[i].def.name, name)) return i;
    invalidColumn(name);
}

}  // namespace

// Checks only the table and column names and records them in the session; the rows come later in a
// bulk-load message that runBulkLoad consumes, and a second INSERT BULK before that replaces the
// pending one.
void Executor::insertBulk(const Statement& s) {
    Binder b(env());
    const TableInfo t = b.resolveTable(s.target);
    if (t.isView()) invalidObject(s.target.text());
    for (const auto& c : s.columns) tableColumn(t, c);
    SessionState::PendingBulk pending;
    pending.target = s.target;
    pending.columns = s.columns;
    pending.keepIdentity = hasOption(s, "KEEP_IDENTITY");
    pending.keepNulls = hasOption(s, "KEEP_NULLS");
    st_.pendingBulk = std::move(pending);
    done(false, 0);
}

// A SqlError is reported and closed with an error done here, so a failed load ends this message
// instead of propagating.
void Executor::runBulkLoad(const BulkRows& rows) {
    refreshGlobals();
    try {
        bulkLoad(rows);
    } catch (const SqlError& e) {
        reportError(e, nullptr);
        sink_.done(false, 0, true);
    }
}

void Executor::bulkLoad(const BulkRows& rows) {
    // A bulk load with no INSERT BULK before it is protocol error 4002.
    if (!st_.pendingBulk) raise(4002, 16, 1, "The incoming tabular data stream (TDS) protocol stream is incorrect.");
    // Taken and cleared before any work, so a pending request serves one load only, even a failing
    // one.
    const SessionState::PendingBulk pending = std::move(*st_.pendingBulk);
    st_.pendingBulk.reset();

    Database& d = db();
    Binder b(env());
    const TableInfo t = b.resolveTable(pending.target);
    std::vector<size_t> targets;
    // Columns are mapped by the stream's own column names, not the INSERT BULK list; an unknown
    // name raises 207.
    for (const auto& c : rows.columns) targets.push_back(tableColumn(t, c.name));

    SqliteSavepoint sp(d.handle(), tsqlFailures());
    TableWriter w(d, env(), t, [this](const Expr& e) { return evaluate(e); });
    std::optional<int64_t> identity;
    for (const auto& row : rows.rows) {
        std::vector<std::optional<Value>> full(t.columns.size());
        // A row shorter than the column list leaves the remaining columns unset; extra values are
        // ignored.
        for (size_t k = 0; k < targets.size() && k < row.size(); ++k) {
            const size_t col = targets[k];
            const ColumnDef& def = t.columns[col].def;
            // Identity values are generated unless KEEP_IDENTITY; a NULL leaves
            // the column its default unless KEEP_NULLS, as SQL Server loads them.
            if (def.identity && !pending.keepIdentity) continue;
            if (row[k].isNull() && !pending.keepNulls && def.defaultText) continue;
            try {
                full[col] = w.assign(row[k], rows.columns[k].type, col, "INSERT");
            } catch (const SqlError& e) {
                // Only a too-long value (8152) becomes bcp's 4815, naming the 1-based column
                // position in the stream.
                if (e.msg.number != 8152) throw;
                raise(4815, 16, 1,
                      "Received an invalid column length from the bcp client for colid " + std::to_string(k + 1) + ".");
            }
        }
        w.insert(std::move(full), identity);
    }
    sp.commit();
    if (identity) st_.lastIdentity = identity;
    st_.rowCount = static_cast<int64_t>(rows.rows.size());
    done(true, rows.rows.size());
}

}  // namespace standin::sql
