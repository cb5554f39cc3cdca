/*
 * Builds RAISERROR message text in one pass over the format: plain characters are copied, "%%"
 * becomes "%", and each other "%" is parsed into flags, width, precision, an optional h or l, and
 * a type. A Filler hands out the substitution values in order and checks each value's type as it
 * is taken. A "*" width or precision uses up a value before the one the specification prints.
 * Integers are printed through snprintf with a spec rebuilt from the parsed parts, while strings
 * are cut by precision and padded to width, both counted in UTF-8 characters. The finished text is
 * capped at 2047 characters.
 */
#include "sql/RaiserrorText.h"

#include "sql/Conversion.h"
#include "sql/Errors.h"
#include "types/TypeTraits.h"

#include <algorithm>
#include <cstdio>

namespace standin::sql {

namespace {

// SQL Server cuts a longer message and marks the cut.
constexpr size_t kMaxChars = 2047;

// Counts UTF-8 characters by counting every byte that is not a continuation byte (10xxxxxx). For
// example, "aé" is three bytes but counts 2.
size_t charCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The first `chars` characters of UTF-8 text.
std::string firstChars(const std::string& s, size_t chars) {
    // Cuts at the byte where character number chars+1 starts, so a multi-byte character is never
    // split. For "aéb" with chars 2, the cut falls at byte 3 and gives "aé". Text with no more
    // than chars characters is returned whole, and chars 0 gives an empty string.
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == chars) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

// Lists the only types a substitution value may have. A value of any other type, including any
// type not listed here, makes Filler::take raise message 2748.
bool takenType(SqlType t) {
    switch (t) {
        case SqlType::TinyInt:
        case SqlType::SmallInt:
        case SqlType::Int:
        case SqlType::Char:
        case SqlType::VarChar:
        case SqlType::NChar:
        case SqlType::NVarChar:
        case SqlType::Binary:
        case SqlType::VarBinary:
            return true;
        default:
            return false;
    }
}

// Flags may appear in any order and may repeat. All of them are copied into the snprintf spec.
bool isFlag(char c) { return c == '-' || c == '+' || c == '0' || c == '#' || c == ' '; }

// Hands out the substitution values in order. It holds a reference to the caller's vector, so it
// must not outlive that vector.
class Filler {
public:
    explicit Filler(const std::vector<std::pair<Value, ColumnType>>& values) : values_(values) {}

