/*
 * Builds one PRELOGIN packet, sends it over a plain TCP socket and reads back a reply whose size
 * comes from its own header. It then pulls the ENCRYPTION option out of the reply's option list.
 * The parsing functions take bytes, not the socket, so each can be fed data directly. Any failed
 * step, malformed packet or missing option yields nullopt.
 */
#include "connection/TdsPreloginProbe.h"

#include <QTcpSocket>

#include <algorithm>

namespace {

constexpr char kPrelogin = 0x12;
constexpr char kReply = 0x04;
constexpr int kHeaderSize = 8;
constexpr int kNotSupported = 2;

QByteArray preloginRequest() {
    // VERSION (6 bytes) and ENCRYPTION (1 byte, OFF), then the terminator.
    const QByteArray payload(
        "\x00\x00\x0b\x00\x06"
        "\x01\x00\x11\x00\x01"
        "\xff"
        "\x00\x00\x00\x00\x00\x00"
        "\x00",
        18);
    // The header's length counts the header itself: 8 + 18 = 26, written big-endian as the bytes
    // 0x00 and 0x1A.
    const int length = kHeaderSize + int(payload.size());
    QByteArray packet;
    packet += kPrelogin;
    packet += char(1);  // EOM
    packet += char(length >> 8);
    packet += char(length & 0xff);
    packet += QByteArray("\x00\x00\x01\x00", 4);
    return packet + payload;
}

}  // namespace

std::optional<int> F_PreloginEncryption(QByteArrayView payload) {
    // Each option entry is 5 bytes: a token, then a big-endian offset and a length into the
    // payload. An entry with token 1, offset 0x0010 and length 1 returns payload[16]; one pointing
    // past the end is skipped, and a 0xff token ends the list.
    for (int at = 0; at + 5 <= payload.size();) {
        const auto token = quint8(payload[at]);
        if (token == 0xff) break;
        const int offset = (quint8(payload[at + 1]) << 8) | quint8(payload[at + 2]);
        const int length = (quint8(payload[at + 3]) << 8) | quint8(payload[at + 4]);
        if (token == 1 && length >= 1 && offset + length <= payload.size()) return quint8(payload[offset]);
        at += 5;
    }
    return std::nullopt;
}

qsizetype F_PreloginReplySize(QByteArrayView received) {
    if (received.size() < kHeaderSize) return kHeaderSize;
    // Bytes 2 and 3 of the header hold the big-endian total length; a header claiming less than 8
    // still counts as 8.
    return std::max<qsizetype>(kHeaderSize, (quint8(received[2]) << 8) | quint8(received[3]));
}

std::optional<int> F_PreloginReplyEncryption(QByteArrayView packet) {
    if (packet.size() < kHeaderSize || packet[0] != kReply) return std::nullopt;
    const qsizetype length = F_PreloginReplySize(packet);
    // Bytes past the length belong to no reply of ours.
    if (length > packet.size()) return std::nullopt;
    return F_PreloginEncryption(packet.sliced(kHeaderSize, length - kHeaderSize));
}

std::optional<ServerEncryption> F_ProbeServerEncryption(const QString& strHost, int intPort, int intTimeoutMs) {
    QTcpSocket socket;
    socket.connectToHost(strHost, quint16(intPort));
    if (!socket.waitForConnected(intTimeoutMs)) return std::nullopt;
    socket.write(preloginRequest());
    if (!socket.waitForBytesWritten(intTimeoutMs)) return std::nullopt;
    QByteArray answer;
    // Reads until the buffer holds at least the size the header asks for. Each wait gets the full
    // timeout, so the whole probe can take several timeouts.
    while (answer.size() < F_PreloginReplySize(answer)) {
        if (!socket.waitForReadyRead(intTimeoutMs)) return std::nullopt;
        answer += socket.readAll();
    }
    const auto encryption = F_PreloginReplyEncryption(answer);
    if (!encryption) return std::nullopt;
    return *encryption == kNotSupported ? ServerEncryption::NotOffered : ServerEncryption::Offered;
}
