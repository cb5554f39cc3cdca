// RPC requests: any message gives calls or a protocol error, under every TDS
// version.
#include "StandinInput.h"
#include "wire/Buffer.h"
#include "wire/Rpc.h"

using namespace standin::wire;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const uint32_t version = fuzz::tdsVersion(in);
    try {
        for (const RpcCall& call : parseRpc(fuzz::payload(in), version))
            for (const RpcParam& param : call.params)
                if (!param.name.empty()) declaredParamNames(param.name);
    } catch (const ProtocolError&) {}
    return 0;
}
