#pragma once
// Server-wide figures that T-SQL reports through its statistical functions
// (@@PACK_RECEIVED): the wire counts, the executor reads.
#include <cstdint>

namespace standin {

// One TDS packet read from any client.
void noteClientPacket();
// Packets read from clients since the server started.
int64_t clientPackets();

}  // namespace standin
