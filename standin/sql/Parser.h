#pragma once
// Recursive-descent parser of a T-SQL batch. A syntax error fails the whole
// batch (SqlError 102, 156 ...) before anything runs.
#include "sql/Ast.h"
#include "sql/Lexer.h"

#include <string_view>

namespace standin::sql {

std::vector<StmtPtr> parseBatch(std::string_view sql);

// One expression or one SELECT on its own (stored defaults, checks, views).
ExprPtr parseExpression(std::string_view text);
std::shared_ptr<SelectStmt> parseSelectText(std::string_view text);

// Type name as written (VARCHAR, nvarchar(20), decimal(10,2)); forCast picks
// the length SQL Server assumes when none is given (30 for CAST/CONVERT, 1 in DDL).
class Parser {
public:
    Parser(std::string_view sql, std::vector<Token> tokens);

    std::vector<StmtPtr> batch();
    ExprPtr expression();
    std::shared_ptr<SelectStmt> selectStatement();
    bool atEnd() const { return peek().kind == Tok::End; }
    [[noreturn]] void fail() const;

private:
    // Each nested expression or derived table takes stack; a batch nested
    // past this is refused as SQL Server refuses it (191) rather than
    // overflowing the connection's stack.
    static constexpr int kMaxNesting = 256;
    class Nesting {
    public:
        explicit Nesting(Parser& parser);
        ~Nesting() { --parser_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    std::string_view sql_;
    std::vector<Token> toks_;
    size_t p_ = 0;
    int depth_ = 0;

    const Token& peek(size_t ahead = 0) const;
    const Token& next();
    bool accept(std::string_view kw);
    bool acceptOp(std::string_view op);
    void expect(std::string_view kw);
    void expectOp(std::string_view op);
    bool isNameToken(const Token& t) const;
    std::string name();
    ObjectName objectName();
    std::optional<std::string> optionalAlias();
    ColumnType dataType(bool forCast, bool* hasLength = nullptr);
    int32_t typeSize();

    StmtPtr statement(bool first);
    void selectQuery(Statement& st);
    QuerySpec querySpec();
    void orderBy(SelectStmt& s);
    std::vector<TableRef> fromList();
    TableRef tableSource();
    TableRef joinsAfter(TableRef left);
    bool atJoin() const;
    TableRef tablePrimary();
    void tableHints();
    void insertStmt(Statement& st);
    void insertBulkStmt(Statement& st);
    void updateStmt(Statement& st);
    void deleteStmt(Statement& st);
    void createStmt(Statement& st, size_t startPos);
    void createTable(Statement& st);
    ColumnDef columnDef(std::vector<ConstraintDef>& constraints);
    ConstraintDef tableConstraint(const std::string& name);
    std::vector<KeyColumn> keyColumns();
    void references(ConstraintDef& c);
    void skipFilegroupAndOptions();
    void alterDatabase(Statement& st);
    void alterStmt(Statement& st);
    void dropStmt(Statement& st);
    void execStmt(Statement& st);
    void setStmt(Statement& st);
    void declareStmt(Statement& st);
    // IF, WHILE, BEGIN ... END, BREAK, CONTINUE, RETURN, GOTO, labels and
    // RAISERROR; false when the statement is none of them.
    bool controlStmt(Statement& st);
    void raiserrorStmt(Statement& st);

    ExprPtr orExpr();
    ExprPtr andExpr();
    ExprPtr notExpr();
    ExprPtr predicate();
    ExprPtr addExpr();
    ExprPtr mulExpr();
    ExprPtr unaryExpr();
    ExprPtr primary();
    ExprPtr wordExpr(const std::string& upper);
    ExprPtr convertExpr(bool cast);
    ExprPtr columnRef();
    ExprPtr caseExpr();
    ExprPtr functionCall(const std::string& fname);
    std::string restOfBatch(size_t startPos);
};

// The text SQL Server keeps for a DEFAULT or CHECK expression: "((0))",
// "(getdate())", "([price]>=(0))".
std::string storedExpressionText(const Expr& e);
std::string renderExpression(const Expr& e);

}  // namespace standin::sql
