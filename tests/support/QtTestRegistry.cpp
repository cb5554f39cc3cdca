#include "support/QtTestRegistry.h"

#include <map>
#include <string>

namespace {
// A function-local map: registrations run during static initialisation, in
// no fixed order with other files.
std::map<std::string, QtTestEntry>& registry() {
    static std::map<std::string, QtTestEntry> tests;
    return tests;
}
}  // namespace

bool registerQtTest(const char* name, QtTestEntry entry) { return registry().emplace(name, std::move(entry)).second; }

const QtTestEntry* findQtTest(const char* name) {
    const auto found = registry().find(name);
    return found == registry().end() ? nullptr : &found->second;
}
