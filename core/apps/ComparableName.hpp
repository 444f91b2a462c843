#pragma once

#include <string>

namespace waypointer {

// A name lower-cased and in canonical composed form, as UTF-8: two such texts compared byte by
// byte compare by code point, so neither letter case nor the way an accented letter happens to
// be encoded changes the order, and a search finds the name in any case.
std::string comparableName(const std::string& name);

}  // namespace waypointer
