// sysdatabases: SQL Server 2008 R2 shows it in every database (as
// sys.sysdatabases, also reached as master..sysdatabases), so it is made
// from the server's list of databases rather than stored in one of them.
#include "sql/BindFunc.h"
#include "sql/Binder.h"
#include "sql/Errors.h"

namespace standin::sql {

namespace {
// One column of the list: its name and type as the client sees them.
struct ListColumn {
    const char* name;
    ColumnType type;
};

// Built once; the order must match the values in databaseList, since column i is read from
// expression ri.
const std::vector<ListColumn>& listColumns() {
    static const std::vector<ListColumn> columns = {
        {"name", {SqlType::NVarChar, 128}},
        {"dbid", {SqlType::SmallInt}},
        {"sid", {SqlType::VarBinary, 85}},
        {"mode", {SqlType::SmallInt}},
        {"status", {SqlType::Int}},
        {"status2", {SqlType::Int}},
        {"crdate", {SqlType::DateTime}},
        {"reserved", {SqlType::DateTime}},
        {"category", {SqlType::Int}},
        {"cmptlevel", {SqlType::TinyInt}},
        {"filename", {SqlType::NVarChar, 260}},
        {"version", {SqlType::SmallInt}},
    };
    return columns;
}

// Matches sysdatabases with no owner or with dbo or sys, and with no database or one that exists;
// master..sysdatabases therefore matches while the server has master.
bool namesTheList(const ObjectName& n, Server* server) {
    if (!sameName(n.name, "sysdatabases")) return false;
    if (!n.owner.empty() && !sameName(n.owner, "dbo") && !sameName(n.owner, "sys")) return false;
    return n.db.empty() || (server && server->database(n.db));
}
}  // namespace

// Returns the SQL of a derived table standing in for the list, or nullopt to let the name bind as
// an ordinary table.
std::optional<std::string> Binder::databaseList(const TableRef& r, Scope& scope, int item, const std::string& alias) {
    if (!namesTheList(r.name, env_.server)) return std::nullopt;
    // A table of that name made in the database itself comes first.
    if (env_.db && env_.db->findObject(r.name.owner, r.name.name, env_.user)) return std::nullopt;
    std::string rows;
    for (const DatabaseEntry& d : env_.server->databases()) {
        // One SELECT per database, joined by UNION ALL, so the result has one row for each entry
        // of the server's list.
        rows += rows.empty() ? "SELECT " : " UNION ALL SELECT ";
        const std::vector<std::string> values = {
            quoteText(d.name),
            std::to_string(d.dbid),
            "X'01'",
            "0",
            "65536",
            "1090519040",
            quoteText(d.crdate),
            quoteText("1900-01-01 00:00:00.000"),
            "0",
            std::to_string(env_.compatLevel),
            quoteText("C:\\Program Files\\Microsoft SQL Server\\MSSQL10_50.MSSQLSERVER\\MSSQL\\DATA\\" + d.name +
                      ".mdf"),
            "661",
        };
        // Each value is named r0, r1, … so the source columns below can refer to them by position.
        for (size_t i = 0; i < values.size(); ++i) rows += (i ? ", " : "") + values[i] + " AS r" + std::to_string(i);
    }
    Source src;
    src.item = item;
    // Without an alias the source is exposed as sysdatabases, so sysdatabases.name still binds.
    src.exposed = r.alias.empty() ? std::string("sysdatabases") : r.alias;
    src.aliased = !r.alias.empty();
    src.owner = "dbo";
    src.table = "sysdatabases";
    const auto& columns = listColumns();
    for (size_t i = 0; i < columns.size(); ++i)
        src.columns.push_back({columns[i].name, columns[i].type, true, false, alias + ".r" + std::to_string(i)});
    addSource(scope, std::move(src));
    // The caller puts this text in the FROM clause in place of the table name.
    return "(" + rows + ") AS " + alias;
}

}  // namespace standin::sql
