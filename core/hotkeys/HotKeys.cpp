/*
 * Registers the reticle's navigation keys with the hot-key registry and turns their key codes into
 * directions for the caller's callbacks. Settings choose the key set and the modifiers at
 * registration time. The combinations used are recorded, and unregistering works from that record,
 * so it still finds the right ones after the settings have changed.
 */
#include "hotkeys/HotKeys.hpp"

#include "hotkeys/CarbonKeyboardShortcuts.hpp"
#include "hotkeys/ModifierEncoding.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

HotKeys::HotKeys(CarbonKeyboardShortcuts& registry, Defaults& defaults)
    : registry_(registry), defaults_(defaults) {}

std::optional<Directional> HotKeys::directionForKeyCode(std::int64_t keyCode) {
    // Holds both key sets whichever is enabled, so the lookup does not depend on the current
    // setting.
    static const std::map<std::int64_t, Directional> directionByKeyCode = {
        {leftArrow, Directional::l}, {rightArrow, Directional::r}, {upArrow, Directional::t},
        {downArrow, Directional::b}, {keyH, Directional::l},       {keyL, Directional::r},
        {keyK, Directional::t},      {keyJ, Directional::b},
    };
    const auto it = directionByKeyCode.find(keyCode);
    return it == directionByKeyCode.end() ? std::nullopt : std::optional(it->second);
}

std::vector<std::int64_t> HotKeys::navigationKeys() const {
    if (defaults_.vimKeyShortcuts().isUserEnabled()) {
        return {keyH, keyL, keyK, keyJ};
    }
    return {leftArrow, rightArrow, upArrow, downArrow};
}

void HotKeys::registerDirectionKeys(DirectionCallback onKeyDown, DirectionCallback onKeyUp) {
    // The navigation keys need the same modifier keys as the modifier trigger.
    const std::int64_t modifiers =
        carbonModifiers(static_cast<std::uint64_t>(defaults_.reticleFlags().value()));
    // Adapts a direction callback to the registry's shortcut callback. The wrapper itself is never
    // empty, even around an empty callback such as the default onKeyUp, so the check for one has
    // to be made inside it.
    const auto dispatch = [](const DirectionCallback& callback) {
        return [callback](const Shortcut& shortcut) {
            const auto direction = directionForKeyCode(shortcut.keyCode);
            if (direction && callback) {
                callback(*direction);
            }
        };
    };
    for (std::int64_t key : navigationKeys()) {
        registry_.registerHotKey(key, modifiers, dispatch(onKeyDown), dispatch(onKeyUp));
        // Recorded even when the service refused the key; unregistering a combination with no live
        // registration does nothing.
        registeredDirectionKeys_.emplace_back(key, modifiers);
    }
}

void HotKeys::unregisterDirectionKeys() {
    for (const auto& [keyCode, modifiers] : registeredDirectionKeys_) {
        registry_.unregisterHotKey(keyCode, modifiers);
    }
    registeredDirectionKeys_.clear();
}

}  // namespace waypointer
