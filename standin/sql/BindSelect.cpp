// SELECT: FROM sources, the old outer joins, select lists, UNION and ORDER BY.
#include "sql/Binder.h"
#include "sql/Errors.h"
#include "sql/Parser.h"
#include "sql/Values.h"

#include <algorithm>

namespace standin::sql {

namespace {
// Flattens a tree of ANDs into its leaves, left to right, so (a AND b) AND c gives a, b, c. OR and
// every other node stays whole as one conjunct.
void conjuncts(const ExprPtr& e, std::vector<ExprPtr>& out) {
    if (e->kind == Expr::Binary && e->op == "AND") {
        conjuncts(e->args[0], out);
        conjuncts(e->args[1], out);
    } else {
        out.push_back(e);
    }
}

// These are the old outer-join operators: *= keeps every row of the left side, =* every row of the
// right.
bool isOuterOp(const Expr& e) { return e.kind == Expr::Binary && (e.op == "=*" || e.op == "*="); }

// A bare integer literal in ORDER BY is a column position. Anything else yields 0, which callers
// read as not positional; a literal 0 is read the same way.
int64_t ordinalOf(const Expr& e) {
    if (e.kind == Expr::Literal && e.lit == LiteralKind::Int) return std::stoll(e.text);
    return 0;
}
}  // namespace

TableInfo Binder::resolveTable(const ObjectName& n) {
    std::string written = n.text();
    // For error text, a name with a database part is rebuilt as db.owner.name, so 'db..t' keeps
    // its empty owner.
    if (!n.db.empty()) written = n.db + "." + (n.owner.empty() ? std::string() : n.owner) + "." + n.name;
    // A database part must name the current database, and without a current database no table can
    // resolve.
    if (!n.db.empty() && env_.db && !sameName(n.db, env_.db->name())) invalidObject(written);
    if (!env_.db) invalidObject(written);
    auto t = env_.db->table(n.owner, n.name, env_.user);
    if (!t) invalidObject(written);
    return *t;
}

// Builds a one-source scope in which each column's SQL is the given alias plus the quoted physical
// column name.
Scope Binder::tableScope(const TableInfo& t, const std::string& sqlAlias, const std::string& exposed) {
    Scope s;
    Source src;
    src.exposed = exposed;
    src.owner = t.obj.owner;
    src.table = t.obj.name;
    for (const auto& c : t.columns)
        src.columns.push_back(
            {c.def.name, c.def.type, c.def.nullable, c.def.identity, sqlAlias + "." + quoteIdent(c.physical)});
    s.sources.push_back(std::move(src));
    return s;
}

// A duplicate exposed name is rejected unless both sources are unaliased and their owners differ.
// So FROM a.t, b.t is accepted, while FROM t x, u x raises 1013.
void Binder::addSource(Scope& scope, Source src) {
    for (const auto& s : scope.sources)
        if (sameName(s.exposed, src.exposed) && (s.aliased || src.aliased || sameName(s.owner, src.owner)))
            raise(1013, 16, 1,
                  "The objects \"" + s.exposed + "\" and \"" + src.exposed +
                      "\" in the FROM clause have the same exposed names. Use correlation names to distinguish them.");
    scope.sources.push_back(std::move(src));
}

// Binds one FROM item recursively, adds its sources to the scope and returns its SQL. nullableSide
// marks sources whose columns an outer join can fill with NULLs.
std::string Binder::tableRef(const TableRef& r, Scope& scope, int item, bool nullableSide) {
    if (r.kind == TableRef::Join) {
        // RIGHT and FULL make the left side nullable, and LEFT and FULL the right side. A nullable
        // flag from an enclosing join passes to both sides.
        const bool leftNull = nullableSide || r.joinType == "RIGHT" || r.joinType == "FULL";
        const bool rightNull = nullableSide || r.joinType == "LEFT" || r.joinType == "FULL";
        std::string sql = tableRef(*r.left, scope, item, leftNull);
        const std::string rsql = tableRef(*r.right, scope, item, rightNull);
        if (r.joinType == "CROSS") return "(" + sql + " CROSS JOIN " + rsql + ")";
        // ON is bound only after both sides have added their sources, so it can refer to columns
        // from either side.
        BExpr on = bind(*r.on, scope);
        const std::string kw = r.joinType == "INNER" ? " JOIN " : " " + r.joinType + " JOIN ";
        return "(" + sql + kw + rsql + " ON " + on.sql + ")";
    }
    // Every non-join item gets a fresh SQL alias. The exposed name is kept apart from it for
    // lookup and duplicate checks.
    const std::string alias = newAlias();
    Source src;
    src.item = item;
    if (r.kind == TableRef::Derived) {
        std::vector<ResultColumn> cols;
        // A derived table is compiled with the current scope as its parent. Its columns are read
        // back as alias.r0, alias.r1 and so on, matching the AS rN names that compileSpec gives.
        const std::string sub = compileSelectSql(*r.sub, &scope, cols);
        src.exposed = r.alias;
        src.aliased = true;
        for (size_t i = 0; i < cols.size(); ++i) {
            if (cols[i].name.empty())
                raise(8155, 16, 2,
                      "No column name was specified for column " + std::to_string(i + 1) + " of '" + r.alias + "'.");
            src.columns.push_back({cols[i].name, cols[i].type, cols[i].nullable || nullableSide, false,
                                   alias + ".r" + std::to_string(i)});
        }
        addSource(scope, std::move(src));
        return "(" + sub + ") AS " + alias;
    }
    // databaseList may produce this item itself; otherwise the name must resolve to a table or
    // view.
    if (auto list = databaseList(r, scope, item, alias)) return *list;
    TableInfo t = resolveTable(r.name);
    src.exposed = r.alias.empty() ? t.obj.name : r.alias;
    src.aliased = !r.alias.empty();
    src.owner = t.obj.owner;
    src.table = t.obj.name;
    // A view is reparsed from its stored text and compiled as its owner, so names inside it
    // resolve as they would for the owner. The session user is restored afterwards, on success and
    // on exceptions alike.
    if (t.isView()) {
        auto stmts = parseBatch(t.viewText);
        if (stmts.empty() || !stmts[0]->select) invalidObject(r.name.text());
        const std::string savedUser = env_.user;
        env_.user = t.obj.owner;
        std::vector<ResultColumn> cols;
        std::string sub;
        try {
            sub = compileSelectSql(*stmts[0]->select, nullptr, cols);
        } catch (...) {
            env_.user = savedUser;
            throw;
        }
        env_.user = savedUser;
        for (size_t i = 0; i < cols.size(); ++i) {
            // View column names come from the catalogue entry when it lists enough columns, and
            // from the view's select list otherwise.
            const std::string name = i < t.columns.size() ? t.columns[i].def.name : cols[i].name;
            src.columns.push_back({name, cols[i].type, cols[i].nullable || nullableSide, cols[i].identity,
                                   alias + ".r" + std::to_string(i)});
        }
        addSource(scope, std::move(src));
        return "(" + sub + ") AS " + alias;
    }
    for (const auto& c : t.columns)
        src.columns.push_back({c.def.name, c.def.type, c.def.nullable || nullableSide, c.def.identity,
                               alias + "." + quoteIdent(c.physical)});
    addSource(scope, std::move(src));
    // A base table is referenced by its physical name under the new alias.
    return quoteIdent(t.physical) + " AS " + alias;
}

// Comma-joins every FROM item, numbering each one with its position so its sources can be traced
// back to it.
std::string Binder::fromClause(const std::vector<TableRef>& from, Scope& scope) {
    std::string sql;
    for (size_t i = 0; i < from.size(); ++i)
        sql += (i ? ", " : "") + tableRef(from[i], scope, static_cast<int>(i), false);
    return sql;
}

// Compiles one query specification. Part.columns describes the select list, and the optional
// outputs return the bound items and the scope. TOP is stored after a \x01 marker, so callers can
// place LIMIT after ORDER BY or wrap the part inside a union.
Binder::Part Binder::compileSpec(const QuerySpec& q, const Scope* parent, std::vector<BExpr>* itemsOut,
                                 Scope* outScope) {
    Part part;
    Scope scope;
    scope.parent = parent;
    std::vector<std::string> itemSql;
    for (size_t i = 0; i < q.from.size(); ++i)
        itemSql.push_back(tableRef(q.from[i], scope, static_cast<int>(i), false));

    // Old-style outer joins: each optional item gets its =* / *= conditions as one LEFT JOIN ... ON.
    std::vector<ExprPtr> where;
    if (q.where) conjuncts(q.where, where);
    std::map<int, std::vector<std::string>> onConds;
    std::vector<ExprPtr> rest;
    for (const auto& c : where) {
        if (!isOuterOp(*c)) {
            rest.push_back(c);
            continue;
        }
        // The whole condition is bound for its SQL. The optional side, the left of =* or the right
        // of *=, is bound separately to find the sources it touches.
        BExpr whole = bind(*c, scope);
        BExpr optSide = bind(*(c->op == "=*" ? c->args[0] : c->args[1]), scope);
        int item = -1;
        // The sources bitmask holds 64 bits, so only the first 64 sources are checked, and the
        // last one matched decides the optional item. A condition whose optional side touches no
        // source stays in WHERE as an ordinary condition.
        for (size_t k = 0; k < scope.sources.size() && k < 64; ++k)
            if (optSide.sources & (uint64_t{1} << k)) item = scope.sources[k].item;
        if (item < 0) {
            rest.push_back(c);
            continue;
        }
        onConds[item].push_back(whole.sql);
    }
    std::string fromSql;
    if (!onConds.empty()) {
        // Every column of an optional item becomes nullable before the select list is bound, so
        // the result columns report NULLs correctly.
        for (auto& s : scope.sources)
            if (onConds.count(s.item))
                for (auto& col : s.columns) col.nullable = true;
        bool first = true;
        // Required items come first, joined by commas; then each optional item follows as LEFT
        // JOIN ... ON, with its conditions ANDed. For example, FROM a, b WHERE a.x *= b.x places b
        // after a as LEFT JOIN b ON the bound condition.
        for (size_t i = 0; i < itemSql.size(); ++i) {
            if (onConds.count(static_cast<int>(i))) continue;
            fromSql += (first ? "" : ", ") + itemSql[i];
            first = false;
        }
        for (size_t i = 0; i < itemSql.size(); ++i) {
            auto it = onConds.find(static_cast<int>(i));
            if (it == onConds.end()) continue;
            std::string on;
            for (const auto& c : it->second) on += (on.empty() ? "" : " AND ") + c;
            // When every item is optional, the first one starts the list with no LEFT JOIN
            // keyword.
            fromSql += (first ? "" : " ") + std::string(first ? "" : "LEFT JOIN ") + itemSql[i] + " ON " + on;
            first = false;
        }
    } else {
        for (size_t i = 0; i < itemSql.size(); ++i) fromSql += (i ? ", " : "") + itemSql[i];
    }

    std::vector<BExpr> items;
    std::string select;
    // Each item is emitted AS rN, with N its position. A plain column keeps its identity flag and
    // is not counted as computed. A boolean-valued item, such as a bare comparison, is rejected
    // with error 102.
    auto addItem = [&](BExpr b, const std::string& name, bool plain) {
        ResultColumn rc;
        rc.name = name;
        rc.type = b.type;
        rc.nullable = b.nullable;
        rc.identity = plain && b.identity;
        rc.computed = !plain;
        if (b.boolean) raise(102, 15, 1, "Incorrect syntax near '='.");
        select += (items.empty() ? "" : ", ") + b.sql + " AS r" + std::to_string(items.size());
        part.columns.push_back(rc);
        items.push_back(std::move(b));
    };
    for (const auto& it : q.items) {
        if (it.star) {
            bool any = false;
            for (const auto& src : scope.sources) {
                // A qualified star matches sources only by the last name in its qualifier.
                if (!it.starQualifier.empty() && !sameName(src.exposed, it.starQualifier.back())) continue;
                any = true;
                for (const auto& c : src.columns) {
                    BExpr b;
                    b.sql = c.sql;
                    b.type = c.type;
                    b.nullable = c.nullable;
                    b.identity = c.identity;
                    b.columnName = c.name;
                    addItem(b, c.name, true);
                }
            }
            // When nothing matches, an unqualified star means an empty FROM (263), and a qualified
            // star reports its whole qualifier as unbound (4104).
            if (!any) {
                if (it.starQualifier.empty()) raise(263, 16, 1, "Must specify table to select from.");
                std::string q2;
                for (const auto& p : it.starQualifier) q2 += (q2.empty() ? "" : ".") + p;
                raise(4104, 16, 1, "The multi-part identifier \"" + q2 + "\" could not be bound.");
            }
            continue;
        }
        BExpr b = bind(*it.expr, scope);
        const bool plain = it.expr->kind == Expr::Column;
        // The name is the alias if one is given, else the column name for a plain column, else
        // empty; a derived table rejects an empty name.
        addItem(b, !it.alias.empty() ? it.alias : plain ? b.columnName : std::string(), plain);
    }

    std::string sql = "SELECT ";
    if (q.distinct) sql += "DISTINCT ";
    sql += select;
    if (!fromSql.empty()) sql += " FROM " + fromSql;
    std::string whereSql;
    // The remaining WHERE conditions are bound after the select list and ANDed together.
    for (const auto& c : rest) whereSql += (whereSql.empty() ? "" : " AND ") + bind(*c, scope).sql;
    if (!whereSql.empty()) sql += " WHERE " + whereSql;
    if (!q.groupBy.empty()) {
        sql += " GROUP BY ";
        for (size_t i = 0; i < q.groupBy.size(); ++i) {
            BExpr g = bind(*q.groupBy[i], scope);
            // Each GROUP BY term gets the collation clause for its type, so grouping compares
            // values by the same rules as the rest of the query.
            sql += (i ? ", " : "") + g.sql + collateClause(g.type);
        }
    }
    if (q.having) sql += " HAVING " + bind(*q.having, scope).sql;
    if (q.top) {
        BExpr t = bind(*q.top, scope);
        // TOP PERCENT adds no limit and leaves part.limited false. Plain TOP appends \x01LIMIT n
        // so that callers can split it off.
        if (q.topPercent) {
            part.limited = false;
        } else {
            part.limited = true;
            sql += "\x01LIMIT " + t.sql;
        }
    }
    if (itemsOut) *itemsOut = items;
    if (outScope) *outScope = scope;
    part.sql = sql;
    return part;
}

// A single part is compiled with its ORDER BY resolved against its own scope. Several parts are
// combined with UNION, and their ORDER BY must refer to result columns.
std::string Binder::compileSelectSql(const SelectStmt& s, const Scope* parent, std::vector<ResultColumn>& cols) {
    if (s.parts.size() == 1) {
        Scope scope;
        std::vector<BExpr> items;
        Part p = compileSpec(s.parts[0], parent, &items, &scope);
        cols = p.columns;
        std::string sql = p.sql;
        std::string limit;
        // LIMIT is split off at the marker and appended again after ORDER BY, because LIMIT must
        // come last.
        const size_t lim = sql.find('\x01');
        if (lim != std::string::npos) {
            limit = " " + sql.substr(lim + 1);
            sql = sql.substr(0, lim);
        }
        if (!s.orderBy.empty()) {
            sql += " ORDER BY ";
            for (size_t i = 0; i < s.orderBy.size(); ++i) {
                const auto& o = s.orderBy[i];
                std::string term;
                std::string coll;
                if (const int64_t k = ordinalOf(*o.expr)) {
                    // A positional term must lie between 1 and the column count. With 3 columns,
                    // ORDER BY 4 raises 108.
                    if (k < 1 || k > static_cast<int64_t>(cols.size()))
                        raise(108, 15, 1,
                              "The ORDER BY position number " + std::to_string(k) +
                                  " is out of range of the number of items in the select list.");
                    term = std::to_string(k);
                    coll = collateClause(cols[k - 1].type);
                } else {
                    // A single-name term that equals a select-item alias is ordered by position
                    // instead of by expression.
                    int match = -1;
                    if (o.expr->kind == Expr::Column && o.expr->names.size() == 1)
                        for (size_t c = 0; c < s.parts[0].items.size() && match < 0; ++c)
                            if (!s.parts[0].items[c].alias.empty() &&
                                sameName(s.parts[0].items[c].alias, o.expr->names[0]))
                                match = static_cast<int>(c);
                    if (match >= 0 && match < static_cast<int>(cols.size())) {
                        // Aliases count in items before star expansion; find by name in the result instead.
                        for (size_t c = 0; c < cols.size(); ++c)
                            if (sameName(cols[c].name, o.expr->names[0])) {
                                match = static_cast<int>(c);
                                break;
                            }
                        term = std::to_string(match + 1);
                        coll = collateClause(cols[match].type);
                    } else {
                        // Any other term is bound against the query's own scope, so it can use
                        // columns that are not in the select list.
                        BExpr b = bind(*o.expr, scope);
                        term = b.sql;
                        coll = collateClause(b.type);
                    }
                }
                sql += (i ? ", " : "") + term + coll + (o.desc ? " DESC" : "");
            }
        }
        return sql + limit;
    }
    std::vector<Part> parts;
    for (const auto& q : s.parts) parts.push_back(compileSpec(q, parent, nullptr, nullptr));
    // Union columns take the first part's names. Their types widen through higherType across the
    // parts, nullability is ORed, and identity is always dropped.
    cols = parts[0].columns;
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].columns.size() != cols.size())
            raise(205, 16, 1,
                  "All queries combined using a UNION, INTERSECT or EXCEPT operator must have an equal "
                  "number of expressions in their target lists.");
        for (size_t c = 0; c < cols.size(); ++c) {
            cols[c].type = higherType(cols[c].type, parts[i].columns[c].type);
            cols[c].nullable = cols[c].nullable || parts[i].columns[c].nullable;
            cols[c].identity = false;
        }
    }
    std::string sql;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string p = parts[i].sql;
        const size_t lim = p.find('\x01');
        // A part with TOP is wrapped as a subquery, so its LIMIT applies to that part alone rather
        // than to the whole union.
        if (lim != std::string::npos) p = "SELECT * FROM (" + p.substr(0, lim) + " " + p.substr(lim + 1) + ")";
        if (i) sql += s.unionAll[i - 1] ? " UNION ALL " : " UNION ";
        sql += p;
    }
    if (!s.orderBy.empty()) {
        sql += " ORDER BY ";
        for (size_t i = 0; i < s.orderBy.size(); ++i) {
            const auto& o = s.orderBy[i];
            int64_t k = ordinalOf(*o.expr);
            // A union ORDER BY term is either a position or a name equal to a result column's
            // name, using the last part of a qualified name. Any other term raises 104.
            if (!k && o.expr->kind == Expr::Column) {
                for (size_t c = 0; c < cols.size() && !k; ++c)
                    if (sameName(cols[c].name, o.expr->names.back())) k = static_cast<int64_t>(c) + 1;
            }
            if (k < 1 || k > static_cast<int64_t>(cols.size()))
                raise(104, 16, 1,
                      "ORDER BY items must appear in the select list if the statement contains a UNION, "
                      "INTERSECT or EXCEPT operator.");
            sql += (i ? ", " : "") + std::to_string(k) + collateClause(cols[k - 1].type) + (o.desc ? " DESC" : "");
        }
    }
    return sql;
}

// The top-level entry point. It copies the parameters collected in params_ while binding, and
// takes the INTO target from the first part only.
CompiledQuery Binder::compileSelect(const SelectStmt& s) {
    CompiledQuery q;
    q.sql = compileSelectSql(s, nullptr, q.columns);
    q.params = params_;
    if (!s.parts.empty()) {
        q.into = s.parts[0].into;
        q.intoRaw = s.parts[0].intoRaw;
    }
    return q;
}

}  // namespace standin::sql
