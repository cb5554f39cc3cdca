#include "catalog/StoredValue.h"

#include <cstdio>
#include <cstdlib>

namespace standin {

int32_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int32_t unixDays = era * 146097 + static_cast<int>(doe) - 719468;
    return unixDays + 25567;  // 1900-01-01 is day 0
}

void civilFromDays(int32_t days, int& y, int& m, int& d) {
    int32_t z = days - 25567 + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe) + era * 400 + (m <= 2);
}

std::string storageText(const DateTime& dt) {
    int y, m, d;
    civilFromDays(dt.days, y, m, d);
    const int secs = dt.ticks / 300;
    const int ms = ((dt.ticks % 300) * 10 + 1) / 3;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d, secs / 3600, secs / 60 % 60,
                  secs % 60, ms);
    return buf;
}

double decimalToDouble(const Decimal& d) {
    // Through the text, so the double is the one nearest the exact value.
    __int128 u = d.unscaled;
    const bool negative = u < 0;
    if (negative) u = -u;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
        u /= 10;
    } while (u > 0);
    return std::strtod(((negative ? "-" : "") + digits + "e-" + std::to_string(d.scale)).c_str(), nullptr);
}

std::string decimalKey(const Decimal& d) {
    if (d.unscaled == 0) return "O";
    const bool negative = d.unscaled < 0;
    unsigned __int128 u = negative ? -static_cast<unsigned __int128>(d.unscaled) : d.unscaled;
    std::string digits;
    while (u) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
        u /= 10;
    }
    // value = 0.digits x 10^exponent
    int exponent = static_cast<int>(digits.size()) - d.scale + 50;
    while (digits.back() == '0') digits.pop_back();
    if (negative) {
        exponent = 99 - exponent;
        for (auto& c : digits) c = static_cast<char>('9' - (c - '0'));
        digits += '~';
    }
    std::string key(1, negative ? 'N' : 'P');
    key += static_cast<char>('0' + exponent / 10);
    key += static_cast<char>('0' + exponent % 10);
    return key + digits;
}

Decimal decimalFromStored(double x, int scale) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", scale, x);
    __int128 u = 0;
    for (const char* c = buf; *c; ++c)
        if (*c >= '0' && *c <= '9') u = u * 10 + (*c - '0');
    return Decimal{buf[0] == '-' ? -u : u, static_cast<uint8_t>(scale)};
}

std::optional<Decimal> decimalFromKey(std::string_view key) {
    if (key == "O") return Decimal{};
    if (key.size() < 4 || (key[0] != 'P' && key[0] != 'N')) return std::nullopt;
    const bool negative = key[0] == 'N';
    if (key[1] < '0' || key[1] > '9' || key[2] < '0' || key[2] > '9') return std::nullopt;
    int exponent = (key[1] - '0') * 10 + (key[2] - '0');
    if (negative) exponent = 99 - exponent;
    exponent -= 50;
    std::string_view digits = key.substr(3);
    if (negative) {
        if (digits.back() != '~') return std::nullopt;
        digits.remove_suffix(1);
    }
    if (digits.empty() || digits.size() > 39) return std::nullopt;
    __int128 u = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        u = u * 10 + (negative ? '9' - c : c - '0');
    }
    int scale = static_cast<int>(digits.size()) - exponent;
    if (scale < 0) {
        if (static_cast<int>(digits.size()) - scale > 38) return std::nullopt;
        for (; scale < 0; ++scale) u *= 10;
    }
    if (scale > 77) return std::nullopt;
    return Decimal{negative ? -u : u, static_cast<uint8_t>(scale)};
}

}  // namespace standin
