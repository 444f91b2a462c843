#pragma once

#include <string>

namespace waypointer {

// An application's name as the program shows it: the desktop's display name of its file with
// every occurrence of the application file extension (".<extension>") taken out, wherever it
// stands in the name.
std::string applicationName(std::string displayName, const std::string& extension);

}  // namespace waypointer