    // The next value, nullptr when none is left. Its type is checked first.
    const std::pair<Value, ColumnType>* take() {
        // Returns nullptr instead of failing, so a specification with no value left prints
        // "(null)".
        if (next_ >= values_.size()) return nullptr;
        const auto* v = &values_[next_++];
        // next_ has already been advanced here, so the first value is reported as parameter 4, the
        // second as 5, and so on.
        if (!takenType(v->second.type))
            raise(2748, 16, 1,
                  "Cannot specify " + typeName(v->second.type) + " data type (parameter " + std::to_string(next_ + 3) +
                      ") as a substitution parameter.");
        return v;
    }
    // The parameter number of the value taken last (the message, severity and state are 1 to 3).
    size_t position() const { return next_ + 3; }

private:
    const std::vector<std::pair<Value, ColumnType>>& values_;
    // Index of the next value to hand out, which is also the count of values taken so far.
    size_t next_ = 0;
};

// Marked [[noreturn]], so a caller's code after a failed type test is never reached.
[[noreturn]] void mismatch(size_t parameter) {
    raise(2786, 16, 1,
          "The data type of substitution parameter " + std::to_string(parameter) +
              " does not match the expected type of the format specification.");
}

// A width or precision written as *: taken from the next value.
int starNumber(Filler& f) {
    const auto* v = f.take();
    // A missing or NULL value reads as 0. For a width, 0 means no padding. For a precision, 0 cuts
    // a string to empty.
    if (!v || v->first.isNull()) return 0;
    if (familyOf(v->second.type) != Family::Int) mismatch(f.position());
    // Narrowed to int. A negative result used as a width later switches on left alignment.
    return static_cast<int>(std::get<int64_t>(v->first.v));
}

// Width is measured in characters, not bytes. For example, "ab" with width 5 gives "ab   " when
// left is true and "   ab" otherwise. A width of 0 or less, or text already at least that long, is
// returned unchanged.
std::string pad(std::string text, int width, bool left, char fill) {
    const size_t n = charCount(text);
    if (width <= 0 || n >= static_cast<size_t>(width)) return text;
    const std::string filling(static_cast<size_t>(width) - n, fill);
    return left ? text + filling : filling + text;
}

}  // namespace

std::string raiserrorText(const std::string& format, const std::vector<std::pair<Value, ColumnType>>& values) {
    Filler filler(values);
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        // A lone "%" at the very end is not handled here. It falls through, finds no type, and is
        // copied as written.
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // Read the format; one that does not end in a known type is kept as written.
        size_t j = i + 1;
        std::string flags;
        while (j < format.size() && isFlag(format[j])) flags += format[j++];
        int width = 0;
        bool widthStar = false;
        // A "*" width rules out digits after it. In "%*5d", the "5" is then read as the type, so
        // "%*" is kept as written.
        if (j < format.size() && format[j] == '*') {
            widthStar = true;
            ++j;
        } else {
            while (j < format.size() && format[j] >= '0' && format[j] <= '9') width = width * 10 + (format[j++] - '0');
        }
        // -1 means no precision was given. A "." with no digits after it means precision 0.
        int precision = -1;
        bool precisionStar = false;
        if (j < format.size() && format[j] == '.') {
            ++j;
            precision = 0;
            if (j < format.size() && format[j] == '*') {
                precisionStar = true;
                ++j;
            } else {
                while (j < format.size() && format[j] >= '0' && format[j] <= '9')
                    precision = precision * 10 + (format[j++] - '0');
            }
        }
        // At most one h or l is skipped. It does not change the output, because the spec always
        // uses ll.
        if (j < format.size() && (format[j] == 'h' || format[j] == 'l')) ++j;
        const char type = j < format.size() ? format[j] : '\0';
        // The end of the format also counts as an unknown type. For "%5q", only "%5" is copied
        // here, and scanning resumes at "q", which is then copied as a plain character.
        if (std::string_view("diosuxX").find(type) == std::string_view::npos || type == '\0') {
            out += format.substr(i, j - i);
            i = j;
            continue;
        }
        // Star values are taken width first, then precision, and both before the printed value. So
        // "%*.*d" with values 8, 2, 5 uses width 8 and precision 2, and prints 5.
        i = j + 1;
        if (widthStar) width = starNumber(filler);
        if (precisionStar) precision = starNumber(filler);
        // A negative width from "*" sets left alignment, the same as a "-" flag.
        const bool left = flags.find('-') != std::string::npos || width < 0;
        if (width < 0) width = -width;
        // Caps width and precision at the message limit, so no single specification can ask for
        // more text than the message may hold.
        width = std::min(width, static_cast<int>(kMaxChars));
        precision = std::min(precision, static_cast<int>(kMaxChars));
        const auto* v = filler.take();
        // A missing or NULL value prints "(null)". Width applies to it, but precision does not.
        if (!v || v->first.isNull()) {
            out += pad("(null)", width, left, ' ');
            continue;
        }
        const Family family = familyOf(v->second.type);
        // "%s" accepts only a value of the string family. Any other value raises message 2786 with
        // the parameter's number.
        if (type == 's') {
            if (family != Family::String) mismatch(filler.position());
            std::string text = valueText(v->first, v->second);
            if (precision >= 0) text = firstChars(text, static_cast<size_t>(precision));
            out += pad(text, width, left, ' ');
            continue;
        }
        // Every type other than s needs an integer-family value.
        if (family != Family::Int) mismatch(filler.position());
        const int64_t n = std::get<int64_t>(v->first.v);
        // For example, "%+5d" with the value 42 builds the spec "%+5lld" and prints "  +42".
        std::string spec = "%" + flags;
        if (width > 0) spec += std::to_string(width);
        if (precision >= 0) spec += "." + std::to_string(precision);
        char buf[64];
        if (type == 'd' || type == 'i') {
            spec += "lld";
            std::snprintf(buf, sizeof buf, spec.c_str(), static_cast<long long>(n));
        } else {
            // For example, -1 printed with "%u" gives 4294967295, and with "%x" gives ffffffff.
            spec += "ll";
            spec += type;
            // Unsigned forms read the value as a 32-bit int, as SQL Server's do.
            std::snprintf(buf, sizeof buf, spec.c_str(), static_cast<unsigned long long>(static_cast<uint32_t>(n)));
        }
        out += buf;
    }
    // Text longer than 2047 characters keeps its first 2044 characters plus "...", which makes
    // exactly 2047.
    if (charCount(out) > kMaxChars) out = firstChars(out, kMaxChars - 3) + "...";
    return out;
}

}  // namespace standin::sql
