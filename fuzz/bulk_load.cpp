// The bulk-load message after INSERT BULK: any bytes, alone or after a known
// column list, give rows or a protocol error; rows written for a known column
// list read back as written; a row cut short anywhere is refused as SQL
// Server refuses it.
#include "FuzzCheck.h"
#include "StandinInput.h"
#include "wire/Buffer.h"
#include "wire/BulkLoad.h"
#include "wire/TdsVersion.h"
#include "wire/Tokens.h"
#include "wire/TypeInfo.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace standin;
using namespace standin::wire;

namespace {

// Encodes one code point as UTF-8 in one to four bytes, chosen by its range; for example U+3042 is
// below 0x10000, so it becomes the three bytes E3 81 82.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// A character of the Basic Multilingual Plane, no surrogate, no NUL.
char32_t bmpChar(FuzzedDataProvider& in) {
    // The draw runs from 1 to 0xF7FF, and any draw from 0xD800 up moves by 0x800, so the 2048
    // surrogate values are skipped: 0xD800 becomes 0xE000 and 0xF7FF becomes 0xFFFF.
    const auto c = in.ConsumeIntegralInRange<char32_t>(1, 0xFFFF - 0x800);
    return c >= 0xD800 ? c + 0x800 : c;
}

// Text in UTF-16 units: `units` of them exactly, now and then a pair.
std::string unicodeText(FuzzedDataProvider& in, size_t units, bool pairs) {
    std::string out;
    for (size_t n = 0; n < units;) {
        // A supplementary character takes two UTF-16 units, so it is drawn only when two units
        // remain, about one time in eight; this keeps the unit count exact.
        if (pairs && n + 2 <= units && in.ConsumeIntegralInRange(0, 7) == 0) {
            appendUtf8(out, in.ConsumeIntegralInRange<char32_t>(0x10000, 0x10FFFF));
            n += 2;
        } else {
            appendUtf8(out, bmpChar(in));
            ++n;
        }
    }
    return out;
}

// ASCII that every code page holds as it is.
std::string asciiText(FuzzedDataProvider& in, size_t size) {
    static constexpr char kChars[] = "ABCXYZabcxyz0189 .,-_'\"%[]";
    std::string out;
    // The bound sizeof kChars - 2 leaves out the terminating NUL, so only the listed characters
    // are picked.
    for (size_t i = 0; i < size; ++i) out += kChars[in.ConsumeIntegralInRange<size_t>(0, sizeof kChars - 2)];
    return out;
}

Bytes someBytes(FuzzedDataProvider& in, size_t size) {
    Bytes b;
    for (size_t i = 0; i < size; ++i) b.data.push_back(in.ConsumeIntegral<uint8_t>());
    return b;
}

// Gives ten to the power n in 128 bits; n up to 38 fits, since 10^38 is below 2^127.
__int128 pow10(int n) {
    __int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// A column of the bulk stream: its type as the client declares it, or a
// (max) type sent in chunks.
struct Column {
    std::string name;
    ColumnType type;
    bool nullable = true;
    // A (max) column sends its values as a total length followed by chunks, not in the declared
    // type's own layout.
    bool plp = false;
};

// Picks one of 21 types and a name of 0 to 128 BMP units with no pairs. Decimal types get a
// precision and a scale. Char, binary and the variable types get a length from 1 to 40, and one
// time in four a variable type becomes (max).
Column someColumn(FuzzedDataProvider& in) {
    static constexpr SqlType kTypes[] = {SqlType::Bit,       SqlType::TinyInt,       SqlType::SmallInt,
                                         SqlType::Int,       SqlType::BigInt,        SqlType::Decimal,
                                         SqlType::Numeric,   SqlType::Real,          SqlType::Float,
                                         SqlType::DateTime,  SqlType::SmallDateTime, SqlType::Char,
                                         SqlType::VarChar,   SqlType::NChar,         SqlType::NVarChar,
                                         SqlType::Text,      SqlType::NText,         SqlType::Binary,
                                         SqlType::VarBinary, SqlType::Image,         SqlType::UniqueIdentifier};
    Column c;
    c.name = unicodeText(in, in.ConsumeIntegralInRange<size_t>(0, 128), false);
    c.type.type = in.PickValueInArray(kTypes);
    c.nullable = in.ConsumeBool();
    switch (c.type.type) {
        case SqlType::Decimal:
        case SqlType::Numeric:
            c.type.precision = in.ConsumeIntegralInRange<uint8_t>(1, 38);
            // The scale never exceeds the precision; precision 5 allows scales 0 to 5.
            c.type.scale = in.ConsumeIntegralInRange<uint8_t>(0, c.type.precision);
            break;
        case SqlType::VarChar:
        case SqlType::NVarChar:
        case SqlType::VarBinary:
            // Only varchar, nvarchar and varbinary can become (max); the fallthrough still gives
            // them a length, which someValue ignores and writeMetadata replaces with 0xFFFF when
            // plp is set.
            c.plp = in.ConsumeIntegralInRange(0, 3) == 0;
            [[fallthrough]];
        case SqlType::Char:
        case SqlType::NChar:
        case SqlType::Binary:
            c.type.length = in.ConsumeIntegralInRange<int32_t>(1, 40);
            break;
        default:
            break;
    }
    // (max) columns are forced to be nullable, so someValue may give them NULL.
    if (c.plp) c.nullable = true;
    return c;
}

// Draws a value that fits the column. NULL comes about one time in six, and only for a nullable
// column whose wire type is nullable or not fixed in layout.
Value someValue(FuzzedDataProvider& in, const Column& c) {
    const WireType t = wireTypeFor(c.type, c.nullable);
    if ((t.nullable || t.layout != Layout::Fixed) && c.nullable && in.ConsumeIntegralInRange(0, 5) == 0)
        return Value::null();
    // For char, nchar and binary the value has exactly this many units or bytes; for the varying
    // types it is the upper bound, except for (max) columns or a length of 0, which use 300.
    const auto length = size_t(c.type.length);
    switch (c.type.type) {
        case SqlType::Bit:
            return Value{int64_t(in.ConsumeBool())};
        case SqlType::TinyInt:
            return Value{int64_t(in.ConsumeIntegral<uint8_t>())};
        case SqlType::SmallInt:
            return Value{int64_t(in.ConsumeIntegral<int16_t>())};
        case SqlType::Int:
            return Value{int64_t(in.ConsumeIntegral<int32_t>())};
        case SqlType::BigInt:
            return Value{in.ConsumeIntegral<int64_t>()};
        case SqlType::Decimal:
        case SqlType::Numeric: {
            // The two 64-bit draws form a 128-bit number taken modulo 10^precision, then a sign is
            // drawn; precision 3 gives an unscaled value from -999 to 999.
            const __int128 limit = pow10(t.precision) - 1;
            const auto high = in.ConsumeIntegral<uint64_t>();
            const auto low = in.ConsumeIntegral<uint64_t>();
            const auto unscaled = __int128((static_cast<unsigned __int128>(high) << 64 | low) % (limit + 1));
            return Value{Decimal{in.ConsumeBool() ? -unscaled : unscaled, t.scale}};
        }
        case SqlType::Real:
            // The value is a float widened to double, so narrowing it back to four bytes loses
            // nothing.
            return Value{double(in.ConsumeFloatingPointInRange<float>(-1e30f, 1e30f))};
        case SqlType::Float:
            return Value{in.ConsumeFloatingPoint<double>()};
        case SqlType::DateTime:
            return Value{DateTime{in.ConsumeIntegralInRange<int32_t>(-53690, 2958463),
                                  in.ConsumeIntegralInRange<int32_t>(0, 25919999)}};
        case SqlType::SmallDateTime:
            return Value{DateTime{in.ConsumeIntegralInRange<int32_t>(0, 65535),
                                  in.ConsumeIntegralInRange<int32_t>(0, 1439) * 60 * 300}};
        case SqlType::Char:
            return Value{asciiText(in, length)};
        case SqlType::VarChar:
        case SqlType::Text:
            return Value{asciiText(in, in.ConsumeIntegralInRange<size_t>(0, c.plp || !length ? 300 : length))};
        case SqlType::NChar:
            return Value{unicodeText(in, length, false)};
        case SqlType::NVarChar:
        case SqlType::NText:
            return Value{unicodeText(in, in.ConsumeIntegralInRange<size_t>(0, c.plp || !length ? 300 : length), true)};
        case SqlType::Binary:
            return Value{someBytes(in, length)};
        case SqlType::VarBinary:
        case SqlType::Image:
            return Value{someBytes(in, in.ConsumeIntegralInRange<size_t>(0, c.plp || !length ? 300 : length))};
        case SqlType::UniqueIdentifier: {
            uint8_t raw[16];
            for (uint8_t& b : raw) b = in.ConsumeIntegral<uint8_t>();
            // The sixteen random bytes are stored as text through guidBytesToText, so sameValue
            // compares them as strings.
            return Value{guidBytesToText(raw)};
        }
        // Any type outside the list someColumn picks from yields NULL.
        default:
            return Value::null();
    }
}

// The bytes of a (max) value as the client sends them: UTF-16 for nvarchar,
// the code page (ASCII here) for varchar, as they are for varbinary.
std::string plpBytes(const Column& c, const Value& v) {
    if (const auto* bytes = std::get_if<Bytes>(&v.v)) return {bytes->data.begin(), bytes->data.end()};
    const auto& text = std::get<std::string>(v.v);
    if (c.type.type != SqlType::NVarChar) return text;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto b = uint8_t(text[i]);
        // Decodes the UTF-8 that unicodeText wrote. The lead byte gives the number of continuation
        // bytes and its low bits start the code point: 0xE3 gives two more bytes and a start value
        // of 3.
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = cp << 6 | (uint8_t(text[i + k]) & 0x3F);
        i += size_t(extra) + 1;
        // Each UTF-16 unit is written low byte first.
        const auto unit = [&](char16_t u) {
            out += char(u & 0xFF);
            out += char(u >> 8);
        };
        // A code point above the BMP becomes a surrogate pair: for U+1F600, subtracting 0x10000
        // leaves 0xF600, which gives 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
        if (cp >= 0x10000) {
            unit(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
            unit(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            unit(char16_t(cp));
        }
    }
    return out;
}

// Writes a COLMETADATA token: the column count, then for each column a zero user-type field, the
// flags with bit 0 set for nullable, the type info and the name as a B_VARCHAR. The user-type
// field is four bytes when hasLongLengths holds for the version and two otherwise.
void writeMetadata(BufferWriter& w, const std::vector<Column>& cols, uint32_t version) {
    w.u8(uint8_t(TokenType::ColMetadata));
    w.u16(uint16_t(cols.size()));
    for (const Column& c : cols) {
        if (hasLongLengths(version))
            w.u32(0);
        else
            w.u16(0);
        w.u16(c.nullable ? 1 : 0);
        const WireType t = wireTypeFor(c.type, c.nullable);
        // A (max) column writes its type byte, the length 0xFFFF and, when the wire type has a
        // collation, the kJapaneseCiAs bytes, all without going through writeTypeInfo.
        if (c.plp) {
            w.u8(uint8_t(t.tdsType));
            w.u16(0xFFFF);
            if (t.collation) w.bytes(kJapaneseCiAs.data(), kJapaneseCiAs.size());
        } else {
            // Clients name the table of a text column in one US_VARCHAR.
            writeTypeInfo(w, t, kTds71, "dbo.t");
        }
        w.bVarchar(c.name);
    }
}

// A value of a non-(max) column goes through writeValue in the column's wire type. A (max) value
// goes in PLP form: a total length, then chunks each led by a four-byte length, then a zero-length
// terminator.
void writeValueOf(BufferWriter& w, const Column& c, const Value& v, FuzzedDataProvider& in) {
    if (!c.plp) {
        writeValue(w, wireTypeFor(c.type, c.nullable), v);
        return;
    }
    if (v.isNull()) {
        // A length of all ones marks a NULL (max) value, and no chunks follow it.
        w.u64(~uint64_t(0));
        return;
    }
    const std::string bytes = plpBytes(c, v);
    w.u64(in.ConsumeBool() ? uint64_t(bytes.size()) : ~uint64_t(1));  // known or unknown length
    for (size_t at = 0; at < bytes.size();) {
        // Chunks hold 1 to 64 bytes, the last cut to what remains, so 100 bytes might go as 64
        // then 36; an empty value sends no chunk, only the terminator.
        const size_t n = std::min(bytes.size() - at, in.ConsumeIntegralInRange<size_t>(1, 64));
        w.u32(uint32_t(n));
        w.bytes(bytes.data() + at, n);
        at += n;
    }
    w.u32(0);
}

// Values match when their variant alternatives match and then their contents do. Doubles are
// compared by their bits, so NaN matches itself and 0.0 differs from -0.0. Alternatives not listed
// here count as equal once the alternatives match.
bool sameValue(const Value& a, const Value& b) {
    if (a.v.index() != b.v.index()) return false;
    if (const auto* x = std::get_if<int64_t>(&a.v)) return *x == std::get<int64_t>(b.v);
    if (const auto* x = std::get_if<double>(&a.v)) return std::memcmp(x, &std::get<double>(b.v), sizeof *x) == 0;
    if (const auto* x = std::get_if<Decimal>(&a.v)) {
        const Decimal& y = std::get<Decimal>(b.v);
        return x->unscaled == y.unscaled && x->scale == y.scale;
    }
    if (const auto* x = std::get_if<DateTime>(&a.v)) {
        const DateTime& y = std::get<DateTime>(b.v);
        return x->days == y.days && x->ticks == y.ticks;
    }
    if (const auto* x = std::get_if<std::string>(&a.v)) return *x == std::get<std::string>(b.v);
    if (const auto* x = std::get_if<Bytes>(&a.v)) return x->data == std::get<Bytes>(b.v).data;
    return true;
}

}  // namespace

// Runs four parses for each input. The raw bytes must parse or throw a ProtocolError. A message
// built here must read back value for value. That message cut inside a row must throw
// BulkRowCutShort. Finally, the built column list followed by the unused input must parse or throw
// a ProtocolError.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // The raw parse below takes the whole input, including the bytes this draw used.
    const uint32_t version = fuzz::tdsVersion(in);

    // The raw bytes as a whole message.
    try {
        // Any exception other than ProtocolError escapes, and libFuzzer records the input as a
        // crash.
        parseBulkLoad(std::vector<uint8_t>(data, data + size), version);
    } catch (const ProtocolError&) {}

    // There are one to eight columns and zero to four rows; with zero rows the check still covers
    // the metadata and the DONE token.
    std::vector<Column> cols(in.ConsumeIntegralInRange<size_t>(1, 8));
    for (Column& c : cols) c = someColumn(in);
    BufferWriter w;
    writeMetadata(w, cols, version);
    // The offset where the metadata ends is kept for the last parse, which reuses only that
    // prefix.
    const size_t metadataEnd = w.size();
    std::vector<std::vector<Value>> rows(in.ConsumeIntegralInRange<size_t>(0, 4));
    // Each entry holds the start and end offsets of one ROW token in the message.
    std::vector<std::pair<size_t, size_t>> rowSpans;
    for (auto& row : rows) {
        const size_t start = w.size();
        w.u8(uint8_t(TokenType::Row));
        for (const Column& c : cols) {
            row.push_back(someValue(in, c));
            writeValueOf(w, c, row.back(), in);
        }
        rowSpans.emplace_back(start, w.size());
    }
    // The DONE token carries the row count, for example 3 when three rows were written.
    writeDone(w, TokenType::Done, done::kCount, 0, rows.size(), version);
    const std::vector<uint8_t> message = w.data();

    // There is no try here: a well-formed message that throws ends the run as a crash.
    const BulkRows read = parseBulkLoad(message, version);
    fuzz::check(read.columns.size() == cols.size() && read.rows.size() == rows.size(), "every column and row arrives");
    for (size_t i = 0; i < cols.size(); ++i) fuzz::check(read.columns[i].name == cols[i].name, "column names arrive");
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t i = 0; i < cols.size(); ++i)
            fuzz::check(sameValue(read.rows[r][i], rows[r][i]), "every value reads back as written");

    // The message cut inside a row: refused as a row cut short.
    if (!rowSpans.empty()) {
        const auto& [start, end] = rowSpans[in.ConsumeIntegralInRange<size_t>(0, rowSpans.size() - 1)];
        // The cut keeps at least the ROW token byte and drops at least the row's last byte; a row
        // spanning offsets 120 to 135 is cut somewhere from 121 to 134.
        const size_t cut = in.ConsumeIntegralInRange(start + 1, end - 1);
        bool refused = false;
        try {
            parseBulkLoad(std::vector<uint8_t>(message.begin(), message.begin() + std::ptrdiff_t(cut)), version);
        } catch (const BulkRowCutShort&) { refused = true; }
        fuzz::check(refused, "a row cut short is refused as such");
    }

    // The rest of the input after the known column list.
    std::vector<uint8_t> after(message.begin(), message.begin() + std::ptrdiff_t(metadataEnd));
    // Whatever the provider has not consumed follows the column list, so arbitrary bytes are
    // parsed as rows for a valid set of columns.
    const std::vector<uint8_t> rest = fuzz::payload(in);
    after.insert(after.end(), rest.begin(), rest.end());
    try {
        parseBulkLoad(after, version);
    } catch (const ProtocolError&) {}
    return 0;
}
