#pragma once
// TDS packets: an 8-byte header (type, status, big-endian length, SPID,
// packet id, window) before each piece of a message; the last piece carries
// status EOM.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace standin::wire {

enum class PacketType : uint8_t {
    SqlBatch = 1,
    Rpc = 3,
    Reply = 4,
    Attention = 6,
    BulkLoad = 7,
    TransactionManager = 14,
    Login7 = 16,
    Sspi = 17,
    PreLogin = 18,
};

constexpr uint8_t kStatusEom = 0x01;
constexpr uint8_t kStatusResetConnection = 0x08;
constexpr size_t kHeaderSize = 8;
constexpr size_t kDefaultPacketSize = 4096;
constexpr size_t kMinPacketSize = 512;
constexpr size_t kMaxPacketSize = 32767;
// A request larger than this is refused rather than buffered.
constexpr size_t kMaxMessageSize = 64u * 1024 * 1024;

bool isKnownPacketType(uint8_t type);

struct ClientMessage {
    uint8_t type = 0;
    bool resetConnection = false;
    std::vector<uint8_t> payload;
};

// Splits one message into packets of at most packetSize bytes.
std::vector<uint8_t> encodeMessage(PacketType type, const uint8_t* payload, size_t size, size_t packetSize,
                                   uint16_t spid = 0);

// Reassembles client messages from bytes as they arrive.
class PacketAssembler {
public:
    enum class Result { NeedMore, Ready, Malformed };

    void feed(const uint8_t* data, size_t n);
    // Ready: msg holds the next whole message. Malformed: the stream cannot
    // be trusted any more and the connection should be dropped.
    Result next(ClientMessage& msg);
    // True when a whole ATTENTION message is waiting at the front; it is consumed.
    bool takeAttention();
    bool empty() const { return bytes_.empty(); }

private:
    std::deque<uint8_t> bytes_;
    ClientMessage partial_;
    bool inMessage_ = false;
};

}  // namespace standin::wire
