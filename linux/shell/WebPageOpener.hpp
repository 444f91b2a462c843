#pragma once

#include <optional>
#include <string>

namespace waypointer::linux_platform {

// Opens the address with the desktop's default application for its scheme (the web browser
// for https). When none could open it, what went wrong, in words for the user.
std::optional<std::string> openWebPage(const std::string& address);

}  // namespace waypointer::linux_platform
