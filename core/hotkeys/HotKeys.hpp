#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "model/Directional.hpp"

namespace waypointer {

class CarbonKeyboardShortcuts;
class Defaults;

// The reticle's four navigation keys (the arrow keys, or h, l, k, j), registered as hot keys
// with the trigger's modifier keys while the reticle may be steered from the keyboard.
class HotKeys {
public:
    using DirectionCallback = std::function<void(Directional)>;

    static constexpr std::int64_t leftArrow = 123;
    static constexpr std::int64_t rightArrow = 124;
    static constexpr std::int64_t downArrow = 125;
    static constexpr std::int64_t upArrow = 126;
    static constexpr std::int64_t keyH = 4;
    static constexpr std::int64_t keyJ = 38;
    static constexpr std::int64_t keyK = 40;
    static constexpr std::int64_t keyL = 37;

    HotKeys(CarbonKeyboardShortcuts& registry, Defaults& defaults);

    void registerDirectionKeys(DirectionCallback onKeyDown, DirectionCallback onKeyUp = {});
    void unregisterDirectionKeys();

    static std::optional<Directional> directionForKeyCode(std::int64_t keyCode);
    const std::vector<std::pair<std::int64_t, std::int64_t>>& registeredDirectionKeys() const {
        return registeredDirectionKeys_;
    }

private:
    std::vector<std::int64_t> navigationKeys() const;

    CarbonKeyboardShortcuts& registry_;
    Defaults& defaults_;
    std::vector<std::pair<std::int64_t, std::int64_t>> registeredDirectionKeys_;
};

}  // namespace waypointer
