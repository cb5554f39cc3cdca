#pragma once
// Syntax tree of the T-SQL subset.
#include "catalog/Catalog.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace standin::sql {

struct SelectStmt;
struct Expr;
using ExprPtr = std::shared_ptr<Expr>;

// Multi-part name: [server.][db.][owner.]name; empty parts stay empty.
struct ObjectName {
    std::string db, owner, name;
    std::string text() const;  // as written back in messages: owner.name or name
};

enum class LiteralKind { Null, Int, Decimal, Float, Money, String, NString, Hex };

struct Expr {
    enum Kind {
        Literal,
        Column,
        Variable,
        Unary,
        Binary,
        Func,
        Convert,
        Case,
        In,
        Between,
        Like,
        IsNull,
        Exists,
        Subquery,
        Star,
    } kind = Literal;
    std::string op;  // operator, function name (upper case)
    LiteralKind lit = LiteralKind::Null;
    std::string text;                // literal text, variable name
    std::vector<std::string> names;  // column: qualifier parts then column
    std::vector<ExprPtr> args;
    std::shared_ptr<SelectStmt> sub;
    ColumnType castType;  // Convert
    bool castHasLength = false;
    bool negate = false;    // NOT IN / NOT LIKE / NOT BETWEEN / IS NOT NULL / NOT EXISTS
    bool distinct = false;  // COUNT(DISTINCT x)
    bool isCast = false;    // CAST(x AS t) rather than CONVERT(t, x)
    // Case: args = [operand or null], then WHEN/THEN pairs, then ELSE (or null).
};

struct SelectItem {
    ExprPtr expr;
    std::string alias;
    std::string assignTo;  // SELECT @v = expr: the variable, as written
    bool star = false;
    std::vector<std::string> starQualifier;  // t.* : qualifier parts
};

struct TableRef {
    enum Kind { Named, Derived, Join } kind = Named;
    ObjectName name;
    std::string alias;
    std::shared_ptr<SelectStmt> sub;
    std::string joinType;  // INNER, LEFT, RIGHT, FULL, CROSS
    std::shared_ptr<TableRef> left, right;
    ExprPtr on;
};

struct QuerySpec {
    bool distinct = false;
    ExprPtr top;
    bool topPercent = false;
    std::vector<SelectItem> items;
    std::optional<ObjectName> into;
    std::string intoRaw;  // the bracketed target as written, for provider targets
    std::vector<TableRef> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

struct OrderItem {
    ExprPtr expr;
    bool desc = false;
};

struct SelectStmt {
    std::vector<QuerySpec> parts;
    std::vector<bool> unionAll;  // between parts[i] and parts[i+1]
    std::vector<OrderItem> orderBy;
};

struct Statement {
    enum Kind {
        Select,
        Insert,
        InsertBulk,
        Update,
        Delete,
        CreateTable,
        AlterTable,
        CreateIndex,
        CreateView,
        CreateModule,
        Drop,
        DropIndex,
        Truncate,
        Exec,
        Use,
        CreateDatabase,
        DropDatabase,
        AlterDatabase,
        Set,
        Begin,
        Commit,
        Rollback,
        Save,
        Print,
        Declare,
        // Control of flow: If (expr; body = then [, else]), While (expr; body
        // = [loop]), Block (body), Goto and Label (label), Raiserror.
        If,
        While,
        Block,
        Break,
        Continue,
        Return,
        Goto,
        Label,
        Raiserror,
        Empty,
    } kind = Empty;
    std::string text;  // the statement's source text
    int line = 1;

    std::shared_ptr<SelectStmt> select;

    // INSERT / UPDATE / DELETE
    ObjectName target;
    std::string targetAlias;
    std::vector<std::string> columns;
    std::vector<std::vector<ExprPtr>> values;  // INSERT VALUES rows
    bool defaultValues = false;
    std::vector<std::pair<std::vector<std::string>, ExprPtr>> assignments;  // UPDATE SET
    std::vector<TableRef> from;
    ExprPtr where;
    ExprPtr top;

    // DDL
    TableDef table;
    std::vector<ColumnDef> addColumns;
    std::vector<ConstraintDef> addConstraints;
    std::vector<std::string> dropColumns, dropConstraints;
    IndexDef index;
    std::string moduleKind;  // "V", "P", "FN", "TR", or for DROP "U" too
    std::vector<ObjectName> dropNames;
    std::vector<std::pair<ObjectName, std::string>> dropIndexes;  // table, index
    ObjectName parent;                                            // trigger's table

    // EXEC
    std::string procName;
    std::vector<std::pair<std::string, ExprPtr>> args;  // name ("@x" or empty), value
    std::string returnVariable;

    // CREATE, DROP and ALTER DATABASE: the names; ALTER's SET option and value
    std::vector<std::string> databases;
    // BEGIN, COMMIT, ROLLBACK and SAVE TRANSACTION: the name given, if any
    std::string tranName;

    // USE / SET / PRINT / DECLARE
    std::string setOption;
    std::vector<std::string> setWords;  // the option's value words
    ExprPtr expr;
    std::vector<std::pair<std::string, ColumnType>> declarations;
    std::vector<ExprPtr> initialValues;  // DECLARE @v int = 1: one per declaration, null when none

    // Control of flow
    std::vector<std::shared_ptr<Statement>> body;
    std::string label;
    // RAISERROR: expr is the message (text or number), args the severity, the
    // state and the substitution values; setWords the WITH options.

    // INSERT BULK: the type of each of `columns`, and the WITH options
    std::vector<ColumnType> bulkTypes;
    std::vector<std::string> bulkOptions;
};

using StmtPtr = std::shared_ptr<Statement>;

}  // namespace standin::sql
