// Conversion to binary, varbinary, image, timestamp and uniqueidentifier.
// Integers become their bytes big-endian in the width of their type, as
// SQL Server's CONVERT(varbinary, 1) gives 0x00000001; binary is zero-padded.
// A uniqueidentifier is read from text in either of its forms (with or
// without braces) and from 16 bytes in SQL Server's mixed byte order.
#include "catalog/AsciiCase.h"
#include "sql/ConvertFamilies.h"
#include "sql/Errors.h"
#include "sql/Values.h"

#include <cctype>
#include <cstdio>

namespace standin::sql {

namespace {
int integerWidth(SqlType t) {
    if (t == SqlType::BigInt) return 8;
    if (t == SqlType::SmallInt) return 2;
    if (t == SqlType::TinyInt || t == SqlType::Bit) return 1;
    return 4;
}

std::string guidCanonical(const std::string& text, bool& ok) {
    std::string s = trimmedSpaces(text);
    if (s.size() == 38 && s.front() == '{' && s.back() == '}') s = s.substr(1, 36);
    ok = s.size() == 36;
    for (size_t i = 0; ok && i < s.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            ok = s[i] == '-';
        else
            ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
    }
    return upperAscii(s);
}
}  // namespace

std::optional<Value> toBinary(const Value& v, const ColumnType& from, const ColumnType& to, bool assignment) {
    Bytes b;
    if (auto p = std::get_if<Bytes>(&v.v))
        b = *p;
    else if (auto p = std::get_if<std::string>(&v.v))
        b.data.assign(p->begin(), p->end());
    else if (auto p = std::get_if<int64_t>(&v.v)) {
        for (int k = integerWidth(from.type) - 1; k >= 0; --k)
            b.data.push_back(static_cast<uint8_t>((*p >> (8 * k)) & 0xFF));
    } else
        return std::nullopt;
    if (to.type == SqlType::Timestamp)
        b.data.resize(8, 0);
    else if (to.length > 0 && to.type != SqlType::Image) {
        if (b.data.size() > static_cast<size_t>(to.length)) {
            if (assignment) truncated();
            b.data.resize(to.length);
        }
        if (to.type == SqlType::Binary) b.data.resize(to.length, 0);
    }
    return Value{std::move(b)};
}

std::optional<Value> toGuid(const Value& v) {
    if (auto p = std::get_if<std::string>(&v.v)) {
        bool ok = false;
        std::string g = guidCanonical(*p, ok);
        if (!ok) raise(8169, 16, 2, "Conversion failed when converting from a character string to uniqueidentifier.");
        return Value{g};
    }
    if (auto p = std::get_if<Bytes>(&v.v)) {
        if (p->data.size() < 16) return std::nullopt;
        const auto& d = p->data;
        char buf[40];
        std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", d[3],
                      d[2], d[1], d[0], d[5], d[4], d[7], d[6], d[8], d[9], d[10], d[11], d[12], d[13], d[14], d[15]);
        return Value{std::string(buf)};
    }
    return std::nullopt;
}

}  // namespace standin::sql
