#pragma once
// The bulk-load message that follows INSERT BULK: COLMETADATA, one ROW token
// per row, then DONE. Values are read with the same per-type readers as RPC
// parameters.
#include "types/Reply.h"

#include <cstdint>
#include <vector>

namespace standin::wire {

// Throws ProtocolError on malformed or unsupported input.
BulkRows parseBulkLoad(const std::vector<uint8_t>& payload, uint32_t version);

}  // namespace standin::wire
