/*
 * Frames outgoing messages as TDS packets and rebuilds whole client messages from incoming bytes.
 * encodeMessage cuts a payload into pieces that fit the clamped packet size, each with an 8-byte
 * header and a rising packet id, and sets EOM only on the last piece. PacketAssembler keeps raw
 * bytes from feed in a deque. next takes whole packets off the front and appends their payloads to
 * partial_ until an EOM packet completes the message; inMessage_ carries a message in progress
 * across calls. takeAttention pulls a lone ATTENTION packet off the front between messages without
 * going through next.
 */
#include "wire/Packet.h"

#include "types/ServerStats.h"

#include <algorithm>

namespace standin::wire {

// Reply (4) is not in the list, so a client packet carrying the reply type makes next report
// Malformed.
bool isKnownPacketType(uint8_t type) {
    switch (PacketType(type)) {
        case PacketType::SqlBatch:
        case PacketType::Rpc:
        case PacketType::Attention:
        case PacketType::BulkLoad:
        case PacketType::TransactionManager:
        case PacketType::Login7:
        case PacketType::Sspi:
        case PacketType::PreLogin:
            return true;
        default:
            return false;
    }
}

std::vector<uint8_t> encodeMessage(PacketType type, const uint8_t* payload, size_t size, size_t packetSize,
                                   uint16_t spid) {
    // Room for payload in each packet: a packetSize of 4096 gives 4088, and a packetSize of 100 is
    // raised to 512, giving 504.
    const size_t room = std::clamp(packetSize, kMinPacketSize, kMaxPacketSize) - kHeaderSize;
    std::vector<uint8_t> out;
    // Reserves the payload plus one header per packet: size 10000 with room 4088 gives 3 headers,
    // so 10024 bytes.
    out.reserve(size + (size / room + 1) * kHeaderSize);
    size_t offset = 0;
    uint8_t packetId = 1;
    // A do-while, so an empty payload still yields one 8-byte packet that carries EOM.
    do {
        const size_t chunk = std::min(room, size - offset);
        const bool last = offset + chunk == size;
        const size_t length = chunk + kHeaderSize;
        out.push_back(uint8_t(type));
        out.push_back(last ? kStatusEom : 0);
        // The length is big-endian and counts the header: a 4088-byte chunk gives 4096.
        out.push_back(uint8_t(length >> 8));
        out.push_back(uint8_t(length));
        out.push_back(uint8_t(spid >> 8));
        out.push_back(uint8_t(spid));
        // packetId is a uint8_t, so it wraps to 0 after 255 packets.
        out.push_back(packetId++);
        out.push_back(0);
        out.insert(out.end(), payload + offset, payload + offset + chunk);
        offset += chunk;
    } while (offset < size);
    return out;
}

void PacketAssembler::feed(const uint8_t* data, size_t n) { bytes_.insert(bytes_.end(), data, data + n); }

PacketAssembler::Result PacketAssembler::next(ClientMessage& msg) {
    for (;;) {
        if (bytes_.size() < kHeaderSize) return Result::NeedMore;
        const uint8_t type = bytes_[0];
        const uint8_t status = bytes_[1];
        const size_t length = size_t(bytes_[2]) << 8 | bytes_[3];
        // The header is checked before the whole packet has arrived, so a bad length or unknown
        // type is rejected without waiting for more bytes.
        if (length < kHeaderSize || length > kMaxPacketSize || !isKnownPacketType(type)) return Result::Malformed;
        if (inMessage_ && type != partial_.type) {
            // A cancel may interrupt a request the client is still sending.
            if (type != uint8_t(PacketType::Attention)) return Result::Malformed;
            // The unfinished request is dropped, so the ATTENTION packet starts a message of its
            // own below.
            inMessage_ = false;
            partial_ = {};
        }
        // An incomplete packet stays in bytes_, and its header is parsed again on the next call.
        if (bytes_.size() < length) return Result::NeedMore;
        // Type and the reset flag come from the first packet of a message only; later packets just
        // add payload.
        if (!inMessage_) {
            partial_ = {};
            partial_.type = type;
            partial_.resetConnection = (status & kStatusResetConnection) != 0;
            inMessage_ = true;
        }
        // The cap is checked before appending, so partial_ never grows past kMaxMessageSize (64
        // MiB).
        if (partial_.payload.size() + (length - kHeaderSize) > kMaxMessageSize) return Result::Malformed;
        partial_.payload.insert(partial_.payload.end(), bytes_.begin() + kHeaderSize, bytes_.begin() + long(length));
        // Bytes are erased only after the copy, once the packet is fully used.
        bytes_.erase(bytes_.begin(), bytes_.begin() + long(length));
        noteClientPacket();
        if (status & kStatusEom) {
            // partial_ is reset after the move because a moved-from vector's contents are not
            // specified.
            msg = std::move(partial_);
            partial_ = {};
            inMessage_ = false;
            return Result::Ready;
        }
    }
}

// Works only between messages. It needs a whole ATTENTION packet with EOM set at the front, and on
// every false return bytes_ is left untouched.
bool PacketAssembler::takeAttention() {
    if (inMessage_ || bytes_.size() < kHeaderSize) return false;
    if (bytes_[0] != uint8_t(PacketType::Attention) || !(bytes_[1] & kStatusEom)) return false;
    const size_t length = size_t(bytes_[2]) << 8 | bytes_[3];
    if (length < kHeaderSize || length > kMaxPacketSize || bytes_.size() < length) return false;
    bytes_.erase(bytes_.begin(), bytes_.begin() + long(length));
    return true;
}

}  // namespace standin::wire
