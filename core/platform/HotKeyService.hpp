#pragma once

#include <cstdint>
#include <functional>

namespace waypointer {

struct HotKeyId {
    std::uint32_t signature = 0;
    std::uint32_t id = 0;
    bool operator==(const HotKeyId&) const = default;
};

// System-wide hot keys. Key codes are the virtual key codes that shortcuts store (a key's
// position on the ANSI keyboard, whatever the layout: 49 space, 123 left arrow, 0 the key of
// "a") and modifiers a Carbon modifier mask; the service maps both to the platform's own.
class HotKeyService {
public:
    using Handler = std::function<void(HotKeyId id, bool pressed)>;

    virtual ~HotKeyService() = default;

    // False when the system refuses the combination (for example, another client holds it).
    virtual bool registerHotKey(std::int64_t keyCode, std::int64_t carbonModifiers,
                                HotKeyId id) = 0;
    virtual void unregisterHotKey(HotKeyId id) = 0;
    // Presses and releases of registered hot keys are delivered here, on the main queue.
    virtual void setHandler(Handler handler) = 0;
};

}  // namespace waypointer
