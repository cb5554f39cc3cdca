#pragma once
// Client requests: the text of a SQL batch and the calls of an RPC message,
// with their parameters decoded into engine values.
#include "types/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace standin::wire {

enum class ProcId : uint16_t {
    ExecuteSql = 10,
    Prepare = 11,
    Execute = 12,
    PrepExec = 13,
    Unprepare = 15,
};

struct RpcParam {
    std::string name;  // may be empty: positional
    bool output = false;
    ColumnType type;
    Value value;
};

struct RpcCall {
    uint16_t procId = 0;  // 0 when called by name
    std::string procName;
    std::vector<RpcParam> params;
};

// The UTF-16 text of a SQL batch as UTF-8 (ALL_HEADERS skipped from TDS 7.2).
std::string parseSqlBatch(const std::vector<uint8_t>& payload, uint32_t version);
// One or more calls; throws ProtocolError on malformed or unsupported input.
std::vector<RpcCall> parseRpc(const std::vector<uint8_t>& payload, uint32_t version);

// Parameter names of a declaration list: "@P1 int, @P2 nvarchar(10) OUTPUT".
std::vector<std::string> declaredParamNames(std::string_view declaration);

}  // namespace standin::wire
