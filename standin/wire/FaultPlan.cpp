/*
 * Turns fault text into a Fault, and keeps one armed fault shared by all connections, with its
 * counter, behind a mutex. parseFault reads the text that faultControlText takes out of a control
 * batch. Connections then ask dropBeforeRow, dropBeforeStatement, refuseStatement or refuseLogin,
 * each of which both counts and decides. arm replaces the fault and resets the counter.
 */
#include "wire/FaultPlan.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace standin::wire {

namespace {

bool parseCount(const std::string& text, uint64_t& count) {
    // The whole text must be decimal digits that fit in uint64_t: "12" passes, while "", "12x" and
    // "-1" all fail.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

std::string trimmed(const std::string& s) {
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(s.begin(), s.end(), isSpace);
    // The reverse search stops at first, so a string of only spaces comes back empty instead of
    // with crossed iterators.
    auto last = std::find_if_not(s.rbegin(), std::string::const_reverse_iterator(first), isSpace).base();
    return std::string(first, last);
}

}  // namespace

bool parseFault(const std::string& text, Fault& fault, std::string& error) {
    static const struct {
        const char* name;
        Fault::Kind kind;
    } counted[] = {{"drop-after-rows=", Fault::Kind::DropAfterRows},
                   {"drop-after-statements=", Fault::Kind::DropAfterStatements},
                   {"refuse-after-statements=", Fault::Kind::RefuseAfterStatements}};
    // Both "none" and "control" give an empty fault: they clear whatever is armed.
    if (text == "none" || text == "control") {
        fault = Fault{};
        return true;
    }
    if (text == "refuse-logins") {
        fault = Fault{Fault::Kind::RefuseLogins, 0};
        return true;
    }
    for (const auto& c : counted) {
        const std::string prefix = c.name;
        if (text.rfind(prefix, 0) != 0) continue;
        uint64_t n = 0;
        // A known prefix followed by a bad count stops the search and falls through to the
        // unknown-fault error.
        if (!parseCount(text.substr(prefix.size()), n)) break;
        fault = Fault{c.kind, n};
        return true;
    }
    error = "unknown fault " + text +
            " (drop-after-rows=N, drop-after-statements=N, refuse-after-statements=N, refuse-logins, control, none)";
    return false;
}

void FaultPlan::arm(const Fault& fault, uint64_t armedBy) {
    std::lock_guard lock(mutex_);
    fault_ = fault;
    armedBy_ = armedBy;
    // Resetting seen_ makes every newly armed fault count from zero.
    seen_ = 0;
}

// With count N, the first N matching calls from other connections only count and return false;
// call N+1 returns true. For example, with N=2, calls 1 and 2 are false and call 3 is true. Drops
// then clear the fault. A refusal keeps it, and because seen_ stays at N, every later call returns
// true.
bool FaultPlan::passLimit(Fault::Kind kind, uint64_t connection) {
    std::lock_guard lock(mutex_);
    if (fault_.kind != kind || !counts(connection)) return false;
    if (seen_ < fault_.count) {
        ++seen_;
        return false;
    }
    if (kind != Fault::Kind::RefuseAfterStatements) fault_ = Fault{};
    return true;
}

bool FaultPlan::dropBeforeRow(uint64_t connection) { return passLimit(Fault::Kind::DropAfterRows, connection); }

bool FaultPlan::dropBeforeStatement(uint64_t connection) {
    return passLimit(Fault::Kind::DropAfterStatements, connection);
}

bool FaultPlan::refuseStatement(uint64_t connection) {
    return passLimit(Fault::Kind::RefuseAfterStatements, connection);
}

// Not counted and not limited by connection: the next login of any connection is refused, and the
// fault clears at once.
bool FaultPlan::refuseLogin() {
    std::lock_guard lock(mutex_);
    if (fault_.kind != Fault::Kind::RefuseLogins) return false;
    fault_ = Fault{};
    return true;
}

// Matching ignores case, but the separators must be single spaces. The text must run past the
// prefix, or there is no fault text. For example, the prefix in any case followed by
// "drop-after-rows=3" with spaces around it gives "drop-after-rows=3".
std::string faultControlText(const std::string& sql) {
    static const std::string kPrefix = "VELVANE FAULT ";
    const std::string text = trimmed(sql);
    if (text.size() <= kPrefix.size()) return {};
    for (size_t i = 0; i < kPrefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != kPrefix[i]) return {};
    return trimmed(text.substr(kPrefix.size()));
}

}  // namespace standin::wire
