#pragma once

#include <string>
#include <vector>

namespace waypointer {

// Names a platform icon: an icon-theme name, or an absolute path to an image file. The
// platform's canvas resolves it when the icon is drawn, in the icon theme in use then.
struct IconRef {
    std::string name;
    // Theme names to try in turn when the theme has no icon called `name`, most specific
    // first (a file's type, then its kind).
    std::vector<std::string> fallbackNames{};
    bool operator==(const IconRef&) const = default;
};

}  // namespace waypointer
