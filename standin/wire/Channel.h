#pragma once
// One client socket: whole messages in, packets out. Owns the descriptor.
#include "wire/Packet.h"
#include "wire/Tls.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace standin::wire {

class Channel {
public:
    explicit Channel(int fd);
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    enum class Receive { Message, Closed, Malformed };
    // Blocks until a whole message arrives or the client goes away.
    Receive receive(ClientMessage& msg);
    // Reads what has arrived without blocking; true when the client asked to cancel.
    bool attentionPending();

    void setPacketSize(size_t size) { packetSize_ = size; }
    size_t packetSize() const { return packetSize_; }
    // A pause before the first packet of every reply.
    void setLatency(int ms) { latencyMs_ = ms; }

    // Reply bytes are buffered and go out in whole packets; endMessage sends
    // the rest with EOM. Both do nothing once the client has gone.
    void append(const std::vector<uint8_t>& tokens);
    void endMessage();
    // Sends every byte buffered in a packet that is not the last of the reply.
    void sendPartial();
    bool broken() const { return broken_; }
    // Sends what is buffered (no EOM) and closes the socket under the client,
    // as a server that goes away half-way through a reply.
    void abandon();
    // The client closed its end (or the server shut the socket to stop).
    bool closed() const { return closed_; }

    // The TLS handshake of TDS 7.x, carried in PRELOGIN messages both ways;
    // afterwards every byte goes through TLS. False when it failed.
    bool startTls(SSL_CTX* ctx);
    // Back to plain bytes after a login-only encryption.
    void stopTls() { tls_.reset(); }
    int fd() const { return fd_; }

private:
    void sendPacket(const uint8_t* data, size_t n, bool last, PacketType type = PacketType::Reply);
    bool readSome(bool block);
    bool sendRaw(const uint8_t* data, size_t n);

    int fd_;
    PacketAssembler in_;
    std::vector<uint8_t> out_;
    size_t packetSize_ = kDefaultPacketSize;
    uint8_t packetId_ = 1;
    bool broken_ = false;
    bool closed_ = false;
    int latencyMs_ = 0;
    bool replyStarted_ = false;
    SslPtr tls_;
};

}  // namespace standin::wire
