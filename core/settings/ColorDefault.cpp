/*
 * Holds a colour setting kept in the store as JSON text; construction, reloads and imports pass
 * that text through one decoder, and the fallback stands in when the stored text is missing or
 * does not decode.
 */
#include "settings/ColorDefault.hpp"

#include <nlohmann/json.hpp>

#include "settings/PreferenceReads.hpp"

namespace waypointer {

ColorDefault::ColorDefault(PreferencesStore& store, std::string key, Color fallback)
    : Default(store, std::move(key)), fallback_(fallback), value_(stored()) {}

Color ColorDefault::stored() const {
    const auto text = PreferenceReads(store()).stringForKey(key());
    return text ? decode(*text).value_or(fallback_) : fallback_;
}

bool ColorDefault::reloadFromStore() {
    return takeChanged(value_, stored());
}

void ColorDefault::importValue(const CodableDefault& value) {
    if (!value.stringValue) {
        return;
    }
    if (const auto color = decode(*value.stringValue)) {
        value_ = *color;
    }
    storeValue(*value.stringValue);
}

std::optional<Color> ColorDefault::decode(const std::string& text) {
    // With exceptions switched off, malformed text parses to a discarded value, which is not an
    // object, so it ends as nullopt instead of throwing.
    const auto object = nlohmann::json::parse(text, nullptr, false);
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto component = [&](const char* name) -> std::optional<double> {
        const auto it = object.find(name);
        if (it == object.end() || !it->is_number()) {
            return std::nullopt;
        }
        return it->get<double>();
    };
    const auto red = component("red");
    const auto green = component("green");
    const auto blue = component("blue");
    const auto alpha = object.find("alpha");
    // A missing or null alpha counts as 1.0, so {"red":1,"green":0,"blue":0} gives Color{1, 0, 0,
    // 1}, while an alpha of another non-number type rejects the whole colour.
    const bool alphaAbsent = alpha == object.end() || alpha->is_null();
    if (!red || !green || !blue || (!alphaAbsent && !alpha->is_number())) {
        return std::nullopt;
    }
    return Color{*red, *green, *blue, alphaAbsent ? 1.0 : alpha->get<double>()};
}

}  // namespace waypointer
