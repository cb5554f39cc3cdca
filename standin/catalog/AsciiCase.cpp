/*
 * Applies the per-character folding to a copy of the input. Only bytes from 'a' to 'z' or 'A' to
 * 'Z' change.
 */
#include "catalog/AsciiCase.h"

namespace standin {

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = upperAscii(c);
    return out;
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = lowerAscii(c);
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Strings of different length return false at once, so the loop compares bytes at the same
    // positions.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

}  // namespace standin
