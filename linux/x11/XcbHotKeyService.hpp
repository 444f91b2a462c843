#pragma once

#include <xcb/xcb.h>

#include <QTimer>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/HotKeyService.hpp"
#include "platform/Log.hpp"
#include "x11/XcbConnection.hpp"
#include "x11/XcbKeyboardMapping.hpp"

namespace waypointer::linux_platform {

// Hot keys as passive key grabs on the root window. Each combination is grabbed with every
// state of Caps Lock and NumLock, so a locked key does not disable it; modifier bits without an
// X modifier (right-hand keys, caps lock) refuse the combination. A held key reports
// one press and one release: XKB's detectable auto-repeat drops the fake releases and the
// repeated presses are dropped here. After a keymap change the combinations are grabbed
// again on whichever keys and modifiers now type them: Alt and Super are the modifiers the
// server's modifier map puts their keys on. A combination that cannot be grabbed is reported
// once on the log, saying why, until it is grabbed again. A registration refused because
// another program holds the combination, or the keymap cannot type it, is kept: it is tried
// again at keymap changes, at rearming and every few seconds until granted, and the held
// handler hears when it is granted or when a granted one is lost.
// The connection and the log must outlive the service.
class XcbHotKeyService : public HotKeyService {
public:
    XcbHotKeyService(XcbConnection& connection, Log& log);
    ~XcbHotKeyService() override;
    XcbHotKeyService(const XcbHotKeyService&) = delete;
    XcbHotKeyService& operator=(const XcbHotKeyService&) = delete;

    bool registerHotKey(std::int64_t keyCode, std::int64_t carbonModifiers, HotKeyId id) override;
    void unregisterHotKey(HotKeyId id) override;
    void setHandler(Handler handler) override;
    void setHeldHandler(HeldHandler handler) override;
    // Grabs every registered combination again: the server may have dropped them while the
    // system slept, and refused ones may be free now. Grabbing one we hold only renews it.
    void rearm();

private:
    struct KeyGrab {
        xcb_keycode_t keycode = 0;
        // The X modifiers of the combination, and with them every lock state.
        std::uint16_t modifiers = 0;
        std::vector<std::uint16_t> modifierVariants;
        bool operator==(const KeyGrab&) const = default;
    };
    struct Registration {
        HotKeyId id;
        xcb_keysym_t keysym = 0;
        std::uint64_t modifierFlags = 0;
        // None while the keymap cannot type the combination.
        std::optional<KeyGrab> grab;
        // Set from the delivered press until its release.
        std::optional<xcb_keycode_t> heldKey;
    };

    // Turns on detectable auto-repeat and keymap-change events; the reason when it cannot.
    std::optional<std::string> useXkb();
    bool conflicts(HotKeyId id, xcb_keysym_t keysym, std::uint64_t modifierFlags) const;
    std::optional<KeyGrab> keyGrabFor(xcb_keysym_t keysym, std::uint64_t modifierFlags) const;
    bool grab(const KeyGrab& keyGrab);
    // Grabs the combination, or reports why it cannot.
    std::optional<KeyGrab> grabOrReport(xcb_keysym_t keysym, std::uint64_t modifierFlags);
    void ungrab(const KeyGrab& keyGrab);
    void regrabAfterKeymapChange();
    void retryRefused();
    std::vector<std::pair<HotKeyId, bool>> heldStates() const;
    // Tells the held handler of each registration held or not held since `before`.
    void reportHeldChanges(const std::vector<std::pair<HotKeyId, bool>>& before);
    // Runs the slow retry while some registration waits for its grab.
    void updateRetry();

    void handle(const xcb_generic_event_t* event);
    void handlePress(const xcb_key_press_event_t* event);
    void handleRelease(const xcb_key_release_event_t* event);
    bool isHeld(xcb_keycode_t keycode) const;
    void deliver(HotKeyId id, bool pressed);

    XcbConnection& connection_;
    Log& log_;
    XcbKeyboardMapping mapping_;
    Subscription listener_;
    std::vector<Registration> registrations_;
    Handler handler_;
    HeldHandler heldHandler_;
    QTimer retryTimer_;
    // The combinations reported as refused and not grabbed since.
    std::set<std::pair<xcb_keysym_t, std::uint64_t>> reportedRefusals_;
};

}  // namespace waypointer::linux_platform
