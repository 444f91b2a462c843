#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "platform/PreferencesStore.hpp"
#include "settings/CodableDefault.hpp"

namespace waypointer {

// A persistent setting bound to one key of the preferences store. Each key has exactly one
// shared instance, so instances are neither copied nor moved.
class Default {
public:
    Default(const Default&) = delete;
    Default& operator=(const Default&) = delete;
    virtual ~Default() = default;

    const std::string& key() const { return key_; }
    // Takes the member of the transported value that matches this setting's type into the
    // setting and into the store.
    virtual void importValue(const CodableDefault& value) = 0;
    // Reads the stored value again, after someone else changed the store; writes nothing.
    // True when the value changed.
    virtual bool reloadFromStore() = 0;

protected:
    Default(PreferencesStore& store, std::string key) : store_(store), key_(std::move(key)) {}

    const PreferencesStore& store() const { return store_; }
    // The single write path: an absent value removes the key.
    void storeValue(const std::optional<nlohmann::json>& value) { store_.setObject(key_, value); }
    // For settings defined in headers, which see only the JSON declarations.
    void storeInteger(std::int64_t value);
    // Takes the value read again; true when it differs.
    template <typename V>
    static bool takeChanged(V& value, V reread) {
        if (value == reread) {
            return false;
        }
        value = std::move(reread);
        return true;
    }

private:
    PreferencesStore& store_;
    std::string key_;
};

}  // namespace waypointer
