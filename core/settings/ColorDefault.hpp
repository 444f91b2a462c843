#pragma once

#include <optional>
#include <string>

#include "graphics/Color.hpp"
#include "settings/Default.hpp"

namespace waypointer {

// A colour setting, stored as the JSON text of its components
// ({"red":…,"green":…,"blue":…,"alpha":…}); only configuration import writes it.
class ColorDefault : public Default {
public:
    // A stored text that does not decode reads as the fallback colour.
    ColorDefault(PreferencesStore& store, std::string key, Color fallback = {});

    const Color& value() const { return value_; }
    // The transported text is stored even when it does not decode; the colour then stays.
    void importValue(const CodableDefault& value) override;
    bool reloadFromStore() override;

    // Components are required numbers; alpha is optional (absent or null gives 1).
    static std::optional<Color> decode(const std::string& text);

private:
    Color stored() const;

    Color fallback_;
    Color value_;
};

}  // namespace waypointer
