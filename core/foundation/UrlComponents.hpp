#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace waypointer {

// The parts of an absolute URL (scheme://host/path?query), decoded. Parsing fails on
// anything that is not a well-formed URL: a missing or bad scheme, spaces or other characters
// that must be escaped, bad percent escapes.
struct UrlComponents {
    struct QueryItem {
        std::string name;
        std::optional<std::string> value;
    };

    std::string scheme;
    // What the authority holds besides the host, as written: a user before "@", a port after
    // ":"; absent when there is none.
    std::optional<std::string> userInfo;
    std::optional<std::string> port;
    std::optional<std::string> host;
    std::string path;
    std::vector<QueryItem> queryItems;

    static std::optional<UrlComponents> parse(const std::string& url);

    // The value of the first query item with this name; absent when there is none or it has
    // no value.
    std::optional<std::string> firstQueryValue(const std::string& name) const;
    bool hasQueryItem(const std::string& name) const;
};

}  // namespace waypointer
