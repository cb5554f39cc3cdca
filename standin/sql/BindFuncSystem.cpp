// Names, ids and properties of the server, the database and the session.
#include "catalog/TsqlCollation.h"
#include "sql/BindFunc.h"
#include "sql/Errors.h"
#include "sql/Lexer.h"
#include "sql/Values.h"

namespace standin::sql {

namespace {
// NEWID is never NULL and is computed by tsql_newid at run time.
BExpr newId(const FunctionCall& c) {
    c.need(0, 0);
    BExpr r = nullableResult();
    r.type = {SqlType::UniqueIdentifier};
    r.nullable = false;
    r.sql = "tsql_newid()";
    return r;
}

// With no arguments, USER_NAME, CURRENT_USER and SCHEMA_NAME give the session user, and the
// login-style names give the login, all as constants. Of these, only USER_NAME is marked nullable.
// With one argument, USER_NAME looks the id up in sysusers, and every other name returns its
// argument unchanged.
BExpr principalName(const FunctionCall& c) {
    const std::string& f = c.name;
    const ColumnType t{SqlType::NVarChar, 128};
    const BindEnv& env = c.env();
    if (c.argc() == 0) {
        std::string v;
        if (f == "USER_NAME" || f == "CURRENT_USER" || f == "SCHEMA_NAME")
            v = env.user;
        else if (f == "SUSER_SNAME" || f == "SUSER_NAME" || f == "ORIGINAL_LOGIN")
            v = env.login;
        BExpr k = c.constText(v, t);
        k.nullable = f == "USER_NAME";
        return k;
    }
    c.need(1, 1);
    const BExpr a = c.arg(0);
    BExpr r = nullableResult();
    r.type = t;
    if (f == "USER_NAME")
        r.sql = "(SELECT name FROM sysusers WHERE uid = " + a.sql + ")";
    else
        r.sql = a.sql;
    return r;
}

// USER_ID finds the uid in sysusers by name under the TSQL collation, using the session user when
// no argument is given, and is typed SMALLINT. SUSER_ID and SUSER_SID always yield 1, without
// binding any argument.
BExpr principalId(const FunctionCall& c) {
    BExpr r = nullableResult();
    r.type = {SqlType::Int};
    if (c.name == "USER_ID") {
        r.sql = c.argc() == 0 ? "(SELECT uid FROM sysusers WHERE name = " + quoteText(c.env().user) + " COLLATE TSQL)"
                              : "(SELECT uid FROM sysusers WHERE name = " + c.arg(0).sql + " COLLATE TSQL)";
        r.type = {SqlType::SmallInt};
    } else {
        r.sql = "1";
    }
    return r;
}

// Without a server in the environment, the database list is empty.
std::vector<DatabaseEntry> databasesOf(const BindEnv& env) {
    return env.server ? env.server->databases() : std::vector<DatabaseEntry>{};
}

// The current database without an argument; a database id with one, NULL
// for an id no database has. The list is small, so a column argument gets
// it as one CASE.
BExpr databaseName(const FunctionCall& c) {
    c.need(0, 1);
    const ColumnType t{SqlType::NVarChar, 128};
    const BindEnv& env = c.env();
    if (c.argc() == 0) {
        // With no current database, the name "master" is returned.
        BExpr k = c.constText(env.db ? env.db->name() : "master", t);
        k.nullable = true;
        return k;
    }
    const BExpr a = c.arg(0);
    const auto all = databasesOf(env);
    // A constant id is resolved now by comparing its text with each dbid as text, so 3 matches
    // dbid 3 because "3" equals "3". A NULL id, or one that matches nothing, gives a typed NULL
    // constant.
    if (a.constant) {
        if (!a.constant->isNull()) {
            const std::string id = valueText(*a.constant, a.type);
            for (const auto& d : all)
                if (id == std::to_string(d.dbid)) return c.constText(d.name, t);
        }
        return c.constant(Value{}, t);
    }
    BExpr r = nullableResult();
    r.type = t;
    // A non-constant id becomes CASE (x) WHEN id THEN 'name' ... END, so an id that matches
    // nothing gives NULL. With no databases, the whole expression is NULL, because no WHEN branch
    // can be written.
    r.sql = "CASE (" + a.sql + ")";
    for (const auto& d : all) r.sql += " WHEN " + std::to_string(d.dbid) + " THEN " + quoteText(d.name);
    r.sql += " END";
    if (all.empty()) r.sql = "NULL";
    return r;
}

// The current database's id without an argument; the id of the database of
// that name (compared as the server compares names) with one.
BExpr databaseId(const FunctionCall& c) {
    c.need(0, 1);
    const BindEnv& env = c.env();
    const auto all = databasesOf(env);
    const std::string current = env.db ? env.db->name() : "master";
    if (c.argc() == 0) {
        for (const auto& d : all)
            if (equalTsql(d.name, current)) return c.constInt(d.dbid);
        return c.constant(Value{}, ColumnType{SqlType::Int});
    }
    const BExpr a = c.arg(0);
    if (a.constant) {
        if (!a.constant->isNull()) {
            const std::string name = valueText(*a.constant, a.type);
            for (const auto& d : all)
                if (equalTsql(d.name, name)) return c.constInt(d.dbid);
        }
        return c.constant(Value{}, ColumnType{SqlType::Int});
    }
    BExpr r = nullableResult();
    r.type = {SqlType::Int};
    r.sql = "CASE";
    for (const auto& d : all)
        r.sql += " WHEN (" + a.sql + ") = " + quoteText(d.name) + " COLLATE TSQL THEN " + std::to_string(d.dbid);
    r.sql += " END";
    if (all.empty()) r.sql = "NULL";
    return r;
}

// A constant name, with a current database, is resolved at bind time. The name is tokenized; its
// last identifier becomes the object name and the one before it the owner. So 'db.dbo.t' gives
// owner dbo and name t, and the db part is ignored. A name that fails to tokenize, or names no
// object, gives NULL.
BExpr objectId(const FunctionCall& c) {
    c.need(1, 2);
    const BExpr a = c.arg(0);
    BExpr r = nullableResult();
    r.type = {SqlType::Int};
    const BindEnv& env = c.env();
    if (a.constant && !a.constant->isNull() && env.db) {
        const std::string name = valueText(*a.constant, a.type);
        // 'owner.name', '[owner].[name]' or 'db.owner.name'
        ObjectName on;
        try {
            std::vector<std::string> parts;
            for (const auto& t : tokenize(name))
                if (t.kind == Tok::Ident || t.kind == Tok::QuotedIdent) parts.push_back(t.text);
            if (!parts.empty()) on.name = parts.back();
            if (parts.size() >= 2) on.owner = parts[parts.size() - 2];
        } catch (const SqlError&) { return c.constant(Value{}, r.type); }
        // The lookup runs as the session user, so an unqualified name resolves as that user would
        // see it.
        auto obj = env.db->findObject(on.owner, on.name, env.user);
        if (!obj) return c.constant(Value{}, r.type);
        return c.constInt(obj->id);
    }
    // Any other argument is matched against sysobjects names at run time, under the TSQL
    // collation.
    r.sql = "(SELECT id FROM sysobjects WHERE name = " + a.sql + " COLLATE TSQL)";
    return r;
}

BExpr objectName(const FunctionCall& c) {
    c.need(1, 2);
    BExpr r = nullableResult();
    r.type = {SqlType::NVarChar, 128};
    // OBJECT_NAME reads the name for the first argument's id from sysobjects at run time.
    r.sql = "(SELECT name FROM sysobjects WHERE id = " + c.arg(0).sql + ")";
    return r;
}

// SCOPE_IDENTITY and IDENT_CURRENT both bind as the @@IDENTITY variable, and their arguments are
// never bound.
BExpr identity(const FunctionCall& c) {
    Expr v;
    v.kind = Expr::Variable;
    v.text = "@@IDENTITY";
    return c.variable(v);
}

// The property name is always the last argument, upper-cased. Every result is a constant that does
// not depend on the first argument, so all four property functions share this one table. A
// non-constant name, or one not listed below, gives a NULL sql_variant.
BExpr property(const FunctionCall& c) {
    c.need(1, 2);
    const BExpr p = c.arg(c.argc() - 1);
    const std::string prop = p.constant ? upperAscii(valueText(*p.constant, p.type)) : std::string();
    const ColumnType variant{SqlType::SqlVariant};
    auto text = [&](const std::string& s) {
        BExpr k = c.constText(s, variant);
        k.nullable = true;
        return k;
    };
    auto number = [&](int64_t n) {
        Value v;
        v.v = n;
        return c.constant(v, variant);
    };
    if (prop == "PRODUCTVERSION") return text("10.50.1600.1");
    if (prop == "PRODUCTLEVEL") return text("RTM");
    if (prop == "EDITION") return text("Developer Edition (64-bit)");
    if (prop == "ENGINEEDITION") return number(3);
    if (prop == "MACHINENAME" || prop == "SERVERNAME" || prop == "INSTANCENAME") return text("localhost");
    if (prop == "COLLATION") return text("Japanese_CI_AS");
    if (prop == "ISINTEGRATEDSECURITYONLY" || prop == "ISCLUSTERED" || prop == "ISFULLTEXTINSTALLED") return number(0);
    if (prop == "STATUS") return text("ONLINE");
    if (prop == "UPDATEABILITY") return text("READ_WRITE");
    if (prop == "USERACCESS") return text("MULTI_USER");
    if (prop == "VERSION") return number(661);
    return c.constant(Value{}, variant);
}

// Membership and permission checks always report 1, without binding their arguments.
BExpr granted(const FunctionCall& c) { return c.constInt(1); }
}  // namespace

FunctionTable systemFunctions() {
    return {
        {{"NEWID"}, newId},
        {{"USER_NAME", "SUSER_SNAME", "SUSER_NAME", "CURRENT_USER", "HOST_NAME", "APP_NAME", "ORIGINAL_LOGIN",
          "SCHEMA_NAME"},
         principalName},
        {{"DB_NAME"}, databaseName},
        {{"DB_ID"}, databaseId},
        {{"USER_ID", "SUSER_ID", "SUSER_SID"}, principalId},
        {{"OBJECT_ID"}, objectId},
        {{"OBJECT_NAME"}, objectName},
        {{"SCOPE_IDENTITY", "IDENT_CURRENT"}, identity},
        {{"SERVERPROPERTY", "DATABASEPROPERTYEX", "DATABASEPROPERTY", "COLLATIONPROPERTY"}, property},
        {{"IS_SRVROLEMEMBER", "IS_MEMBER", "HAS_DBACCESS", "HAS_PERMS_BY_NAME"}, granted},
    };
}

}  // namespace standin::sql
