#include "wire/Channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace standin::wire {

Channel::Channel(int fd) : fd_(fd) {}

Channel::~Channel() {
    if (fd_ >= 0) ::close(fd_);
}

bool Channel::readSome(bool block) {
    uint8_t buf[16384];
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
        if (errno == EINTR) continue;
        if (!block && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        closed_ = true;
        return false;
    }
}

Channel::Receive Channel::receive(ClientMessage& msg) {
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

bool Channel::attentionPending() {
    if (!closed_) {
        pollfd p{fd_, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) && readSome(false)) {}
    }
    return in_.takeAttention();
}

void Channel::sendPacket(const uint8_t* data, size_t n, bool last) {
    if (broken_) return;
    const size_t length = n + kHeaderSize;
    const uint8_t header[kHeaderSize] = {uint8_t(PacketType::Reply),
                                         uint8_t(last ? kStatusEom : 0),
                                         uint8_t(length >> 8),
                                         uint8_t(length),
                                         0,
                                         0,
                                         packetId_++,
                                         0};
    struct iovec iov[2] = {{const_cast<uint8_t*>(header), kHeaderSize}, {const_cast<uint8_t*>(data), n}};
    msghdr mh{};
    mh.msg_iov = iov;
    mh.msg_iovlen = 2;
    size_t sent = 0;
    while (sent < length) {
        const ssize_t k = ::sendmsg(fd_, &mh, MSG_NOSIGNAL);
        if (k < 0) {
            if (errno == EINTR) continue;
            broken_ = true;
            return;
        }
        sent += size_t(k);
        // advance the iovecs past what went out
        size_t skip = size_t(k);
        for (auto& v : iov) {
            const size_t d = std::min(skip, v.iov_len);
            v.iov_base = static_cast<uint8_t*>(v.iov_base) + d;
            v.iov_len -= d;
            skip -= d;
        }
    }
}

void Channel::append(const std::vector<uint8_t>& tokens) {
    if (broken_) return;
    out_.insert(out_.end(), tokens.begin(), tokens.end());
    const size_t room = packetSize_ - kHeaderSize;
    size_t offset = 0;
    // Keep at least one byte back so that endMessage always has a packet to mark EOM.
    while (out_.size() - offset > room) {
        sendPacket(out_.data() + offset, room, false);
        offset += room;
    }
    out_.erase(out_.begin(), out_.begin() + long(offset));
}

void Channel::endMessage() {
    sendPacket(out_.data(), out_.size(), true);
    out_.clear();
    packetId_ = 1;
}

}  // namespace standin::wire
