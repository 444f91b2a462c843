#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace waypointer::linux_platform {

// The names of all icons the installed icon themes and pixmap folders provide, so that of the
// names GIO suggests for a file (most specific first) the first one a theme can draw is used.
class IconThemeIndex {
public:
    // The first of the names some theme provides, else the first name; empty for no names.
    std::string firstAvailable(const std::vector<std::string>& names) const;

private:
    const std::unordered_set<std::string>& names() const;

    mutable std::optional<std::unordered_set<std::string>> names_;
};

}  // namespace waypointer::linux_platform
