/*
 * Decodes SQL batch and RPC request payloads. Both skip ALL_HEADERS when the TDS version has long
 * lengths. parseSqlBatch then turns the rest of the UTF-16 text into a string, while parseRpc
 * reads calls one after another: a procedure id or name, option flags, then parameters, each
 * decoded by the descriptor tdsTypeOf returns for its type code. declaredParamNames pulls the
 * @names out of a declaration string on its own.
 */
#include "wire/Rpc.h"

#include "wire/Buffer.h"
#include "wire/TdsType.h"
#include "wire/TdsVersion.h"

#include <cctype>

namespace standin::wire {

namespace {

constexpr uint8_t kParamOutput = 0x01;
// Either of these bytes, in place of a parameter name length, ends one call and lets the next call
// start.
constexpr uint8_t kBatchFlag = 0x80;
constexpr uint8_t kNoExecFlag = 0xFF;

void skipAllHeaders(BufferReader& r, uint32_t version) {
    if (!hasLongLengths(version)) return;
    // The total counts its own 4 bytes: a total of 22 skips 18 more.
    const uint32_t total = r.u32();
    if (total < 4) throw ProtocolError("ALL_HEADERS length out of range");
    r.skip(total - 4);
}

// The parameter's TDS type code picks the reader of its TYPE_INFO and value.
void readTypedValue(BufferReader& r, RpcParam& p) {
    const uint8_t code = r.u8();
    const TdsTypeDescriptor* type = tdsTypeOf(code);
    if (!type) throw ProtocolError("parameter type not supported");
    type->read(r, *type, p.type, p.value);
}

RpcCall readCall(BufferReader& r) {
    RpcCall call;
    const uint16_t nameLength = r.u16();
    // A name length of 0xFFFF means a ProcId number follows instead of a name.
    if (nameLength == 0xFFFF)
        call.procId = r.u16();
    else
        call.procName = r.ucs2(nameLength);
    r.u16();  // option flags
    while (!r.atEnd()) {
        const uint8_t next = r.u8();
        if (next == kBatchFlag || next == kNoExecFlag) break;
        RpcParam p;
        // next is the name length in UTF-16 units, and 0 gives an empty name for a positional
        // parameter.
        p.name = r.ucs2(next);
        p.output = (r.u8() & kParamOutput) != 0;
        readTypedValue(r, p);
        call.params.push_back(std::move(p));
    }
    return call;
}

}  // namespace

std::string parseSqlBatch(const std::vector<uint8_t>& payload, uint32_t version) {
    BufferReader r(payload);
    skipAllHeaders(r, version);
    // UTF-16 text needs an even byte count, so an odd remainder is rejected before decoding.
    if (r.remaining() % 2) throw ProtocolError("odd length of UTF-16 text");
    return r.ucs2(r.remaining() / 2);
}

std::vector<RpcCall> parseRpc(const std::vector<uint8_t>& payload, uint32_t version) {
    BufferReader r(payload);
    skipAllHeaders(r, version);
    std::vector<RpcCall> calls;
    // A do-while, so at least one call is read.
    do { calls.push_back(readCall(r)); } while (!r.atEnd());
    return calls;
}

std::vector<std::string> declaredParamNames(std::string_view declaration) {
    std::vector<std::string> names;
    // depth keeps commas inside parentheses, as in decimal(10, 2), from starting a new name.
    // expectName ignores any later @ until the next top-level comma.
    int depth = 0;
    bool expectName = true;
    for (size_t i = 0; i < declaration.size(); ++i) {
        const char c = declaration[i];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) expectName = true;
        if (c == '@' && expectName) {
            size_t j = i + 1;
            // Bytes at 0x80 and above are taken, so a UTF-8 name stays whole.
            while (j < declaration.size() &&
                   (std::isalnum(uint8_t(declaration[j])) || declaration[j] == '_' || declaration[j] == '@' ||
                    declaration[j] == '#' || declaration[j] == '$' || uint8_t(declaration[j]) >= 0x80))
                ++j;
            // The name keeps its leading @: "@P1 int, @P2 nvarchar(10) OUTPUT" gives "@P1" and
            // "@P2".
            names.emplace_back(declaration.substr(i, j - i));
            expectName = false;
            // Set to j - 1 because the loop's ++i then resumes at j.
            i = j - 1;
        }
    }
    return names;
}

}  // namespace standin::wire
