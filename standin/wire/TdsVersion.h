#pragma once
// TDS versions as LOGIN7 carries them (little-endian DWORD) and as LOGINACK
// answers them.
#include <cstdint>

namespace standin::wire {

constexpr uint32_t kTds71 = 0x71000001;
constexpr uint32_t kTds72 = 0x72090002;
constexpr uint32_t kTds73 = 0x730B0003;
constexpr uint32_t kTds74 = 0x74000004;

// The version the server speaks for a client's request; 0 when too old.
inline uint32_t negotiateTdsVersion(uint32_t requested) {
    if (requested >= kTds74) return kTds74;
    if (requested >= 0x730A0003) return kTds73;
    if (requested >= kTds72) return kTds72;
    if (requested >= 0x71000000) return kTds71;
    return 0;
}

inline bool hasLongLengths(uint32_t version) { return version >= 0x72000000; }

}  // namespace standin::wire
