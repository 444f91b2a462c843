#pragma once

#include <optional>
#include <string>

#include "settings/Default.hpp"

namespace waypointer {

// A text setting that may be unset; unsetting it removes the key.
class StringDefault : public Default {
public:
    StringDefault(PreferencesStore& store, std::string key);

    const std::optional<std::string>& value() const { return value_; }
    void setValue(std::optional<std::string> value);
    // Takes the transported text, or unsets the setting when the import carries none.
    void importValue(const CodableDefault& value) override;
    bool reloadFromStore() override;

private:
    std::optional<std::string> stored() const;

    std::optional<std::string> value_;
};

}  // namespace waypointer
