/*
 * Counts packets read from any client in one relaxed atomic: the wire layer adds, the executor
 * reads.
 */
#include "types/ServerStats.h"

#include <atomic>

namespace standin {

namespace {
std::atomic<int64_t> s_packets{0};
}  // namespace

void noteClientPacket() { s_packets.fetch_add(1, std::memory_order_relaxed); }

int64_t clientPackets() { return s_packets.load(std::memory_order_relaxed); }

}  // namespace standin
