/*
 * Parses a bulk-load payload token by token: COLMETADATA sets the columns, each ROW yields one
 * value per column, and DONE is skipped. Each column keeps its TYPE_INFO bytes. Each row value is
 * copied after them into a scratch buffer shaped like an RPC parameter, so the per-type reader
 * used for parameters decodes it too. Text, ntext and image lose their table name, text pointer
 * and timestamp on the way. A later COLMETADATA replaces the columns, while rows already read keep
 * their values.
 */
#include "wire/BulkLoad.h"

#include "wire/Buffer.h"
#include "wire/TdsType.h"
#include "wire/TdsVersion.h"

#include <algorithm>

namespace standin::wire {

namespace {

constexpr uint8_t kColMetadata = 0x81;
constexpr uint8_t kRow = 0xD1;
constexpr uint8_t kDone = 0xFD;
// A UShortLen maximum of 0xFFFF marks a PLP column, whose values arrive in chunks.
constexpr uint16_t kPlpMarker = 0xFFFF;

// A column as its metadata gives it: the type code and the TYPE_INFO bytes
// after it, which a parameter of that type also carries before its value.
struct BulkColumnInfo {
    // Set from tdsTypeOf and rejected when null, so every accepted column has one.
    const TdsTypeDescriptor* type = nullptr;
    std::vector<uint8_t> typeInfo;
    bool plp = false;
};

// Binary types carry no collation. Every other UShortLen or LongLen type carries five collation
// bytes after its length.
bool hasCollation(TdsType code) {
    return code != TdsType::BigVarBinary && code != TdsType::BigBinary && code != TdsType::Image;
}

void appendBytes(std::vector<uint8_t>& out, const uint8_t* b, size_t n) { out.insert(out.end(), b, b + n); }

// Copies the TYPE_INFO of one column; text, ntext and image add a table
// name, which a parameter lacks and is skipped.
void readTypeInfo(BufferReader& r, BulkColumnInfo& c) {
    const TdsType code = c.type->code;
    switch (c.type->layout) {
        case Layout::Fixed:
            break;
        case Layout::ByteLen:
            // DateN has no TYPE_INFO, while time, datetime2 and datetimeoffset carry only a scale
            // byte.
            if (code == TdsType::DateN) break;
            if (code == TdsType::TimeN || code == TdsType::DateTime2N || code == TdsType::DateTimeOffsetN) {
                appendBytes(c.typeInfo, r.take(1), 1);
                break;
            }
            // Other ByteLen types carry a maximum-length byte, and decimal and numeric add
            // precision and scale after it.
            appendBytes(c.typeInfo, r.take(1), 1);
            if (code == TdsType::Decimal || code == TdsType::Numeric || code == TdsType::DecimalN ||
                code == TdsType::NumericN)
                appendBytes(c.typeInfo, r.take(2), 2);
            break;
        case Layout::UShortLen: {
            const uint8_t* max = r.take(2);
            // Taken as raw bytes so they can be copied into typeInfo unchanged as well as tested.
            c.plp = uint16_t(max[0] | max[1] << 8) == kPlpMarker;
            appendBytes(c.typeInfo, max, 2);
            if (hasCollation(code)) appendBytes(c.typeInfo, r.take(5), 5);
            break;
        }
        case Layout::LongLen: {
            appendBytes(c.typeInfo, r.take(4), 4);
            if (hasCollation(code)) appendBytes(c.typeInfo, r.take(5), 5);
            // Clients send the table name as one US_VARCHAR here, whatever the version.
            r.skip(size_t(r.u16()) * 2);
            break;
        }
        case Layout::Variant:
            throw ProtocolError("sql_variant in bulk load not supported");
    }
}

std::vector<BulkColumnInfo> readColMetadata(BufferReader& r, uint32_t version, std::vector<BulkColumn>& columns) {
    const uint16_t count = r.u16();
    std::vector<BulkColumnInfo> infos;
    // A count of 0xFFFF means no metadata: the columns stay empty, so a later ROW yields an empty
    // row.
    if (count == 0xFFFF) return infos;
    for (uint16_t i = 0; i < count; ++i) {
        // The user type takes 4 bytes on versions with long lengths and 2 before.
        r.skip(hasLongLengths(version) ? 4 : 2);  // user type
        r.u16();                                  // flags
        BulkColumnInfo info;
        info.type = tdsTypeOf(r.u8());
        if (!info.type) throw ProtocolError("bulk column type not supported");
        readTypeInfo(r, info);
        BulkColumn column;
        // Only the name is set here. The column's ColumnType stays default and is handed to the
        // type's reader with every value.
        column.name = r.bVarchar();
        columns.push_back(std::move(column));
        infos.push_back(std::move(info));
    }
    return infos;
}

// The value's bytes as a parameter carries them: text, ntext and image drop
// their text pointer and timestamp.
void copyValue(BufferReader& r, const BulkColumnInfo& c, std::vector<uint8_t>& out) {
    switch (c.type->layout) {
        case Layout::Fixed:
            // Fixed types take exactly the descriptor's size, with no length prefix.
            appendBytes(out, r.take(c.type->size), c.type->size);
            return;
        case Layout::ByteLen: {
            const uint8_t n = r.u8();
            // The length byte stays in front of its bytes, as a parameter's value carries it.
            out.push_back(n);
            appendBytes(out, r.take(n), n);
            return;
        }
        case Layout::UShortLen: {
            if (c.plp) {
                // A PLP value has an 8-byte total, then chunks, each with a 4-byte length, ending
                // at a zero-length chunk. A total of all 0xFF is NULL and has no chunks. Headers
                // are copied along with the data.
                const uint8_t* total = r.take(8);
                appendBytes(out, total, 8);
                if (std::all_of(total, total + 8, [](uint8_t b) { return b == 0xFF; })) return;
                for (;;) {
                    const uint8_t* head = r.take(4);
                    appendBytes(out, head, 4);
                    const uint32_t n = uint32_t(head[0] | head[1] << 8 | head[2] << 16 | uint32_t(head[3]) << 24);
                    if (n == 0) return;
                    appendBytes(out, r.take(n), n);
                }
            }
            // Otherwise the value has a 2-byte length, where 0xFFFF means NULL with no bytes after
            // it.
            const uint8_t* head = r.take(2);
            appendBytes(out, head, 2);
            const uint16_t n = uint16_t(head[0] | head[1] << 8);
            if (n != 0xFFFF) appendBytes(out, r.take(n), n);
            return;
        }
        case Layout::LongLen: {
            const uint8_t pointer = r.u8();
            // A zero text-pointer length is a NULL here. It becomes four 0xFF bytes, the length a
            // parameter gives a NULL.
            if (pointer == 0) {
                out.insert(out.end(), 4, 0xFF);
                return;
            }
            // Skips the text pointer and the 8-byte timestamp after it, keeping only the 4-byte
            // length and the data.
            r.skip(size_t(pointer) + 8);
            const uint8_t* head = r.take(4);
            appendBytes(out, head, 4);
            const uint32_t n = uint32_t(head[0] | head[1] << 8 | head[2] << 16 | uint32_t(head[3]) << 24);
            appendBytes(out, r.take(n), n);
            return;
        }
        // Not reached for an accepted column, since readTypeInfo throws on sql_variant.
        case Layout::Variant:
            break;
    }
    throw ProtocolError("bulk value not supported");
}

}  // namespace

BulkRows parseBulkLoad(const std::vector<uint8_t>& payload, uint32_t version) {
    BufferReader r(payload);
    BulkRows out;
    std::vector<BulkColumnInfo> infos;
    std::vector<uint8_t> scratch;
    while (!r.atEnd()) {
        const uint8_t token = r.u8();
        if (token == kColMetadata) {
            out.columns.clear();
            infos = readColMetadata(r, version, out.columns);
        } else if (token == kRow) {
            std::vector<Value> row(infos.size());
            for (size_t i = 0; i < infos.size(); ++i) {
                // scratch restarts as the column's TYPE_INFO before each value, so it reads like a
                // parameter: type info, then value.
                scratch.assign(infos[i].typeInfo.begin(), infos[i].typeInfo.end());
                try {
                    copyValue(r, infos[i], scratch);
                } catch (const ShortMessage&) { throw BulkRowCutShort("bulk row past the end of the message"); }
                BufferReader value(scratch);
                // The reader works on scratch, not the message, so it sees only this one value's
                // bytes.
                infos[i].type->read(value, *infos[i].type, out.columns[i].type, row[i]);
            }
            out.rows.push_back(std::move(row));
        } else if (token == kDone) {
            // DONE's status and current command take 4 bytes, and its row count takes 8 on
            // long-length versions or 4 before.
            r.skip(hasLongLengths(version) ? 12 : 8);
        } else {
            // Any other token ends parsing, and rows read so far are dropped with the exception.
            throw ProtocolError("unexpected token in bulk load");
        }
    }
    return out;
}

}  // namespace standin::wire
