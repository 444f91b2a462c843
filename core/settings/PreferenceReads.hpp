#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/PreferencesStore.hpp"

namespace waypointer {

// The typed reads of the preferences store. A missing key, or a value that cannot be read as
// the asked type, gives false, 0 or nothing; a typed read never fails.
class PreferenceReads {
public:
    explicit PreferenceReads(const PreferencesStore& store) : store_(store) {}

    // True for JSON true, a non-zero number, and the texts "true", "yes" and "1" in any case.
    bool boolForKey(const std::string& key) const;
    // Numbers are truncated toward zero, numeric texts parsed, booleans read as 1 and 0; a
    // value outside the 64-bit range reads as 0.
    std::int64_t integerForKey(const std::string& key) const;
    // As integerForKey, without truncation; a value outside the float range reads as 0.
    float floatForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    // Only a text is a string; other kinds read as absent.
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<nlohmann::json> objectForKey(const std::string& key) const;
    // Only a text holding an ISO 8601 date is a date.
    std::optional<std::chrono::system_clock::time_point> dateForKey(const std::string& key) const;

private:
    const PreferencesStore& store_;
};

}  // namespace waypointer
