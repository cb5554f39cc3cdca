// sp_columns with the 19 result columns of SQL Server 2008 R2.
#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogErrors.h"
#include "catalog/LikePattern.h"
#include "catalog/ProcResults.h"
#include "catalog/TsqlCollation.h"

namespace standin {

namespace {
// One sp_columns row's type-dependent values. Each nullopt field is sent as NULL through opt.
struct OdbcFacts {
    int dataType;
    std::optional<int64_t> precision, length, scale, radix;
    int sqlDataType;
    std::optional<int64_t> datetimeSub, octetLength;
    int ssDataType;
};

// Only SS_DATA_TYPE depends on nullability, through nn(notNull, null). An int column gives 56 when
// NOT NULL and 38 when nullable.
OdbcFacts factsOf(const ColumnType& t, bool nullable) {
    const int64_t n = t.length;
    auto nn = [&](int notNull, int null) { return nullable ? null : notNull; };
    switch (t.type) {
        case SqlType::Bit:
            return {-7, 1, 1, std::nullopt, std::nullopt, -7, {}, {}, nn(50, 50)};
        case SqlType::TinyInt:
            return {-6, 3, 1, 0, 10, -6, {}, {}, nn(48, 38)};
        case SqlType::SmallInt:
            return {5, 5, 2, 0, 10, 5, {}, {}, nn(52, 38)};
        case SqlType::Int:
            return {4, 10, 4, 0, 10, 4, {}, {}, nn(56, 38)};
        case SqlType::BigInt:
            return {-5, 19, 8, 0, 10, -5, {}, {}, 108};
        case SqlType::Decimal:
            // Length is precision + 2, so decimal(10,2) gives precision 10, length 12 and scale 2.
            return {3, t.precision, t.precision + 2, t.scale, 10, 3, {}, {}, nn(55, 106)};
        case SqlType::Numeric:
            return {2, t.precision, t.precision + 2, t.scale, 10, 2, {}, {}, nn(63, 108)};
        case SqlType::SmallMoney:
            return {3, 10, 12, 4, 10, 3, {}, {}, nn(122, 110)};
        case SqlType::Money:
            return {3, 19, 21, 4, 10, 3, {}, {}, nn(60, 110)};
        case SqlType::Real:
            return {7, 7, 4, std::nullopt, 10, 7, {}, {}, nn(59, 109)};
        case SqlType::Float:
            return {6, 15, 8, std::nullopt, 10, 6, {}, {}, nn(62, 109)};
        case SqlType::SmallDateTime:
            return {11, 16, 16, 0, std::nullopt, 9, 3, {}, nn(58, 111)};
        case SqlType::DateTime:
            return {11, 23, 16, 3, std::nullopt, 9, 3, {}, nn(61, 111)};
        case SqlType::Char:
            return {1, n, n, {}, {}, 1, {}, n, 47};
        case SqlType::VarChar:
            return {12, n, n, {}, {}, 12, {}, n, 39};
        case SqlType::NChar:
            // Unicode types report the declared length as precision and twice that as length and
            // octet length: nvarchar(50) gives 50, 100 and 100.
            return {-8, n, n * 2, {}, {}, -8, {}, n * 2, 47};
        case SqlType::NVarChar:
            return {-9, n, n * 2, {}, {}, -9, {}, n * 2, 39};
        case SqlType::Text:
            return {-1, 2147483647, 2147483647, {}, {}, -1, {}, 2147483647, 35};
        case SqlType::NText:
            return {-10, 1073741823, 2147483646, {}, {}, -10, {}, 2147483646, 35};
        case SqlType::Binary:
            return {-2, n, n, {}, {}, -2, {}, n, 45};
        case SqlType::VarBinary:
            return {-3, n, n, {}, {}, -3, {}, n, 37};
        case SqlType::Image:
            return {-4, 2147483647, 2147483647, {}, {}, -4, {}, 2147483647, 34};
        case SqlType::UniqueIdentifier:
            return {-11, 36, 16, {}, {}, -11, {}, {}, 39};
        case SqlType::SqlVariant:
            return {-150, 0, 8000, {}, 10, -150, {}, 0, 39};
        case SqlType::Timestamp:
            return {-2, 8, 8, {}, {}, -2, {}, 8, 45};
    }
    // A type the switch does not list gives zeros, with every optional field empty.
    return {0, {}, {}, {}, {}, 0, {}, {}, 0};
}

Value opt(const std::optional<int64_t>& v) { return v ? Value{*v} : Value::null(); }
}  // namespace

ProcResult CatalogDatabase::spColumns(const std::vector<std::pair<std::string, Value>>& args, const std::string& user) {
    const ProcArgs a(args, {"@table_name", "@table_owner", "@table_qualifier", "@column_name", "@ODBCVer"});
    const auto tableName = a.text("@table_name");
    // @table_name is required; without it, error 201 is raised at severity 16, state 4.
    if (!tableName)
        throwError(201, "Procedure or function 'sp_columns' expects parameter '@table_name', which was not supplied.",
                   16, 4);
    const auto owner = a.text("@table_owner");
    const auto qualifier = a.text("@table_qualifier");
    const auto columnPattern = a.text("@column_name");
    // A qualifier, when given, must equal the current database's name under equalTsql. Otherwise
    // error 15250 is raised.
    if (qualifier && !equalTsql(*qualifier, name_))
        throwError(15250,
                   "The database name component of the object qualifier must be the name of the current "
                   "database.");

    ProcResultSet set;
    set.columns = {resultColumn("TABLE_QUALIFIER", SqlType::NVarChar, 128),
                   resultColumn("TABLE_OWNER", SqlType::NVarChar, 128),
                   resultColumn("TABLE_NAME", SqlType::NVarChar, 128),
                   resultColumn("COLUMN_NAME", SqlType::NVarChar, 128),
                   resultColumn("DATA_TYPE", SqlType::SmallInt),
                   resultColumn("TYPE_NAME", SqlType::NVarChar, 128),
                   resultColumn("PRECISION", SqlType::Int),
                   resultColumn("LENGTH", SqlType::Int),
                   resultColumn("SCALE", SqlType::SmallInt),
                   resultColumn("RADIX", SqlType::SmallInt),
                   resultColumn("NULLABLE", SqlType::SmallInt),
                   resultColumn("REMARKS", SqlType::VarChar, 254),
                   resultColumn("COLUMN_DEF", SqlType::NVarChar, 4000),
                   resultColumn("SQL_DATA_TYPE", SqlType::SmallInt),
                   resultColumn("SQL_DATETIME_SUB", SqlType::SmallInt),
                   resultColumn("CHAR_OCTET_LENGTH", SqlType::Int),
                   resultColumn("ORDINAL_POSITION", SqlType::Int),
                   resultColumn("IS_NULLABLE", SqlType::VarChar, 254),
                   resultColumn("SS_DATA_TYPE", SqlType::TinyInt)};

    // Candidate objects: the pattern over tables, system tables and views.
    std::vector<std::pair<std::string, int32_t>> found;  // owner name, id
    // Every table, system table and view is read once, ordered by owner and then name. The xtype
    // literals carry a trailing space, as two-character codes.
    SqliteStatement st(handle(),
                       "SELECT o.id, o.name, u.name FROM sysobjects o JOIN sysusers u ON u.uid = o.uid"
                       " WHERE o.xtype IN ('U ', 'S ', 'V ') ORDER BY u.name, o.name");
    std::vector<std::tuple<int32_t, std::string, std::string>> all;
    while (st.step()) all.emplace_back(static_cast<int32_t>(st.integer(0)), st.text(1), st.text(2));
    // Both the table name and the owner are applied as LIKE patterns, and each match is appended
    // to found.
    auto collect = [&](const std::string& ownerPattern) {
        for (const auto& [id, name, own] : all)
            if (likeMatch(name, *tableName) && likeMatch(own, ownerPattern)) found.emplace_back(own, id);
    };
    // An explicit owner pattern is used alone. Otherwise the caller's own objects are searched
    // first, and dbo's only when the caller has none. A user "bob" with no matching table
    // therefore sees dbo's tables.
    if (owner) {
        collect(*owner);
    } else {
        collect(user);
        if (found.empty()) collect("dbo");
    }
    for (const auto& [own, id] : found) {
        const auto t = tableById(id);
        // Ids that tableById cannot resolve give no rows.
        if (!t) continue;
        for (const auto& c : t->columns) {
            if (columnPattern && !likeMatch(c.def.name, *columnPattern)) continue;
            const auto f = factsOf(c.def.type, c.def.nullable);
            std::string typeName = standin::typeName(c.def.type.type);
            // An identity column's TYPE_NAME gets the suffix, for example "int identity".
            if (c.def.identity) typeName += " identity";
            // REMARKS is always NULL, COLUMN_DEF is the stored default text as written, and
            // ORDINAL_POSITION is the colid.
            set.rows.push_back({textValue(name_), textValue(own), textValue(t->obj.name), textValue(c.def.name),
                                intValue(f.dataType), textValue(typeName), opt(f.precision), opt(f.length),
                                opt(f.scale), opt(f.radix), intValue(c.def.nullable ? 1 : 0), Value::null(),
                                c.def.defaultText ? textValue(*c.def.defaultText) : Value::null(),
                                intValue(f.sqlDataType), opt(f.datetimeSub), opt(f.octetLength), intValue(c.colid),
                                textValue(c.def.nullable ? "YES" : "NO"), intValue(f.ssDataType)});
        }
    }
    ProcResult r;
    r.sets.push_back(std::move(set));
    return r;
}

}  // namespace standin
