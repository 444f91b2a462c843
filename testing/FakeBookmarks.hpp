#pragma once

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Bookmarks.hpp"

namespace waypointer::testing {

// Bookmark data is {"path": <path>}; only the paths a test lists resolve.
class FakeBookmarks : public Bookmarks {
public:
    std::optional<nlohmann::json> create(const std::string& path) const override {
        if (unbookmarkable.contains(path)) {
            return std::nullopt;
        }
        return nlohmann::json{{"path", path}};
    }

    std::optional<std::string> resolve(const nlohmann::json& data) const override {
        const std::string path = data.is_object() ? data.value("path", "") : "";
        resolveAttempts.push_back(path);
        if (!resolvable.contains(path)) {
            return std::nullopt;
        }
        return path;
    }

    bool startAccessing(const std::string& path) override {
        started.push_back(path);
        return true;
    }

    void stopAccessing(const std::string& path) override { stopped.push_back(path); }

    std::set<std::string> resolvable;
    std::set<std::string> unbookmarkable;
    // The path in each piece of data handed to resolve, in order.
    mutable std::vector<std::string> resolveAttempts;
    std::vector<std::string> started;
    std::vector<std::string> stopped;
};

}  // namespace waypointer::testing
