/*
 * Parses the DDL statements of a batch (CREATE DATABASE, TABLE, INDEX, VIEW and modules, ALTER
 * TABLE and DATABASE, DROP) into the fields of a Statement. createStmt chooses the form from the
 * words after CREATE. createTable alternates between columnDef and tableConstraint. Column-level
 * constraints land in the same list as table-level ones, and ALTER TABLE ADD reuses
 * tableConstraint, keyColumns and references. Clauses that nothing records, such as filegroups and
 * WITH index options, are consumed by skipFilegroupAndOptions so parsing can go on past them. Any
 * mismatch calls fail() or raises a SQL Server error number, which refuses the whole batch.
 */
#include "catalog/TsqlCollation.h"
#include "sql/Errors.h"
#include "sql/Parser.h"

#include <charconv>

namespace standin::sql {

namespace {
// IDENTITY's seed or step: a whole number as written (a decimal point ends
// it); one that bigint cannot hold is refused as an overflowing constant.
int64_t identityNumber(const Expr& e) {
    // from_chars reads an optional minus sign and digits, and stops at the first other character,
    // so "10.5" gives 10. A literal such as -1 arrives here as the text "-1", because unaryExpr
    // folds the sign into the literal.
    int64_t value = 0;
    const char* first = e.text.data();
    const auto [end, ec] = std::from_chars(first, first + e.text.size(), value);
    // A value past the int64 range, such as 9223372036854775808, ends here as a bigint overflow
    // before the syntax check runs.
    if (ec == std::errc::result_out_of_range) overflow("bigint");
    // Text that does not begin with a digit or a sign is reported as a syntax error near the
    // literal as written.
    if (ec != std::errc() || end == first) syntaxErrorNear(e.text);
    return value;
}
}  // namespace

void Parser::createStmt(Statement& st, size_t startPos) {
    expect("CREATE");
    if (accept("DATABASE")) {
        st.kind = Statement::CreateDatabase;
        st.databases.push_back(name());
        return;
    }
    if (accept("TABLE")) {
        st.kind = Statement::CreateTable;
        createTable(st);
        return;
    }
    // UNIQUE and CLUSTERED or NONCLUSTERED are read before it is known whether INDEX follows, so
    // they are held in locals until then.
    bool unique = false, clustered = false;
    if (accept("UNIQUE")) unique = true;
    if (accept("CLUSTERED"))
        clustered = true;
    else
        accept("NONCLUSTERED");
    if (accept("INDEX")) {
        st.kind = Statement::CreateIndex;
        st.index.unique = unique;
        st.index.clustered = clustered;
        st.index.name = name();
        expect("ON");
        st.target = objectName();
        st.index.columns = keyColumns();
        skipFilegroupAndOptions();
        return;
    }
    // UNIQUE or CLUSTERED followed by anything but INDEX is a syntax error; only VIEW and module
    // forms remain past this point.
    if (unique || clustered) fail();
    // Only views and modules record their source text, taken from startPos, where the statement
    // began.
    st.text = restOfBatch(startPos);
    if (accept("VIEW")) {
        st.kind = Statement::CreateView;
        st.moduleKind = "V";
        st.target = objectName();
        if (acceptOp("(")) {
            do st.columns.push_back(name());
            while (acceptOp(","));
            expectOp(")");
        }
        // Each view option (the WITH before AS) is a single word, skipped with next(), and the
        // options are separated by commas; none are recorded.
        if (accept("WITH")) {
            do next();
            while (acceptOp(","));
        }
        expect("AS");
        st.select = selectStatement();
        // A trailing WITH CHECK OPTION is accepted but not recorded.
        if (accept("WITH")) {
            expect("CHECK");
            expect("OPTION");
        }
        return;
    }
    // The kind codes set here are the same ones dropStmt sets, so a created module and its DROP
    // carry matching moduleKind values.
    st.kind = Statement::CreateModule;
    if (accept("PROC") || accept("PROCEDURE"))
        st.moduleKind = "P";
    else if (accept("FUNCTION"))
        st.moduleKind = "FN";
    else if (accept("TRIGGER"))
        st.moduleKind = "TR";
    else
        fail();
    st.target = objectName();
    // Only a trigger names its table, with ON, and that table is kept in st.parent.
    if (st.moduleKind == "TR") {
        expect("ON");
        st.parent = objectName();
    }
    // The body is kept as text and never run: it runs to the end of the batch.
    while (!atEnd()) next();
}

void Parser::skipFilegroupAndOptions() {
    // Clauses may come in any order and may repeat; the loop returns at the first token that
    // starts none of them.
    while (true) {
        if (peek().is("WITH")) {
            next();
            if (acceptOp("(")) {
                // A parenthesised option list is skipped by counting parentheses. For WITH
                // (PAD_INDEX = ON, FILLFACTOR = (80)) the depth goes 1, 2, 1, 0, and the loop
                // stops after the closing ")". atEnd stops an unbalanced list.
                int depth = 1;
                while (depth > 0 && !atEnd()) {
                    if (peek().isOp("(")) ++depth;
                    if (peek().isOp(")")) --depth;
                    next();
                }
            } else {
                // WITH FILLFACTOR = 90, PAD_INDEX ...
                do {
                    // The unparenthesised form is a list of option words, each optionally followed
                    // by "=" and one token as its value.
                    if (peek().kind != Tok::Ident) fail();
                    next();
                    if (acceptOp("=")) next();
                } while (acceptOp(","));
            }
            continue;
        }
        // ON counts as a filegroup clause only when a quoted name, PRIMARY or an unreserved
        // identifier follows it, so ON followed by a reserved word is left to the caller.
        if (peek().is("ON") && (peek(1).kind == Tok::QuotedIdent || peek(1).is("PRIMARY") ||
                                (peek(1).kind == Tok::Ident && !isReservedWord(peek(1).upper)))) {
            next();
            next();
            continue;
        }
        // TEXTIMAGE_ON takes exactly one following token as its filegroup.
        if (peek().is("TEXTIMAGE_ON")) {
            next();
            next();
            continue;
        }
        return;
    }
}

// Each key column is ascending unless DESC is written; ASC is accepted and makes no difference.
// The list must have at least one name.
std::vector<KeyColumn> Parser::keyColumns() {
    std::vector<KeyColumn> cols;
    expectOp("(");
    do {
        KeyColumn k;
        k.name = name();
        if (accept("DESC"))
            k.descending = true;
        else
            accept("ASC");
        cols.push_back(k);
    } while (acceptOp(","));
    expectOp(")");
    return cols;
}

void Parser::references(ConstraintDef& c) {
    expect("REFERENCES");
    // Only the owner and table parts of the referenced name are kept.
    ObjectName ref = objectName();
    c.refOwner = ref.owner;
    c.refTable = ref.name;
    if (acceptOp("(")) {
        do c.refColumns.push_back(name());
        while (acceptOp(","));
        expectOp(")");
    }
    // ON DELETE and ON UPDATE may each appear, in either order. Each takes CASCADE or NO ACTION,
    // and any other action fails. If the same action is written twice, the later one wins.
    while (peek().is("ON") && (peek(1).is("DELETE") || peek(1).is("UPDATE"))) {
        next();
        const bool del = next().upper == "DELETE";
        bool cascade = false;
        if (accept("CASCADE"))
            cascade = true;
        else if (accept("NO"))
            expect("ACTION");
        else
            fail();
        (del ? c.cascadeDelete : c.cascadeUpdate) = cascade;
    }
    if (accept("NOT")) expect("FOR");
}

ConstraintDef Parser::tableConstraint(const std::string& cname) {
    ConstraintDef c;
    c.name = cname;
    // A PRIMARY KEY is clustered unless NONCLUSTERED is written.
    if (accept("PRIMARY")) {
        expect("KEY");
        c.kind = ConstraintKind::PrimaryKey;
        c.clustered = true;
        if (accept("NONCLUSTERED"))
            c.clustered = false;
        else
            accept("CLUSTERED");
        c.columns = keyColumns();
        skipFilegroupAndOptions();
    } else if (accept("UNIQUE")) {
        c.kind = ConstraintKind::Unique;
        // UNIQUE changes c.clustered only when CLUSTERED is written; otherwise it keeps
        // ConstraintDef's initial value.
        if (accept("CLUSTERED"))
            c.clustered = true;
        else
            accept("NONCLUSTERED");
        c.columns = keyColumns();
        skipFilegroupAndOptions();
    } else if (accept("FOREIGN")) {
        expect("KEY");
        c.kind = ConstraintKind::ForeignKey;
        expectOp("(");
        // Foreign key columns are always recorded as ascending.
        do c.columns.push_back({name(), false});
        while (acceptOp(","));
        expectOp(")");
        references(c);
    } else if (accept("CHECK")) {
        c.kind = ConstraintKind::Check;
        if (accept("NOT")) expect("FOR");
        expectOp("(");
        auto e = expression();
        expectOp(")");
        // The check is stored only as text in SQL Server's stored form, not as a parsed tree.
        c.checkText = storedExpressionText(*e);
    } else if (accept("DEFAULT")) {
        c.kind = ConstraintKind::Default;
        // A table-level DEFAULT reads one primary: a literal, variable, function call, or
        // parenthesised expression. A leading sign is not read here, unlike a column's DEFAULT,
        // which goes through unaryExpr.
        auto e = primary();
        c.defaultText = storedExpressionText(*e);
        expect("FOR");
        c.defaultColumn = name();
    } else {
        fail();
    }
    return c;
}

ColumnDef Parser::columnDef(std::vector<ConstraintDef>& constraints) {
    ColumnDef col;
    col.name = name();
    col.type = dataType(false);
    bool explicitNull = false;
    // Column clauses may come in any order. The loop ends at the first word that starts none of
    // them, and the caller then expects "," or ")".
    while (true) {
        if (accept("COLLATE")) {
            const std::string collation = name();
            // A collation name not known to collationRules raises error 448 and refuses the batch.
            if (!collationRules(collation)) raise(448, 16, 1, "Invalid collation '" + collation + "'.");
            col.type.collation = collation;
            continue;
        }
        if (accept("IDENTITY")) {
            col.identity = true;
            // IDENTITY makes the column NOT NULL, though a NULL written after it sets the column
            // nullable again.
            col.nullable = false;
            if (acceptOp("(")) {
                auto seed = expression();
                expectOp(",");
                auto inc = expression();
                expectOp(")");
                // Seed and increment must each be a single literal; an expression such as 1+1
                // fails, while -1 passes because the sign is folded into the literal.
                if (seed->kind != Expr::Literal || inc->kind != Expr::Literal) fail();
                col.identitySeed = identityNumber(*seed);
                col.identityIncrement = identityNumber(*inc);
            }
            continue;
        }
        if (accept("NOT")) {
            // NOT FOR REPLICATION is consumed in full and does not touch nullability.
            if (accept("FOR")) {
                expect("REPLICATION");
                continue;
            }
            expect("NULL");
            col.nullable = false;
            // explicitNull records that nullability was written, so that PRIMARY KEY and the
            // timestamp rule below do not override it.
            explicitNull = true;
            continue;
        }
        if (accept("NULL")) {
            col.nullable = true;
            explicitNull = true;
            continue;
        }
        if (accept("ROWGUIDCOL")) continue;
        // A CONSTRAINT name applies only to the clause that follows it. If no DEFAULT or
        // constraint clause follows, the check below fails.
        std::string cname;
        if (accept("CONSTRAINT")) cname = name();
        if (accept("DEFAULT")) {
            // The default is one operand with an optional sign, such as -1, (0) or getdate(). In
            // DEFAULT 1+2 the "+" ends the column clauses, and the caller then fails on it.
            auto e = unaryExpr();
            col.defaultText = storedExpressionText(*e);
            col.defaultName = cname;
            continue;
        }
        if (peek().is("PRIMARY") || peek().is("UNIQUE") || peek().is("CHECK")) {
            ConstraintDef c;
            c.name = cname;
            c.onColumn = col.name;
            if (accept("PRIMARY")) {
                expect("KEY");
                c.kind = ConstraintKind::PrimaryKey;
                // A column PRIMARY KEY is clustered unless NONCLUSTERED is written. The column
                // becomes NOT NULL unless NULL or NOT NULL appeared before this clause.
                c.clustered = !accept("NONCLUSTERED");
                accept("CLUSTERED");
                c.columns = {{col.name, false}};
                if (!explicitNull) col.nullable = false;
            } else if (accept("UNIQUE")) {
                c.kind = ConstraintKind::Unique;
                // A column UNIQUE is clustered only when CLUSTERED is written.
                c.clustered = accept("CLUSTERED");
                accept("NONCLUSTERED");
                c.columns = {{col.name, false}};
            } else {
                // Only CHECK can reach this branch; next() consumes the word.
                next();
                c.kind = ConstraintKind::Check;
                expectOp("(");
                auto e = expression();
                expectOp(")");
                c.checkText = storedExpressionText(*e);
            }
            constraints.push_back(c);
            continue;
        }
        if (peek().is("REFERENCES") || peek().is("FOREIGN")) {
            ConstraintDef c;
            c.name = cname;
            c.kind = ConstraintKind::ForeignKey;
            c.onColumn = col.name;
            // REFERENCES alone and FOREIGN KEY REFERENCES both build a one-column foreign key on
            // this column.
            if (accept("FOREIGN")) expect("KEY");
            c.columns = {{col.name, false}};
            references(c);
            constraints.push_back(c);
            continue;
        }
        if (!cname.empty()) fail();
        break;
    }
    // A timestamp column is NOT NULL unless NULL is written.
    if (col.type.type == SqlType::Timestamp && !explicitNull) col.nullable = false;
    return col;
}

void Parser::createTable(Statement& st) {
    ObjectName n = objectName();
    st.target = n;
    st.table.owner = n.owner;
    st.table.name = n.name;
    expectOp("(");
    do {
        // A ")" where an element is expected ends the list, so both an empty list and a trailing
        // comma pass here.
        if (peek().isOp(")")) break;
        if (peek().is("CONSTRAINT")) {
            next();
            std::string cname = name();
            st.table.constraints.push_back(tableConstraint(cname));
        } else if (peek().is("PRIMARY") || peek().is("UNIQUE") || peek().is("FOREIGN") || peek().is("CHECK")) {
            st.table.constraints.push_back(tableConstraint(""));
        } else {
            // Column-level constraints are appended to the table's list as they are met,
            // interleaved with table-level constraints in source order.
            st.table.columns.push_back(columnDef(st.table.constraints));
        }
    } while (acceptOp(","));
    expectOp(")");
    skipFilegroupAndOptions();
}

void Parser::alterStmt(Statement& st) {
    expect("ALTER");
    if (accept("DATABASE")) {
        alterDatabase(st);
        return;
    }
    expect("TABLE");
    st.kind = Statement::AlterTable;
    st.target = objectName();
    if (accept("WITH")) {
        // WITH CHECK or WITH NOCHECK is accepted but not recorded.
        if (!accept("CHECK") && !accept("NOCHECK")) fail();
    }
    if (accept("ADD")) {
        do {
            if (accept("CONSTRAINT")) {
                std::string cname = name();
                st.addConstraints.push_back(tableConstraint(cname));
            } else if (peek().is("PRIMARY") || peek().is("UNIQUE") || peek().is("FOREIGN") || peek().is("CHECK") ||
                       peek().is("DEFAULT")) {
                st.addConstraints.push_back(tableConstraint(""));
            } else {
                // Constraints written on an added column are collected apart from the column and
                // then appended to addConstraints.
                std::vector<ConstraintDef> extra;
                st.addColumns.push_back(columnDef(extra));
                for (auto& c : extra) st.addConstraints.push_back(c);
            }
        } while (acceptOp(","));
        return;
    }
    if (accept("DROP")) {
        do {
            if (accept("COLUMN")) {
                // In DROP COLUMN a, b, CONSTRAINT c, the comma is consumed here only when another
                // column name follows. A comma before CONSTRAINT or COLUMN is left for the outer
                // loop, which gives dropColumns {a, b} and dropConstraints {c}.
                do st.dropColumns.push_back(name());
                while (peek().isOp(",") && !peek(1).is("CONSTRAINT") && !peek(1).is("COLUMN") && (next(), true));
            } else {
                // The word CONSTRAINT is optional, so a bare name is taken as a constraint name.
                accept("CONSTRAINT");
                st.dropConstraints.push_back(name());
            }
        } while (acceptOp(","));
        return;
    }
    // CHECK or NOCHECK CONSTRAINT with a name or ALL is parsed but leaves nothing in the
    // statement.
    if (accept("NOCHECK") || accept("CHECK")) {
        expect("CONSTRAINT");
        if (!accept("ALL")) name();
        return;
    }
    fail();
}

void Parser::dropStmt(Statement& st) {
    expect("DROP");
    st.kind = Statement::Drop;
    if (accept("TABLE"))
        st.moduleKind = "U";
    else if (accept("VIEW"))
        st.moduleKind = "V";
    else if (accept("PROC") || accept("PROCEDURE"))
        st.moduleKind = "P";
    else if (accept("FUNCTION"))
        st.moduleKind = "FN";
    else if (accept("TRIGGER"))
        st.moduleKind = "TR";
    else if (accept("DATABASE")) {
        st.kind = Statement::DropDatabase;
        do st.databases.push_back(name());
        while (acceptOp(","));
        return;
    } else if (accept("INDEX")) {
        // DROP INDEX takes either "index ON table" or a dotted name whose last part is the index.
        st.kind = Statement::DropIndex;
        do {
            ObjectName n = objectName();
            if (accept("ON")) {
                ObjectName t = objectName();
                st.dropIndexes.emplace_back(t, n.name);
            } else {
                // In the dotted form the parts shift up one level: for dbo.orders.ix_date, n.db is
                // "dbo", n.owner is "orders" and n.name is "ix_date", which gives table dbo.orders
                // and index ix_date. A bare index name with no ON fails.
                if (n.owner.empty()) fail();
                // table.index or owner.table.index
                ObjectName t;
                t.name = n.owner;
                t.owner = n.db;
                st.dropIndexes.emplace_back(t, n.name);
            }
        } while (acceptOp(","));
        return;
    } else {
        fail();
    }
    do st.dropNames.push_back(objectName());
    while (acceptOp(","));
}

// ALTER DATABASE name SET RECOVERY FULL | BULK_LOGGED | SIMPLE, with the
// termination clause SQL Server allows after it.
void Parser::alterDatabase(Statement& st) {
    st.kind = Statement::AlterDatabase;
    st.databases.push_back(name());
    expect("SET");
    expect("RECOVERY");
    st.setOption = "RECOVERY";
    // Only the RECOVERY option is supported, and its word is kept uppercased in setWords.
    if (!peek().is("FULL") && !peek().is("BULK_LOGGED") && !peek().is("SIMPLE")) fail();
    st.setWords.push_back(next().upper);
    // The terminations WITH NO_WAIT, WITH ROLLBACK IMMEDIATE, and WITH ROLLBACK AFTER n [SECONDS]
    // are parsed but not recorded.
    if (!accept("WITH")) return;
    if (accept("NO_WAIT")) return;
    expect("ROLLBACK");
    if (accept("IMMEDIATE")) return;
    expect("AFTER");
    if (peek().kind != Tok::Integer) fail();
    next();
    accept("SECONDS");
}

}  // namespace standin::sql
