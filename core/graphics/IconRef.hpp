#pragma once

#include <string>

namespace waypointer {

// Names a platform icon: an icon-theme name, or an absolute path to an image file. The
// platform's canvas resolves it when the icon is drawn.
struct IconRef {
    std::string name;
    bool operator==(const IconRef&) const = default;
};

}  // namespace waypointer
