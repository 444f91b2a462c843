#pragma once

#include <string>

namespace waypointer {

// A key whose byte order is the order people expect names in a list: by the rules of the
// user's language, with letter case and accents deciding only between otherwise equal names,
// and a run of digits compared by its number, so "Calculator 32" comes before
// "Calculator 122".
std::string naturalSortKey(const std::string& name);

}  // namespace waypointer
