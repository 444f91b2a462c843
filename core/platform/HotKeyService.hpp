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
    using HeldHandler = std::function<void(HotKeyId id, bool held)>;

    virtual ~HotKeyService() = default;

    // False when the system refuses the combination now (for example, another client holds
    // it). A service may keep a refused registration and take the combination up once it can,
    // telling the held handler; unregistering ends a registration either way.
    virtual bool registerHotKey(std::int64_t keyCode, std::int64_t carbonModifiers,
                                HotKeyId id) = 0;
    virtual void unregisterHotKey(HotKeyId id) = 0;
    // Presses and releases of registered hot keys are delivered here, on the main queue.
    virtual void setHandler(Handler handler) = 0;
    // Told, on the main queue, when a registration refused before is granted after all, or
    // one granted is lost. Services that never take a refused registration up tell nothing.
    virtual void setHeldHandler(HeldHandler handler) { (void)handler; }
};

}  // namespace waypointer
