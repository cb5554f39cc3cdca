#pragma once
// Helpers shared by the stand-in's fuzz targets.
#include "wire/TdsVersion.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

namespace fuzz {

inline std::vector<uint8_t> payload(FuzzedDataProvider& in) { return in.ConsumeRemainingBytes<uint8_t>(); }

// One of the TDS versions a client can have agreed on.
inline uint32_t tdsVersion(FuzzedDataProvider& in) {
    using namespace standin::wire;
    static constexpr uint32_t versions[] = {kTds71, kTds72, kTds73, kTds74};
    return versions[in.ConsumeIntegralInRange<size_t>(0, 3)];
}

}  // namespace fuzz
