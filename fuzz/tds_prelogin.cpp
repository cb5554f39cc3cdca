// PRELOGIN: any message is read or refused as a protocol error, and the
// server's own answer reads back with the encryption it gave.
#include "FuzzCheck.h"
#include "StandinInput.h"
#include "wire/Buffer.h"
#include "wire/Prelogin.h"

using namespace standin::wire;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const bool haveCertificate = in.ConsumeBool();
    try {
        const PreloginRequest request = parsePrelogin(fuzz::payload(in));
        const Encryption answer = answerEncryption(request.encryption, haveCertificate);
        fuzz::check(parsePrelogin(preloginResponse(answer)).encryption == answer, "the answer reads back");
    } catch (const ProtocolError&) {}
    return 0;
}
