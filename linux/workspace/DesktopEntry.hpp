#pragma once

#include <string>

namespace waypointer::linux_platform {

// An installed application as its desktop entry describes it.
struct DesktopEntry {
    // The desktop-file ID without ".desktop", e.g. "org.gnome.Nautilus".
    std::string bundleId;
    std::string path;
    std::string name;
};

}  // namespace waypointer::linux_platform
