/*
 * Converts values between the program's Value type and SQLite's storage. On the way in,
 * columnValue and sqliteValue switch on SQLite's stored type and then rebuild the declared column
 * type through fromInt, fromDouble or fromText, falling back to convertValue for families with no
 * direct path. On the way out, bindValue, resultValue and storageLiteral choose by the alternative
 * the Value holds and ignore the declared type. Decimals become doubles, datetimes become storage
 * text, and bytes become blobs. Rebuilding a Decimal, DateTime or Bytes value on read therefore
 * depends on the declared type passed in.
 */
#include "sql/StorageCodec.h"

#include "sql/Values.h"

#include <sqlite3.h>

#include <cstdio>

namespace standin::sql {

namespace {
// The string, guid and variant families keep the text as it is. Datetimes are parsed from storage
// text, and binary columns take the raw bytes. Every other family converts the text as a varchar
// into the declared type.
Value fromText(const char* p, int n, const ColumnType& type) {
    std::string s(p, static_cast<size_t>(n));
    Value v;
    switch (familyOf(type.type)) {
        case Family::String:
        case Family::Guid:
        case Family::Variant:
            v.v = std::move(s);
            return v;
        case Family::DateTime:
            v.v = fromStorageText(s);
            return v;
        case Family::Binary:
            v.v = Bytes{std::vector<uint8_t>(s.begin(), s.end())};
            return v;
        default: {
            Value t;
            t.v = std::move(s);
            return convertValue(t, ColumnType{SqlType::VarChar, -1, 0, 0}, type);
        }
    }
}

// The exact family multiplies by 10^scale, so Decimal{unscaled, scale} equals x. For example, 7 at
// scale 2 is stored as unscaled 700.
Value fromInt(int64_t x, const ColumnType& type) {
    Value v;
    switch (familyOf(type.type)) {
        case Family::Int:
        case Family::Variant:
            v.v = x;
            return v;
        case Family::Approx:
            v.v = static_cast<double>(x);
            return v;
        case Family::Exact:
            v.v = Decimal{static_cast<__int128>(x) *
                              [&] {
                                  __int128 m = 1;
                                  for (int k = 0; k < type.scale; ++k) m *= 10;
                                  return m;
                              }(),
                          type.scale};
            return v;
        case Family::Money:
            // Money is always at scale 4, so 3 becomes unscaled 30000.
            v.v = Decimal{static_cast<__int128>(x) * 10000, 4};
            return v;
        default: {
            Value t;
            t.v = x;
            // Any other family converts the value as a bigint into the declared type.
            return convertValue(t, ColumnType{SqlType::BigInt}, type);
        }
    }
}

Value fromDouble(double x, const ColumnType& type) {
    Value v;
    switch (familyOf(type.type)) {
        case Family::Approx:
        case Family::Variant:
            v.v = x;
            return v;
        case Family::Int:
            // The cast truncates toward zero, so 2.9 becomes 2 and -2.9 becomes -2.
            v.v = static_cast<int64_t>(x);
            return v;
        case Family::Exact:
            v.v = decimalFromDouble(x, type.scale);
            return v;
        case Family::Money:
            v.v = decimalFromDouble(x, 4);
            return v;
        default: {
            Value t;
            t.v = x;
            return convertValue(t, ColumnType{SqlType::Float}, type);
        }
    }
}
}  // namespace

Value columnValue(sqlite3_stmt* st, int col, const ColumnType& type) {
    // SQLITE_NULL returns an empty Value. Every other storage class is rebuilt for the declared
    // type.
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return fromInt(sqlite3_column_int64(st, col), type);
        case SQLITE_FLOAT:
            return fromDouble(sqlite3_column_double(st, col), type);
        case SQLITE_TEXT:
            return fromText(reinterpret_cast<const char*>(sqlite3_column_text(st, col)), sqlite3_column_bytes(st, col),
                            type);
        // This case covers blobs. A string column takes the bytes as text, and any other column
        // takes them as Bytes.
        default: {
            const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(st, col));
            const int n = sqlite3_column_bytes(st, col);
            Value v;
            if (familyOf(type.type) == Family::String)
                v.v = std::string(reinterpret_cast<const char*>(p), n);
            else
                v.v = Bytes{std::vector<uint8_t>(p, p + n)};
            return v;
        }
    }
}

