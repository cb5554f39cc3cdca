// LOGIN7: any message is read or refused as a protocol error.
#include "StandinInput.h"
#include "wire/Buffer.h"
#include "wire/Login7.h"

using namespace standin::wire;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    try {
        const Login7 login = parseLogin7(fuzz::payload(in));
        scramblePassword(login.password);
    } catch (const ProtocolError&) {}
    return 0;
}
