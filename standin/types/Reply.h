#pragma once
// The sink through which one request's answer streams back in order, and the
// parameters a request brings. The SQL executor writes into it and the wire
// layer turns it into tokens, so it sits below both.
#include "types/Types.h"

#include <string>
#include <vector>

namespace standin {

struct ResultColumn {
    std::string name;
    ColumnType type;
    bool nullable = true;
    bool identity = false;
    bool computed = false;  // an expression, not a table column
};

class ReplySink {
public:
    virtual ~ReplySink() = default;
    virtual void columns(const std::vector<ResultColumn>& cols) = 0;
    // false: the client cancelled or went away; stop producing rows.
    virtual bool row(const std::vector<Value>& values) = 0;
    virtual void info(const Message& msg) = 0;
    virtual void error(const Message& msg) = 0;
    // One per statement, in order. countValid says whether rowCount means
    // anything (SELECT, INSERT, UPDATE, DELETE); error marks a failed statement.
    virtual void done(bool countValid, uint64_t rowCount, bool error) = 0;
    virtual void databaseChanged(const std::string& from, const std::string& to) = 0;
    virtual void returnStatus(int32_t status) = 0;
    // Asked now and then while a statement runs: true stops it (the client
    // cancelled or went away).
    virtual bool stopRequested() { return false; }
    // Sends what is written so far without waiting for the rest (RAISERROR
    // ... WITH NOWAIT).
    virtual void flush() {}
};

struct Param {
    std::string name;  // with the leading "@"
    ColumnType type;
    Value value;
    bool output = false;
};

// The rows of a bulk-load message, with the columns its metadata names.
struct BulkColumn {
    std::string name;
    ColumnType type;
};
struct BulkRows {
    std::vector<BulkColumn> columns;
    std::vector<std::vector<Value>> rows;
};

}  // namespace standin
