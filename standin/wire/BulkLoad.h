#pragma once
// The bulk-load message that follows INSERT BULK: COLMETADATA, one ROW token
// per row, then DONE. Values are read with the same per-type readers as RPC
// parameters.
#include "types/Reply.h"
#include "wire/Buffer.h"

#include <cstdint>
#include <vector>

namespace standin::wire {

// A row whose values run past the end of the message, which SQL Server
// answers with its own error.
struct BulkRowCutShort : ProtocolError {
    using ProtocolError::ProtocolError;
};

// Throws BulkRowCutShort, or ProtocolError on other malformed or unsupported input.
BulkRows parseBulkLoad(const std::vector<uint8_t>& payload, uint32_t version);

}  // namespace standin::wire
