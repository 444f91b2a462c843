#pragma once

#include <optional>

namespace waypointer {

// What summoned the reticle when it was not the modifier keys or the mouse button.
enum class TriggerSource { keyboardShortcut, keyboardShortcutDownUp, gesture, url };

// How the alternative triggers (the shortcut, the gesture, URL requests) begin and end a
// summoning.
class TriggerDelegate {
public:
    virtual ~TriggerDelegate() = default;
    virtual void triggerBegan(TriggerSource source, std::optional<float> displayDistance) = 0;
    virtual void triggerEnded(bool perform) = 0;
};

}  // namespace waypointer
