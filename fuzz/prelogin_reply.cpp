// The client's reading of a server's PRELOGIN reply: any bytes are read in
// place without harm, and a reply built from known options, in any order,
// with bytes after it or cut short, gives back its encryption or nothing.
#include "FuzzInput.h"
#include "connection/TdsPreloginProbe.h"

#include <QByteArrayView>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

struct Option {
    uint8_t token;
    QByteArray data;
};

// The options a server may send, each with data of its usual size.
Option someOption(FuzzedDataProvider& in) {
    static constexpr uint8_t tokens[] = {0x00, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x21};
    static constexpr size_t sizes[] = {6, 0, 4, 1, 36, 1, 0, 0};
    const size_t pick = in.ConsumeIntegralInRange<size_t>(0, std::size(tokens) - 1);
    const size_t size = sizes[pick] ? sizes[pick] : in.ConsumeIntegralInRange<size_t>(0, 40);
    return {tokens[pick], fuzz::bytes(in, size).leftJustified(qsizetype(size), '\0', true)};
}

void appendBigEndian16(QByteArray& out, qsizetype value) {
    out += char(value >> 8);
    out += char(value & 0xff);
}

// A reply packet: header, option table, then the options' data in the order given.
QByteArray replyOf(const std::vector<Option>& options, const std::vector<size_t>& dataOrder) {
    const qsizetype tableSize = qsizetype(options.size()) * 5 + 1;
    std::vector<qsizetype> offsets(options.size());
    qsizetype at = tableSize;
    QByteArray data;
    for (const size_t i : dataOrder) {
        offsets[i] = at;
        data += options[i].data;
        at += options[i].data.size();
    }
    QByteArray payload;
    for (size_t i = 0; i < options.size(); ++i) {
        payload += char(options[i].token);
        appendBigEndian16(payload, offsets[i]);
        appendBigEndian16(payload, options[i].data.size());
    }
    payload += char(0xff);
    payload += data;
    QByteArray packet("\x04\x01", 2);
    appendBigEndian16(packet, payload.size() + 8);
    packet += QByteArray("\x00\x00\x01\x00", 4);
    return packet + payload;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The fuzzer's own buffer, so that a read past its end is reported.
    const QByteArrayView raw(data, qsizetype(size));
    fuzz::check(F_PreloginReplySize(raw) >= 8, "a reply is at least its header");
    F_PreloginReplyEncryption(raw);
    F_PreloginEncryption(raw);

    FuzzedDataProvider in(data, size);
    const bool withEncryption = in.ConsumeBool();
    const auto encryption = in.ConsumeIntegral<uint8_t>();
    std::vector<Option> options;
    const size_t count = in.ConsumeIntegralInRange<size_t>(0, 6);
    for (size_t i = 0; i < count; ++i) options.push_back(someOption(in));
    if (withEncryption)
        options.insert(options.begin() + in.ConsumeIntegralInRange<ptrdiff_t>(0, ptrdiff_t(options.size())),
                       Option{0x01, QByteArray(1, char(encryption))});
    std::vector<size_t> dataOrder(options.size());
    for (size_t i = 0; i < dataOrder.size(); ++i) dataOrder[i] = i;
    for (size_t i = dataOrder.size(); i > 1; --i)
        std::swap(dataOrder[i - 1], dataOrder[in.ConsumeIntegralInRange<size_t>(0, i - 1)]);
    const QByteArray reply = replyOf(options, dataOrder);
    const std::optional<int> expected = withEncryption ? std::optional<int>(encryption) : std::nullopt;

    fuzz::check(F_PreloginReplySize(reply) == reply.size(), "a reply's size is the length its header gives");
    fuzz::check(F_PreloginReplyEncryption(reply) == expected, "a reply gives back the encryption it holds");
    const QByteArray trailing = fuzz::rest(in);
    fuzz::check(F_PreloginReplyEncryption(reply + trailing) == expected, "bytes after a reply change nothing");
    const qsizetype cut = trailing.isEmpty() ? 0 : qsizetype(uint8_t(trailing[0])) % reply.size();
    if (cut > 0) {
        fuzz::check(F_PreloginReplySize(reply.left(cut)) > cut, "a reply cut short asks for more");
        fuzz::check(!F_PreloginReplyEncryption(reply.left(cut)), "a reply cut short gives nothing");
    }
    return 0;
}
