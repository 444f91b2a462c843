#pragma once

#include <string>
#include <string_view>

namespace waypointer::linux_platform {

// An application's bundle identifier is its desktop-file ID without the ".desktop" suffix.
inline constexpr std::string_view desktopIdSuffix = ".desktop";

inline std::string desktopIdOf(const std::string& bundleId) {
    return bundleId + std::string(desktopIdSuffix);
}

inline std::string bundleIdOf(std::string desktopId) {
    if (desktopId.ends_with(desktopIdSuffix)) {
        desktopId.erase(desktopId.size() - desktopIdSuffix.size());
    }
    return desktopId;
}

}  // namespace waypointer::linux_platform
