#pragma once
#include <string>

namespace standin {

// LIKE with % and _ as the system procedures' name patterns use it,
// compared the way the TSQL collation compares.
bool likeMatch(const std::string& text, const std::string& pattern);

}  // namespace standin
