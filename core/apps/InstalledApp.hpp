#pragma once

#include <string>

namespace waypointer {

// One application as the program shows and remembers it.
struct InstalledApp {
    std::string name;
    std::string bundleId;
    // The application's own file: its bundle on one platform, its desktop entry on Linux.
    std::string path;

    bool operator==(const InstalledApp&) const = default;
};

}  // namespace waypointer
