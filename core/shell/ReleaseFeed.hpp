#pragma once

#include <optional>
#include <string>

#include "shell/VersionNumber.hpp"

namespace waypointer {

// The newest release as its feed announces it: a JSON object such as
//   {"version": "1.2.0", "url": "https://example.org/waypointer/download"}
// Other members are left alone, so the feed can grow.
struct ReleaseFeed {
    std::string version;
    VersionNumber versionNumber;
    // Where the release can be downloaded. Only web pages are taken: the program opens this
    // address when the user asks, and a feed must not make it open anything else.
    std::string downloadPage;

    // None for anything but an object with a well-formed version and a web address.
    static std::optional<ReleaseFeed> parse(const std::string& document);
};

}  // namespace waypointer
