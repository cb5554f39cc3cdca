/*
 * Frames one connection's TDS traffic over a socket, optionally through TLS. Incoming bytes go to
 * a packet assembler that yields whole client messages and notes attention signals. Outgoing token
 * bytes collect in out_ and leave as packets no larger than packetSize_, and endMessage marks the
 * last one end-of-message. startTls runs the handshake inside PRELOGIN packets through memory
 * BIOs, then hands the socket itself to OpenSSL. Once a send fails the channel is broken, and
 * later packets are dropped without a report.
 */
#include "wire/Channel.h"

#include <openssl/bio.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace standin::wire {

Channel::Channel(int fd) : fd_(fd) {}

Channel::~Channel() {
    if (fd_ >= 0) ::close(fd_);
}

// Returns whether any bytes were fed. Without blocking, TLS first checks OpenSSL's buffered bytes
// and then polls the socket, since SSL_read takes no non-blocking flag.
bool Channel::readSome(bool block) {
    uint8_t buf[16384];
    if (tls_) {
        if (!block && SSL_pending(tls_.get()) == 0) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0) return false;
        }
        const int n = SSL_read(tls_.get(), buf, int(sizeof buf));
        if (n > 0) {
            in_.feed(buf, size_t(n));
            return true;
        }
        // A TLS read that yields no bytes closes the channel, whether it failed or the peer
        // closed.
        closed_ = true;
        return false;
    }
    for (;;) {
        const ssize_t n = ::recv(fd_, buf, sizeof buf, block ? 0 : MSG_DONTWAIT);
        if (n > 0) {
            in_.feed(buf, size_t(n));
            return true;
        }
        if (n == 0) {
            closed_ = true;
            return false;
        }
        // An interrupted recv is retried. EAGAIN only ends a non-blocking read, and any other
        // error closes.
        if (errno == EINTR) continue;
        if (!block && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        closed_ = true;
        return false;
    }
}

Channel::Receive Channel::receive(ClientMessage& msg) {
    // A message the assembler already holds is returned before reading again, so several messages
    // from one read are all delivered.
    for (;;) {
        switch (in_.next(msg)) {
            case PacketAssembler::Result::Ready:
                return Receive::Message;
            case PacketAssembler::Result::Malformed:
                return Receive::Malformed;
            case PacketAssembler::Result::NeedMore:
                break;
        }
        if (closed_ || !readSome(true)) return Receive::Closed;
    }
}

// Drains whatever has already arrived without blocking, so an attention sent during a reply is
// seen, then asks the assembler whether one came.
bool Channel::attentionPending() {
    if (!closed_) {
        pollfd p{fd_, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) && readSome(false)) {}
    }
    return in_.takeAttention();
}

bool Channel::sendRaw(const uint8_t* data, size_t n) {
    size_t sent = 0;
    // send may take only part of the bytes, hence the loop. Only plain sockets retry on EINTR, and
    // any other failure returns false.
    while (sent < n) {
        const ssize_t k =
            tls_ ? SSL_write(tls_.get(), data + sent, int(n - sent)) : ::send(fd_, data + sent, n - sent, MSG_NOSIGNAL);
        if (k <= 0) {
            if (!tls_ && k < 0 && errno == EINTR) continue;
            return false;
        }
        sent += size_t(k);
    }
    return true;
}

void Channel::sendPacket(const uint8_t* data, size_t n, bool last, PacketType type) {
    if (broken_) return;
    // One pause per reply, however many packets it takes: a round trip's cost.
    if (latencyMs_ > 0 && !replyStarted_) std::this_thread::sleep_for(std::chrono::milliseconds(latencyMs_));
    // Stays true until a packet marked last is sent, so the pause comes only before a reply's
    // first packet.
    replyStarted_ = !last;
    const size_t length = n + kHeaderSize;
    std::vector<uint8_t> packet = {
        uint8_t(type), uint8_t(last ? kStatusEom : 0), uint8_t(length >> 8), uint8_t(length), 0, 0, packetId_++, 0};
    packet.insert(packet.end(), data, data + n);
    if (!sendRaw(packet.data(), packet.size())) broken_ = true;
}

