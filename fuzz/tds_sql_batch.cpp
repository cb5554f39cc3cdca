// SQL batches: any message gives a text or a protocol error, under every TDS
// version; the declaration reader takes any text.
#include "StandinInput.h"
#include "wire/Buffer.h"
#include "wire/Rpc.h"

using namespace standin::wire;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const uint32_t version = fuzz::tdsVersion(in);
    const std::vector<uint8_t> payload = fuzz::payload(in);
    try {
        parseSqlBatch(payload, version);
    } catch (const ProtocolError&) {}
    declaredParamNames(std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()));
    return 0;
}
