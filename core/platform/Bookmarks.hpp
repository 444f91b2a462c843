#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace waypointer {

// Remembers files and folders the user chose, so that a later run finds them again and may
// use them.
class Bookmarks {
public:
    virtual ~Bookmarks() = default;

    // Data that finds the item again; none when the item cannot be bookmarked.
    virtual std::optional<nlohmann::json> create(const std::string& path) const = 0;
    // Where the bookmarked item is now; none when it cannot be found (yet).
    virtual std::optional<std::string> resolve(const nlohmann::json& data) const = 0;
    // Begins and ends the program's use of a resolved item.
    virtual bool startAccessing(const std::string& path) = 0;
    virtual void stopAccessing(const std::string& path) = 0;
};

}  // namespace waypointer
