/*
 * A recursive-descent parser that turns the tokens of a T-SQL batch into a list of Statement
 * trees. A single cursor p_ moves through toks_. peek/next never move past the final End token,
 * and accept/expect match keywords through Token::is and operators through Token::isOp. statement
 * dispatches on the leading token to one builder per statement kind, then records the source slice
 * the statement covered. Nesting objects count recursion depth along the way. fail turns the
 * current position into a syntax error. parseBatch, parseExpression and parseSelectText are the
 * entry points, and the last two require every token to be consumed.
 */
#include "sql/Parser.h"

#include "sql/Errors.h"

namespace standin::sql {

// Example: owner "dbo" and name "t" give "dbo.t". db is never included.
std::string ObjectName::text() const { return owner.empty() ? name : owner + "." + name; }

Parser::Parser(std::string_view sql, std::vector<Token> tokens) : sql_(sql), toks_(std::move(tokens)) {}

// Indexes past the end return toks_.back(), which tokenize always makes the End token. So any
// lookahead distance is safe.
const Token& Parser::peek(size_t ahead) const {
    const size_t i = p_ + ahead;
    return i < toks_.size() ? toks_[i] : toks_.back();
}

// Never advances past End, so repeated calls at the end keep returning End.
const Token& Parser::next() {
    const Token& t = peek();
    if (p_ < toks_.size() - 1) ++p_;
    return t;
}

// Through Token::is only Ident tokens can match, so a bracketed [SELECT] never counts as the
// keyword.
bool Parser::accept(std::string_view kw) {
    if (peek().is(kw)) {
        next();
        return true;
    }
    return false;
}

bool Parser::acceptOp(std::string_view op) {
    if (peek().isOp(op)) {
        next();
        return true;
    }
    return false;
}

// On a mismatch the error names the current token, not the keyword that was expected.
void Parser::expect(std::string_view kw) {
    if (!accept(kw)) fail();
}

void Parser::expectOp(std::string_view op) {
    if (!acceptOp(op)) fail();
}

// The increment is undone before throwing because an object whose constructor throws is never
// destroyed, so no destructor would undo it.
Parser::Nesting::Nesting(Parser& parser) : parser_(parser) {
    if (++parser_.depth_ > kMaxNesting) {
        --parser_.depth_;
        throw SqlError(makeMessage(
            191, 15, 1,
            "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller "
            "queries."));
    }
}

// Picks the token to name in the error. At End it names the last token read, so "SELECT * FROM"
// reports the keyword FROM. Reserved words are reported as keywords.
void Parser::fail() const {
    const Token& t = peek();
    if (t.kind == Tok::End) {
        // SQL Server names the last token it read when the batch ends early.
        if (p_ == 0) syntaxErrorNear("");
        const Token& last = toks_[p_ - 1];
        if (last.kind == Tok::Ident && isReservedWord(last.upper)) syntaxErrorKeyword(last.upper);
        syntaxErrorNear(last.text);
    }
    if (t.kind == Tok::Ident && isReservedWord(t.upper)) syntaxErrorKeyword(t.upper);
    if (t.kind == Tok::String && t.national) syntaxErrorNear(t.text);
    // The lexer dropped the "0x" prefix, so it is put back for the message.
    if (t.kind == Tok::Hex) syntaxErrorNear("0x" + t.text);
    syntaxErrorNear(t.text);
}

// Brackets let a reserved word be a name: [ORDER] qualifies, ORDER does not.
bool Parser::isNameToken(const Token& t) const {
    return t.kind == Tok::QuotedIdent || (t.kind == Tok::Ident && !isReservedWord(t.upper));
}

std::string Parser::name() {
    if (!isNameToken(peek())) fail();
    return next().text;
}

// Takes up to four dot-separated parts and keeps the last three. "db..t" reads as db "db", an
// empty owner and name "t". Four parts drop the first, and five fail.
ObjectName Parser::objectName() {
    std::vector<std::string> parts;
    parts.push_back(name());
    while (peek().isOp(".")) {
        next();
        if (peek().isOp(".")) {
            parts.emplace_back();
            continue;
        }  // db..name
        parts.push_back(name());
    }
    if (parts.size() > 4) fail();
    ObjectName o;
    o.name = parts.back();
    if (parts.size() >= 2) o.owner = parts[parts.size() - 2];
    if (parts.size() >= 3) o.db = parts[parts.size() - 3];
    return o;
}

// After AS a string literal may serve as the alias. Without AS only a name token qualifies, so
// "FROM t WHERE" does not take WHERE as an alias.
std::optional<std::string> Parser::optionalAlias() {
    if (accept("AS")) {
        if (peek().kind == Tok::String) return next().text;
        return name();
    }
    if (isNameToken(peek())) return next().text;
    return std::nullopt;
}

// startPos is a byte offset into the original text, such as a Token::pos.
std::string Parser::restOfBatch(size_t startPos) { return std::string(sql_.substr(startPos)); }

// Semicolons between statements are skipped. Only the first statement gets first=true, which lets
// a bare procedure name run as EXEC.
std::vector<StmtPtr> Parser::batch() {
    std::vector<StmtPtr> out;
    bool first = true;
    while (true) {
        while (acceptOp(";")) {}
        if (atEnd()) break;
        out.push_back(statement(first));
        first = false;
    }
    return out;
}

StmtPtr Parser::statement(bool first) {
    auto st = std::make_shared<Statement>();
    const Token& t = peek();
    const size_t start = t.pos;
    st->line = t.line;
    // A leading "(" is read as a parenthesized query.
    if (t.is("SELECT") || t.isOp("(")) {
        st->kind = Statement::Select;
        selectQuery(*st);
    } else if (t.is("INSERT")) {
        insertStmt(*st);
    } else if (t.is("UPDATE")) {
        updateStmt(*st);
    } else if (t.is("DELETE")) {
        deleteStmt(*st);
    } else if (t.is("CREATE")) {
        createStmt(*st, start);
    } else if (t.is("ALTER")) {
        alterStmt(*st);
    } else if (t.is("DROP")) {
        dropStmt(*st);
    } else if (t.is("TRUNCATE")) {
        next();
        expect("TABLE");
        st->kind = Statement::Truncate;
        st->target = objectName();
    } else if (t.is("EXEC") || t.is("EXECUTE")) {
        next();
        execStmt(*st);
    } else if (isNameToken(t) && peek(1).isOp(":")) {
        // A label of GOTO.
        st->kind = Statement::Label;
        st->label = next().text;
        // Consumes the colon. "retry:" yields a Label named retry.
        next();
    } else if (t.is("SAVE") && (peek(1).is("TRAN") || peek(1).is("TRANSACTION"))) {
        next();
        next();
        st->kind = Statement::Save;
        st->tranName = name();
    } else if (first && isNameToken(t)) {
        // A batch may start with a bare procedure name.
        execStmt(*st);
    } else if (t.is("USE")) {
        next();
        st->kind = Statement::Use;
        st->target.name = name();
    } else if (t.is("SET")) {
        next();
        setStmt(*st);
    } else if (t.is("BEGIN") && (peek(1).is("TRAN") || peek(1).is("TRANSACTION") || peek(1).is("DISTRIBUTED"))) {
        next();
        accept("DISTRIBUTED");
        if (!accept("TRAN") && !accept("TRANSACTION")) fail();
        // GO is not a reserved word, so it is excluded by hand to keep it from being taken as the
        // transaction name.
        if (isNameToken(peek()) && !peek().is("GO")) st->tranName = next().text;
        st->kind = Statement::Begin;
    } else if (controlStmt(*st)) {
    } else if (t.is("COMMIT") || t.is("ROLLBACK")) {
        st->kind = t.is("COMMIT") ? Statement::Commit : Statement::Rollback;
        next();
        if (accept("TRAN") || accept("TRANSACTION")) {
            if (isNameToken(peek()) && !peek().is("GO")) st->tranName = next().text;
        } else {
            // COMMIT, COMMIT WORK and COMMIT TRAN [name] are all accepted, and likewise for
            // ROLLBACK.
            accept("WORK");
        }
    } else if (t.is("PRINT")) {
        next();
        st->kind = Statement::Print;
        st->expr = expression();
    } else if (t.is("DECLARE")) {
        next();
        declareStmt(*st);
    } else {
        fail();
    }
    // The slice runs from this statement's first token to the start of the next token. It
    // therefore keeps comments that follow the statement but never a trailing semicolon. "PRINT 1
    // -- hi\nPRINT 2" gives the text "PRINT 1 -- hi".
    const size_t end = peek().pos;
    st->text = std::string(sql_.substr(start, end - start));
    while (!st->text.empty() &&
           (st->text.back() == ' ' || st->text.back() == '\n' || st->text.back() == '\r' || st->text.back() == '\t'))
        st->text.pop_back();
    return st;
}

// Each variable adds one entry to declarations and one to initialValues (nullptr without "="), so
// the two lists stay index-aligned. Table variables and cursors are refused.
void Parser::declareStmt(Statement& st) {
    st.kind = Statement::Declare;
    do {
        if (peek().kind != Tok::Variable) fail();
        std::string var = next().text;
        accept("AS");
        if (peek().is("TABLE") || peek().is("CURSOR")) fail();
        st.declarations.emplace_back(var, dataType(false));
        st.initialValues.push_back(acceptOp("=") ? expression() : nullptr);
    } while (acceptOp(","));
}

// Returns false without consuming anything when no control keyword leads, so statement can try its
// later branches.
bool Parser::controlStmt(Statement& st) {
    const Token& t = peek();
    if (t.is("IF") || t.is("WHILE")) {
        const Nesting nesting(*this);
        st.kind = t.is("IF") ? Statement::If : Statement::While;
        next();
        // An IF or WHILE body is exactly one statement. ELSE adds a second, so body[1] exists only
        // for IF...ELSE.
        st.expr = expression();
        // A condition with nothing after it, such as a batch ending in "IF @x = 1", fails here.
        if (atEnd()) fail();
        st.body.push_back(statement(false));
        if (st.kind == Statement::If && accept("ELSE")) {
            if (atEnd()) fail();
            st.body.push_back(statement(false));
        }
    } else if (t.is("BEGIN")) {
        const Nesting nesting(*this);
        next();
        // TRY/CATCH and the listed dialog forms are refused rather than read as plain blocks.
        if (peek().is("TRY") || peek().is("CATCH") || peek().is("CONVERSATION") || peek().is("DIALOG")) fail();
        st.kind = Statement::Block;
        for (;;) {
            while (acceptOp(";")) {}
            if (peek().is("END")) break;
            if (atEnd()) fail();
            st.body.push_back(statement(false));
        }
        // An empty block is refused at its END.
        if (st.body.empty()) fail();
        // Consumes the END.
        next();
    } else if (t.is("BREAK") || t.is("CONTINUE")) {
        st.kind = t.is("BREAK") ? Statement::Break : Statement::Continue;
        next();
    } else if (t.is("RETURN")) {
        st.kind = Statement::Return;
        next();
        // A value is parsed only when the next token can start a literal, a variable, a
        // parenthesis or a sign. Any name after RETURN begins the next statement.
        const Token& v = peek();
        if (v.kind == Tok::Integer || v.kind == Tok::Decimal || v.kind == Tok::Float || v.kind == Tok::Money ||
            v.kind == Tok::Variable || v.kind == Tok::String || v.isOp("(") || v.isOp("-") || v.isOp("+"))
            st.expr = expression();
    } else if (t.is("GOTO")) {
        st.kind = Statement::Goto;
        next();
        st.label = name();
    } else if (t.is("RAISERROR")) {
        next();
        raiserrorStmt(st);
    } else {
        return false;
    }
    return true;
}

// RAISERROR (msg, severity, state [, argument ...]) [WITH LOG | NOWAIT | SETERROR, ...],
// or the old form RAISERROR number 'text'.
void Parser::raiserrorStmt(Statement& st) {
    st.kind = Statement::Raiserror;
    // The old form "RAISERROR 50001 'text'" puts the number in expr and the text in args[0].
    if (peek().kind == Tok::Integer && peek(1).kind == Tok::String) {
        st.expr = primary();
        st.args.emplace_back("", primary());
        return;
    }
    // In the parenthesized form expr is the message, args[0] the severity, args[1] the state, and
    // any further args are substitution values. WITH options are stored upper-cased in setWords.
    expectOp("(");
    st.expr = expression();
    expectOp(",");
    st.args.emplace_back("", expression());
    expectOp(",");
    st.args.emplace_back("", expression());
    while (acceptOp(",")) st.args.emplace_back("", expression());
    expectOp(")");
    if (accept("WITH")) {
        do {
            const Token& o = peek();
            if (!o.is("LOG") && !o.is("NOWAIT") && !o.is("SETERROR")) fail();
            st.setWords.push_back(next().upper);
        } while (acceptOp(","));
    }
}

void Parser::selectQuery(Statement& st) { st.select = selectStatement(); }

// parts holds each query of a UNION chain, and unionAll holds one flag per UNION, so it is one
// shorter than parts. ORDER BY after the chain belongs to the whole statement.
std::shared_ptr<SelectStmt> Parser::selectStatement() {
    const Nesting nesting(*this);
    auto s = std::make_shared<SelectStmt>();
    auto one = [&]() {
        if (acceptOp("(")) {
            auto inner = selectStatement();
            expectOp(")");
            // A parenthesized operand must be a single query without ORDER BY, and its part is
            // spliced in. So "(SELECT 1 UNION SELECT 2) UNION SELECT 3" fails.
            if (inner->parts.size() != 1 || !inner->orderBy.empty()) fail();
            s->parts.push_back(inner->parts[0]);
        } else {
            s->parts.push_back(querySpec());
        }
    };
    one();
    while (accept("UNION")) {
        s->unionAll.push_back(accept("ALL"));
        one();
    }
    if (peek().is("ORDER")) orderBy(*s);
    return s;
}

void Parser::orderBy(SelectStmt& s) {
    expect("ORDER");
    expect("BY");
    do {
        OrderItem item;
        item.expr = expression();
        if (accept("DESC"))
            item.desc = true;
        else
            accept("ASC");
        s.orderBy.push_back(item);
    } while (acceptOp(","));
}

QuerySpec Parser::querySpec() {
    expect("SELECT");
    QuerySpec q;
    if (accept("DISTINCT"))
        q.distinct = true;
    else
        accept("ALL");
    if (accept("TOP")) {
        if (acceptOp("(")) {
            q.top = expression();
            expectOp(")");
        } else {
            // Without parentheses only "TOP 10", "TOP 2.5" or "TOP @n" are allowed. WITH TIES is
            // checked but not recorded.
            if (peek().kind != Tok::Integer && peek().kind != Tok::Decimal && peek().kind != Tok::Variable) fail();
            q.top = primary();
        }
        if (accept("PERCENT")) q.topPercent = true;
        if (accept("WITH")) expect("TIES");
    }
    do {
        SelectItem item;
        const Token& t = peek();
        if (t.isOp("*")) {
            next();
            item.star = true;
        } else if (isNameToken(t) && peek(1).isOp(".")) {
            // t.* or owner.t.*
            size_t k = 0;
            std::vector<std::string> quals;
            // Walks name-dot pairs. For "dbo.t.*", quals becomes [dbo, t], k ends at 4 and k+1
            // tokens are consumed. If no star follows, as in "t.col", nothing is consumed and the
            // item parses as an expression.
            while (isNameToken(peek(k)) && peek(k + 1).isOp(".")) {
                quals.push_back(peek(k).text);
                k += 2;
            }
            if (peek(k).isOp("*")) {
                for (size_t j = 0; j <= k; ++j) next();
                item.star = true;
                item.starQualifier = quals;
            }
        }
        if (!item.star) {
            // "@v = expr" assigns to a variable. "name = expr" and "'name' = expr" are the
            // alias-first form.
            if (t.kind == Tok::Variable && peek(1).isOp("=")) {
                item.assignTo = next().text;
                next();
                item.expr = expression();
            } else if ((isNameToken(t) || t.kind == Tok::String) && peek(1).isOp("=")) {
                item.alias = next().text;
                next();
                item.expr = expression();
            } else {
                item.expr = expression();
                // An alias after the expression may be "AS name", a bare name, or a string
                // literal.
                if (auto a = optionalAlias())
                    item.alias = *a;
                else if (peek().kind == Tok::String)
                    item.alias = next().text;
            }
        }
        q.items.push_back(std::move(item));
    } while (acceptOp(","));
    if (accept("INTO")) {
        // A ';' inside a bracketed name marks a provider target. Its text is kept raw and any
        // following dotted parts are skipped.
        if (peek().kind == Tok::QuotedIdent && peek().text.find(';') != std::string::npos) {
            // Provider target: [Excel 5.0;Database=...]...sheet
            q.intoRaw = next().text;
            while (peek().isOp(".")) {
                next();
                if (isNameToken(peek())) next();
            }
        } else {
            q.into = objectName();
        }
    }
    if (accept("FROM")) q.from = fromList();
    if (accept("WHERE")) q.where = expression();
    if (accept("GROUP")) {
        expect("BY");
        // GROUP BY ALL is accepted but not recorded.
        accept("ALL");
        do q.groupBy.push_back(expression());
        while (acceptOp(","));
    }
    if (accept("HAVING")) q.having = expression();
    return q;
}

std::vector<TableRef> Parser::fromList() {
    std::vector<TableRef> out;
    do out.push_back(tableSource());
    while (acceptOp(","));
    return out;
}

TableRef Parser::tableSource() { return joinsAfter(tablePrimary()); }

// INNER and CROSS count only when JOIN follows. LEFT, RIGHT and FULL count alone because
// joinsAfter then requires [OUTER] JOIN.
bool Parser::atJoin() const {
    const Token& t = peek();
    return t.is("JOIN") || ((t.is("INNER") || t.is("CROSS")) && peek(1).is("JOIN")) || t.is("LEFT") || t.is("RIGHT") ||
           t.is("FULL");
}

// Joins chain to the left: "a JOIN b ON p JOIN c ON q" becomes Join(Join(a,b),c). CROSS joins take
// no ON.
TableRef Parser::joinsAfter(TableRef left) {
    const Nesting nesting(*this);
    while (true) {
        std::string type;
        if (accept("JOIN"))
            type = "INNER";
        else if (peek().is("INNER") && peek(1).is("JOIN")) {
            next();
            next();
            type = "INNER";
        } else if (peek().is("CROSS") && peek(1).is("JOIN")) {
            next();
            next();
            type = "CROSS";
        } else if (peek().is("LEFT") || peek().is("RIGHT") || peek().is("FULL")) {
            type = next().upper;
            accept("OUTER");
            expect("JOIN");
        } else {
            break;
        }
        TableRef j;
        j.kind = TableRef::Join;
        j.joinType = type;
        j.left = std::make_shared<TableRef>(std::move(left));
        TableRef right = tablePrimary();
        // a JOIN b JOIN c ON ... ON ...: the right side is itself a join.
        if (type != "CROSS" && atJoin()) right = joinsAfter(std::move(right));
        j.right = std::make_shared<TableRef>(std::move(right));
        if (type != "CROSS") {
            expect("ON");
            j.on = expression();
        }
        left = std::move(j);
    }
    return left;
}

// Hint contents are skipped without being recorded. The form without WITH is recognized only for
// the listed hints, so a "(" that opens something else is left alone.
void Parser::tableHints() {
    if (peek().is("WITH") && peek(1).isOp("(")) {
        next();
        next();
        while (!peek().isOp(")") && !atEnd()) next();
        expectOp(")");
    } else if (peek().isOp("(") && (peek(1).is("NOLOCK") || peek(1).is("READUNCOMMITTED") || peek(1).is("HOLDLOCK") ||
                                    peek(1).is("UPDLOCK") || peek(1).is("ROWLOCK") || peek(1).is("TABLOCK"))) {
        next();
        while (!peek().isOp(")") && !atEnd()) next();
        expectOp(")");
    }
}

// Nesting guards recursion through parenthesized sources and derived tables.
TableRef Parser::tablePrimary() {
    const Nesting nesting(*this);
    TableRef r;
    if (peek().isOp("(")) {
        if (peek(1).is("SELECT") || peek(1).isOp("(")) {
            // "((" opens either a query in parentheses or joins nested in
            // them, as query designers write FROM ((a JOIN b ON ...) JOIN c ON ...).
            const size_t start = p_;
            // First tries a derived table. On a syntax error, if SELECT followed the "(", the
            // error stands. Otherwise the cursor rewinds and the parentheses are reparsed as
            // grouped joins. The Nesting objects inside the attempt unwind during the throw, so
            // the depth count is restored.
            try {
                next();
                r.kind = TableRef::Derived;
                r.sub = selectStatement();
                expectOp(")");
                auto a = optionalAlias();
                // A derived table must have an alias.
                if (!a) fail();
                r.alias = *a;
                return r;
            } catch (const SqlError&) {
                if (toks_[start + 1].is("SELECT")) throw;
                p_ = start;
                r = TableRef{};
            }
        }
        next();
        r = tableSource();
        expectOp(")");
        return r;
    }
    r.kind = TableRef::Named;
    r.name = objectName();
    tableHints();
    // Hints are accepted both before and after the alias.
    if (auto a = optionalAlias()) r.alias = *a;
    tableHints();
    return r;
}

void Parser::insertStmt(Statement& st) {
    expect("INSERT");
    // A table may be called bulk; the statement then goes on as any INSERT.
    if (peek().is("BULK") && !peek(1).isOp("(") && !peek(1).is("VALUES") && !peek(1).is("SELECT") &&
        !peek(1).is("DEFAULT") && !peek(1).is("WITH")) {
        next();
        insertBulkStmt(st);
        return;
    }
    st.kind = Statement::Insert;
    accept("INTO");
    st.target = objectName();
    tableHints();
    // A "(" followed by SELECT opens a query, not a column list.
    if (peek().isOp("(") && !peek(1).is("SELECT")) {
        next();
        do st.columns.push_back(name());
        while (acceptOp(","));
        expectOp(")");
    }
    if (accept("VALUES")) {
        do {
            expectOp("(");
            std::vector<ExprPtr> row;
            do {
                // DEFAULT is encoded as a Func expression with op "DEFAULT", the same marker that
                // EXEC arguments use.
                if (accept("DEFAULT")) {
                    auto e = std::make_shared<Expr>();
                    e->kind = Expr::Func;
                    e->op = "DEFAULT";
                    row.push_back(e);
                } else {
                    row.push_back(expression());
                }
            } while (acceptOp(","));
            expectOp(")");
            st.values.push_back(std::move(row));
        } while (acceptOp(","));
    } else if (peek().is("SELECT") || peek().isOp("(")) {
        st.select = selectStatement();
    } else if (accept("DEFAULT")) {
        expect("VALUES");
        st.defaultValues = true;
    } else {
        fail();
    }
}

// INSERT BULK table (column type [COLLATE name] [NULL | NOT NULL], ...)
// [WITH (option, ...)]: the rows follow in a bulk-load message.
void Parser::insertBulkStmt(Statement& st) {
    // columns and bulkTypes grow together and stay index-aligned. COLLATE and nullability are
    // parsed and dropped. In the WITH list, commas are skipped and every other token's upper text
    // is collected in order.
    st.kind = Statement::InsertBulk;
    st.target = objectName();
    expectOp("(");
    do {
        st.columns.push_back(name());
        st.bulkTypes.push_back(dataType(false));
        if (accept("COLLATE")) name();
        if (accept("NOT"))
            expect("NULL");
        else
            accept("NULL");
    } while (acceptOp(","));
    expectOp(")");
    if (accept("WITH")) {
        expectOp("(");
        while (!peek().isOp(")") && !atEnd()) {
            if (!peek().isOp(",")) st.bulkOptions.push_back(peek().upper);
            next();
        }
        expectOp(")");
    }
}

// TOP here requires parentheses. Each assignment keeps its dotted column path, so "t.c = 1" is
// stored as [t, c].
void Parser::updateStmt(Statement& st) {
    expect("UPDATE");
    st.kind = Statement::Update;
    if (accept("TOP")) {
        expectOp("(");
        st.top = expression();
        expectOp(")");
    }
    st.target = objectName();
    tableHints();
    expect("SET");
    do {
        std::vector<std::string> col;
        col.push_back(name());
        while (acceptOp(".")) col.push_back(name());
        expectOp("=");
        st.assignments.emplace_back(col, expression());
    } while (acceptOp(","));
    if (accept("FROM")) st.from = fromList();
    if (accept("WHERE")) st.where = expression();
}

void Parser::deleteStmt(Statement& st) {
    expect("DELETE");
    st.kind = Statement::Delete;
    if (accept("TOP")) {
        expectOp("(");
        st.top = expression();
        expectOp(")");
    }
    accept("FROM");
    st.target = objectName();
    tableHints();
    // A name after the target is its alias, as in "DELETE t x FROM ...". GO is excluded because it
    // is not reserved.
    if (isNameToken(peek()) && !peek().is("GO")) st.targetAlias = next().text;
    if (accept("FROM")) st.from = fromList();
    if (accept("WHERE")) st.where = expression();
}

void Parser::execStmt(Statement& st) {
    st.kind = Statement::Exec;
    // With parentheses the whole argument is an expression, and no procedure name is read.
    if (peek().isOp("(")) {
        // EXEC ('text'): dynamic SQL
        next();
        st.expr = expression();
        expectOp(")");
        return;
    }
    // "EXEC @rc = p" stores the variable that receives the return code.
    if (peek().kind == Tok::Variable && peek(1).isOp("=")) {
        st.returnVariable = next().text;
        next();
    }
    ObjectName n = objectName();
    st.procName = n.name;
    st.target = n;
    if (peek().kind == Tok::End || peek().isOp(";")) return;
    // A non-reserved name not followed by '=', ',', ';' or End starts the next statement. For
    // example, in "EXEC p\nretry:" the label is left for statement.
    if (peek().kind == Tok::Ident && !isReservedWord(peek().upper) && !peek(1).isOp("=") && !peek(1).isOp(",") &&
        peek(1).kind != Tok::End && !peek(1).isOp(";"))
        return;  // next statement starts (a bare word cannot be an argument here)
    // Any reserved word except DEFAULT and NULL ends the call, as in "EXEC p SELECT 1".
    if (peek().kind == Tok::Ident && isReservedWord(peek().upper) && !peek().is("DEFAULT") && !peek().is("NULL"))
        return;
    do {
        std::string pname;
        if (peek().kind == Tok::Variable && peek(1).isOp("=")) {
            pname = next().text;
            next();
        }
        ExprPtr value;
        if (accept("DEFAULT")) {
            value = std::make_shared<Expr>();
            value->kind = Expr::Func;
            value->op = "DEFAULT";
        } else if ((peek().kind == Tok::Ident && !isReservedWord(peek().upper)) || peek().kind == Tok::QuotedIdent) {
            // An identifier, bracketed or not, is a Unicode string in procedure arguments.
            value = std::make_shared<Expr>();
            value->kind = Expr::Literal;
            value->lit = LiteralKind::NString;
            value->text = next().text;
        } else {
            value = expression();
        }
        // OUTPUT or OUT is consumed but not stored with the argument.
        if (!accept("OUTPUT")) accept("OUT");
        st.args.emplace_back(pname, value);
    } while (acceptOp(","));
}

void Parser::setStmt(Statement& st) {
    st.kind = Statement::Set;
    // For a variable, setOption holds the variable's name and expr the new value.
    if (peek().kind == Tok::Variable) {
        st.setOption = next().text;
        // SET @v += x and the other compound forms stand for SET @v = @v + x.
        std::string op;
        // "*=" arrives as one lexer token, while the other compound forms arrive as an operator
        // token followed by "=". "SET @n -= 2" becomes the Binary "-" of @n and 2.
        if (peek().isOp("*=")) {
            next();
            op = "*";
        } else if (peek(1).isOp("=") && peek().kind == Tok::Op &&
                   std::string_view("+-/%&|^").find(peek().text) != std::string_view::npos && peek().text.size() == 1) {
            op = next().text;
            next();
        } else {
            expectOp("=");
        }
        st.expr = expression();
        if (!op.empty()) {
            auto self = std::make_shared<Expr>();
            self->kind = Expr::Variable;
            self->text = st.setOption;
            auto whole = std::make_shared<Expr>();
            whole->kind = Expr::Binary;
            whole->op = op;
            whole->args = {self, st.expr};
            st.expr = whole;
        }
        return;
    }
    if (peek().kind != Tok::Ident) fail();
    // Option names are stored upper-cased, while their values keep their text as written.
    st.setOption = next().upper;
    if (st.setOption == "IDENTITY_INSERT") {
        st.target = objectName();
        if (accept("ON"))
            st.setWords.push_back("ON");
        else if (accept("OFF"))
            st.setWords.push_back("OFF");
        else
            fail();
        return;
    }
    if (st.setOption == "TRANSACTION") {
        expect("ISOLATION");
        expect("LEVEL");
        while (peek().kind == Tok::Ident) st.setWords.push_back(next().upper);
        return;
    }
    // Option lists: SET ANSI_NULLS, QUOTED_IDENTIFIER ON
    std::vector<std::string> options{st.setOption};
    while (acceptOp(",")) {
        if (peek().kind != Tok::Ident) fail();
        options.push_back(next().upper);
    }
    const Token& v = peek();
    if (v.is("ON") || v.is("OFF")) {
        st.setWords.push_back(next().upper);
    } else if (v.kind == Tok::Integer || v.isOp("-")) {
        std::string s;
        // A leading minus is joined to the integer, so "-1" is stored as one word.
        if (acceptOp("-")) s = "-";
        if (peek().kind != Tok::Integer) fail();
        st.setWords.push_back(s + next().text);
    } else if (v.kind == Tok::Ident || v.kind == Tok::QuotedIdent || v.kind == Tok::String) {
        st.setWords.push_back(next().text);
    } else {
        fail();
    }
    for (size_t i = 1; i < options.size(); ++i) st.setWords.push_back("+" + options[i]);
}

std::vector<StmtPtr> parseBatch(std::string_view sql) {
    // Errors from tokenize surface before any parsing starts.
    Parser p(sql, tokenize(sql));
    return p.batch();
}

ExprPtr parseExpression(std::string_view text) {
    Parser p(text, tokenize(text));
    auto e = p.expression();
    // Trailing tokens after a complete expression are a syntax error naming the first of them.
    if (!p.atEnd()) p.fail();
    return e;
}

std::shared_ptr<SelectStmt> parseSelectText(std::string_view text) {
    Parser p(text, tokenize(text));
    auto s = p.selectStatement();
    if (!p.atEnd()) p.fail();
    return s;
}

}  // namespace standin::sql
