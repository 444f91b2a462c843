#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/PreferencesStore.hpp"

namespace waypointer::linux_platform {

// The preferences as one JSON object in a file, read once at construction. Every write
// replaces the file atomically, so a crash leaves either the old or the new file, never a
// torn one. A file that cannot be used is never overwritten or deleted: a corrupt one is
// moved aside, an unreadable one makes the store keep its changes in memory only.
class JsonPreferencesStore : public PreferencesStore {
public:
    explicit JsonPreferencesStore(std::filesystem::path file);

    // $XDG_CONFIG_HOME/waypointer/preferences.json, or ~/.config/... when the variable is
    // unset or not an absolute path.
    static std::filesystem::path defaultPath();

    std::optional<nlohmann::json> objectForKey(const std::string& key) const override;
    void setObject(const std::string& key, const std::optional<nlohmann::json>& value) override;

private:
    void load();
    void removeLeftTemporaries();
    void setAsideCorruptFile();
    void persist();
    void writeAtomically(const std::string& contents);

    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    // False once the file at start could not be read: writing would replace what we never saw.
    bool mayWriteFile_ = true;
    bool toldWritesStayInMemory_ = false;
    bool lastWriteFailed_ = false;
};

}  // namespace waypointer::linux_platform
