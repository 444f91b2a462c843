#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "foundation/ObserverList.hpp"
#include "hotkeys/Shortcut.hpp"
#include "platform/HotKeyService.hpp"

namespace waypointer {

// The process's registry of system-wide hot keys: hands out ids, keeps each registration's
// callbacks and dispatches the system's presses and releases to them.
class CarbonKeyboardShortcuts {
public:
    using Callback = std::function<void(const Shortcut&)>;

    // The signature half of every hot-key identifier of the program: "WYPT" as a four-character
    // code.
    static constexpr std::uint32_t hotKeySignature = 0x57595054;

    explicit CarbonKeyboardShortcuts(HotKeyService& service);

    // Registers the combination system-wide. A refused registration uses up its id and is
    // remembered as refused until the combination is registered successfully, or until the
    // service grants the refused registration after all; then its callbacks run.
    void registerHotKey(std::int64_t keyCode, std::int64_t modifiers, Callback onKeyDown,
                        Callback onKeyUp);
    // Removes every registration of the combination, held or refused, whoever made it.
    void unregisterHotKey(std::int64_t keyCode, std::int64_t modifiers);
    // True when the event was one of ours and its callback ran.
    bool handleHotKeyEvent(HotKeyId id, bool pressed);

    // The registrations the system holds now.
    std::size_t liveCount() const;
    // The combinations whose last registration was refused, in the order of their refusal.
    const std::vector<Shortcut>& refusedShortcuts() const { return refused_; }
    // Told whenever a combination joins or leaves the refused ones, while the subscription
    // lives.
    Subscription addRefusalObserver(std::function<void()> observer);

private:
    struct HotKey {
        Shortcut shortcut;
        Callback onKeyDown;
        Callback onKeyUp;
        bool held = false;
    };

    void noteHeld(HotKeyId id, bool held);
    void noteRefusal(const Shortcut& shortcut, bool refused);

    HotKeyService& service_;
    std::map<std::uint32_t, HotKey> hotKeys_;
    std::vector<Shortcut> refused_;
    ObserverList<std::function<void()>> refusalObservers_;
    std::int64_t hotKeyIdCounter_ = 0;
};

}  // namespace waypointer