// Each PRELOGIN payload holds the client's TLS records. They are fed to the memory BIO, and
// OpenSSL's answer goes back as PRELOGIN packets split to fit packetSize_.
bool Channel::startTls(SSL_CTX* ctx) {
    SslPtr ssl(SSL_new(ctx));
    if (!ssl) return false;
    BIO* in = BIO_new(BIO_s_mem());
    BIO* out = BIO_new(BIO_s_mem());
    SSL_set_bio(ssl.get(), in, out);
    SSL_set_accept_state(ssl.get());
    for (;;) {
        ClientMessage msg;
        if (receive(msg) != Receive::Message || msg.type != uint8_t(PacketType::PreLogin)) return false;
        BIO_write(in, msg.payload.data(), int(msg.payload.size()));
        const int rc = SSL_do_handshake(ssl.get());
        // WANT_READ only means the client's next flight is needed. Any other failure ends the
        // handshake.
        if (rc <= 0 && SSL_get_error(ssl.get(), rc) != SSL_ERROR_WANT_READ) {
            // The alert still goes out so that the client can say why.
            char* data = nullptr;
            const long n = BIO_get_mem_data(out, &data);
            if (n > 0) sendPacket(reinterpret_cast<const uint8_t*>(data), size_t(n), true, PacketType::PreLogin);
            return false;
        }
        char* data = nullptr;
        const long n = BIO_get_mem_data(out, &data);
        if (n > 0) {
            std::vector<uint8_t> flight(data, data + n);
            (void)BIO_reset(out);
            for (size_t at = 0; at < flight.size();) {
                const size_t piece = std::min(flight.size() - at, packetSize_ - kHeaderSize);
                sendPacket(flight.data() + at, piece, at + piece == flight.size(), PacketType::PreLogin);
                at += piece;
            }
            // Each server flight starts packet numbering again at 1.
            packetId_ = 1;
        }
        if (broken_) return false;
        if (rc == 1) break;
    }
    // After the handshake TLS runs straight over the socket. BIO_NOCLOSE leaves closing fd_ to the
    // destructor.
    BIO* socket = BIO_new_socket(fd_, BIO_NOCLOSE);
    SSL_set_bio(ssl.get(), socket, socket);
    tls_ = std::move(ssl);
    return true;
}

void Channel::append(const std::vector<uint8_t>& tokens) {
    if (broken_) return;
    out_.insert(out_.end(), tokens.begin(), tokens.end());
    // Only full packets go out here. For example, with a 4096-byte packet size the room is 4088,
    // so 10000 buffered bytes send two packets and keep 1824. Exactly 8176 bytes send one and keep
    // 4088.
    const size_t room = packetSize_ - kHeaderSize;
    size_t offset = 0;
    // Keep at least one byte back so that endMessage always has a packet to mark EOM.
    while (out_.size() - offset > room) {
        sendPacket(out_.data() + offset, room, false);
        offset += room;
    }
    out_.erase(out_.begin(), out_.begin() + long(offset));
}

// Sends the buffered bytes without EOM, then shuts the socket both ways. Later sends are dropped
// because the channel is broken.
void Channel::abandon() {
    if (broken_) return;
    if (!out_.empty()) sendPacket(out_.data(), out_.size(), false);
    out_.clear();
    ::shutdown(fd_, SHUT_RDWR);
    broken_ = true;
}

// Sends the buffered bytes as a packet without EOM, so the client gets them before the reply ends.
// Nothing goes out when the buffer is empty.
void Channel::sendPartial() {
    if (out_.empty()) return;
    sendPacket(out_.data(), out_.size(), false);
    out_.clear();
}

void Channel::endMessage() {
    // Sends even when out_ is empty, so every reply ends with an EOM packet. The id then restarts
    // for the next message.
    sendPacket(out_.data(), out_.size(), true);
    out_.clear();
    packetId_ = 1;
}

}  // namespace standin::wire
