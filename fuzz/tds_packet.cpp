// The packet assembler: bytes arriving in any pieces never take it past its
// buffer, and a message split into packets comes back whole.
#include "FuzzCheck.h"
#include "StandinInput.h"
#include "wire/Packet.h"

using namespace standin::wire;

namespace {

// Takes every message that is ready; false once the stream is malformed.
bool drain(PacketAssembler& assembler) {
    for (;;) {
        assembler.takeAttention();
        ClientMessage msg;
        switch (assembler.next(msg)) {
            case PacketAssembler::Result::Ready:
                continue;
            case PacketAssembler::Result::NeedMore:
                return true;
            case PacketAssembler::Result::Malformed:
                return false;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const size_t packetSize = in.ConsumeIntegralInRange(kMinPacketSize, kMaxPacketSize);
    const auto type = static_cast<PacketType>(in.PickValueInArray(
        {PacketType::SqlBatch, PacketType::Rpc, PacketType::Login7, PacketType::PreLogin, PacketType::Attention}));

    PacketAssembler stream;
    std::vector<uint8_t> all;
    while (in.remaining_bytes() > 0) {
        const std::vector<uint8_t> piece = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(1, 64));
        all.insert(all.end(), piece.begin(), piece.end());
        stream.feed(piece.data(), piece.size());
        if (!drain(stream)) break;
    }

    // The same bytes as one message, packed by the server's own writer.
    const std::vector<uint8_t> packed = encodeMessage(type, all.data(), all.size(), packetSize);
    PacketAssembler whole;
    whole.feed(packed.data(), packed.size());
    ClientMessage msg;
    if (type == PacketType::Attention && whole.takeAttention()) return 0;
    fuzz::check(whole.next(msg) == PacketAssembler::Result::Ready, "a packed message is ready");
    fuzz::check(msg.type == static_cast<uint8_t>(type) && msg.payload == all, "a packed message comes back whole");
    fuzz::check(whole.empty(), "nothing is left after it");
    return 0;
}