// Uses the same mapping as columnValue, but for an sqlite3_value, such as a function argument.
Value sqliteValue(sqlite3_value* val, const ColumnType& type) {
    switch (sqlite3_value_type(val)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return fromInt(sqlite3_value_int64(val), type);
        case SQLITE_FLOAT:
            return fromDouble(sqlite3_value_double(val), type);
        case SQLITE_TEXT:
            return fromText(reinterpret_cast<const char*>(sqlite3_value_text(val)), sqlite3_value_bytes(val), type);
        default: {
            const auto* p = static_cast<const uint8_t*>(sqlite3_value_blob(val));
            const int n = sqlite3_value_bytes(val);
            Value v;
            if (familyOf(type.type) == Family::String)
                v.v = std::string(reinterpret_cast<const char*>(p), n);
            else
                v.v = Bytes{std::vector<uint8_t>(p, p + n)};
            return v;
        }
    }
}

// The type parameter is not used. A Decimal is bound as a double, so it keeps only a double's
// precision. SQLITE_TRANSIENT makes SQLite copy the data, which lets the temporary string from
// storageText be destroyed right after the call.
void bindValue(sqlite3_stmt* st, int idx, const Value& v, const ColumnType& type) {
    (void)type;
    if (v.isNull())
        sqlite3_bind_null(st, idx);
    else if (auto p = std::get_if<int64_t>(&v.v))
        sqlite3_bind_int64(st, idx, *p);
    else if (auto p = std::get_if<double>(&v.v))
        sqlite3_bind_double(st, idx, *p);
    else if (auto p = std::get_if<Decimal>(&v.v))
        sqlite3_bind_double(st, idx, decimalToDouble(*p));
    else if (auto p = std::get_if<DateTime>(&v.v))
        sqlite3_bind_text(st, idx, storageText(*p).c_str(), -1, SQLITE_TRANSIENT);
    else if (auto p = std::get_if<std::string>(&v.v))
        sqlite3_bind_text(st, idx, p->data(), static_cast<int>(p->size()), SQLITE_TRANSIENT);
    else if (auto p = std::get_if<Bytes>(&v.v))
        sqlite3_bind_blob(st, idx, p->data.data(), static_cast<int>(p->data.size()), SQLITE_TRANSIENT);
}

// Sets a function's result with the same mapping bindValue uses for parameters.
void resultValue(sqlite3_context* ctx, const Value& v, const ColumnType& type) {
    (void)type;
    if (v.isNull())
        sqlite3_result_null(ctx);
    else if (auto p = std::get_if<int64_t>(&v.v))
        sqlite3_result_int64(ctx, *p);
    else if (auto p = std::get_if<double>(&v.v))
        sqlite3_result_double(ctx, *p);
    else if (auto p = std::get_if<Decimal>(&v.v))
        sqlite3_result_double(ctx, decimalToDouble(*p));
    else if (auto p = std::get_if<DateTime>(&v.v))
        sqlite3_result_text(ctx, storageText(*p).c_str(), -1, SQLITE_TRANSIENT);
    else if (auto p = std::get_if<std::string>(&v.v))
        sqlite3_result_text(ctx, p->data(), static_cast<int>(p->size()), SQLITE_TRANSIENT);
    else if (auto p = std::get_if<Bytes>(&v.v))
        sqlite3_result_blob(ctx, p->data.data(), static_cast<int>(p->data.size()), SQLITE_TRANSIENT);
}

// Doubles print with 17 significant digits. ".0" is added when the text has no ".", "e", "E" or
// "n", so 3.0 becomes "3.0" instead of "3", while "inf" and "nan" stay as they are. Text is
// single-quoted with quotes doubled, so O'Brien becomes 'O''Brien'.
std::string storageLiteral(const Value& v, const ColumnType& type) {
    (void)type;
    if (v.isNull()) return "NULL";
    auto quote = [](const std::string& s) {
        std::string out = "'";
        for (char c : s) {
            out += c;
            if (c == '\'') out += '\'';
        }
        return out + "'";
    };
    if (auto p = std::get_if<int64_t>(&v.v)) return std::to_string(*p);
    if (auto p = std::get_if<double>(&v.v)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", *p);
        std::string s = buf;
        if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
        return s;
    }
    if (auto p = std::get_if<Decimal>(&v.v)) {
        std::string s = decimalText(*p);
        // A whole decimal such as "5" becomes "5.0", the same rule doubles follow.
        if (s.find('.') == std::string::npos) s += ".0";
        return s;
    }
    if (auto p = std::get_if<DateTime>(&v.v)) return quote(storageText(*p));
    if (auto p = std::get_if<std::string>(&v.v)) return quote(*p);
    if (auto p = std::get_if<Bytes>(&v.v)) {
        // Each byte becomes two uppercase hex digits, high nibble first. For example, the bytes
        // 0x0A 0x1F become X'0A1F'.
        static const char* hex = "0123456789ABCDEF";
        std::string s = "X'";
        for (uint8_t b : p->data) {
            s += hex[b >> 4];
            s += hex[b & 15];
        }
        return s + "'";
    }
    return "NULL";
}

}  // namespace standin::sql
