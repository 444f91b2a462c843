#include "x11/XcbHotKeyService.hpp"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <utility>

#include "hotkeys/ModifierEncoding.hpp"
#include "x11/HotKeyLabel.hpp"
#include "x11/VirtualKeyTable.hpp"
#include "x11/XcbXkb.hpp"

namespace waypointer::linux_platform {

namespace {

// The modifiers a key event's state holds, leaving out pointer buttons, keyboard groups and
// the locks a combination is grabbed with in every state.
std::uint16_t comparableModifiers(std::uint16_t state, std::uint16_t numLockMask) {
    constexpr std::uint16_t keyModifiers = 0xff;
    return state & keyModifiers & ~(XCB_MOD_MASK_LOCK | numLockMask);
}

// Often enough that a combination another program held for a moment at login is ours soon
// after, rarely enough to cost nothing while it stays held.
constexpr std::chrono::seconds retryInterval(5);

}  // namespace

XcbHotKeyService::XcbHotKeyService(XcbConnection& connection, Log& log)
    : connection_(connection), log_(log), mapping_(connection) {
    if (!connection_.isConnected()) {
        log.write(LogLevel::error, "Hot keys are off: no connection to the X server");
        return;
    }
    if (const auto problem = useXkb()) {
        log.write(LogLevel::error, "Hot keys: " + *problem);
    }
    listener_ =
        connection_.addEventListener([this](const xcb_generic_event_t* event) { handle(event); });
    retryTimer_.setInterval(retryInterval);
    QObject::connect(&retryTimer_, &QTimer::timeout, [this] {
        const auto before = heldStates();
        retryRefused();
        reportHeldChanges(before);
    });
}

XcbHotKeyService::~XcbHotKeyService() {
    listener_.cancel();
    for (const Registration& registration : registrations_) {
        if (registration.grab) {
            ungrab(*registration.grab);
        }
    }
}

// Without detectable auto-repeat a held key sends a release before every repeated press,
// which would end a held trigger early.
std::optional<std::string> XcbHotKeyService::useXkb() {
    xcb_connection_t* x = connection_.get();
    const auto* extension = xcb_get_extension_data(x, &xcb_xkb_id);
    if (extension == nullptr || !extension->present) {
        return "held keys repeat, as the X server offers no XKB";
    }
    const auto use =
        connection_.reply(xcb_xkb_use_extension_reply,
                          xcb_xkb_use_extension(x, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION));
    if (!use || !use->supported) {
        return "held keys repeat, as the X server offers no XKB";
    }
    const bool watchesKeymap = mapping_.watchChanges();
    constexpr std::uint32_t autoRepeat = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const auto flags = connection_.reply(
        xcb_xkb_per_client_flags_reply,
        xcb_xkb_per_client_flags(x, XCB_XKB_ID_USE_CORE_KBD, autoRepeat, autoRepeat, 0, 0, 0));
    if (!flags || (flags->value & autoRepeat) == 0) {
        return "held keys repeat, as the X server cannot mark repeated keys";
    }
    if (!watchesKeymap) {
        return "keymap changes go unnoticed";
    }
    return std::nullopt;
}

bool XcbHotKeyService::registerHotKey(std::int64_t keyCode, std::int64_t carbonModifiers,
                                      HotKeyId id) {
    // Without a server every registration fails, as the log said once already.
    const auto keysym = keysymForVirtualKeyCode(keyCode);
    if (!keysym || !connection_.isConnected()) {
        return false;
    }
    // X does not tell right-hand keys from left-hand ones, and every lock state is grabbed.
    if (const std::int64_t bits = carbonBitsWithoutEventFlag(carbonModifiers); bits != 0) {
        std::ostringstream message;
        message << "Hot key " << keyCode << " refused: its modifier bits 0x" << std::hex << bits
                << " have no X modifier";
        log_.write(LogLevel::error, message.str());
        return false;
    }
    const std::uint64_t modifierFlags = eventModifierFlags(carbonModifiers);
    if (conflicts(id, *keysym, modifierFlags)) {
        return false;
    }
    auto keyGrab = grabOrReport(*keysym, modifierFlags);
    const bool granted = keyGrab.has_value();
    registrations_.push_back(
        Registration{id, *keysym, modifierFlags, std::move(keyGrab), std::nullopt});
    updateRetry();
    return granted;
}

std::optional<XcbHotKeyService::KeyGrab> XcbHotKeyService::grabOrReport(
    xcb_keysym_t keysym, std::uint64_t modifierFlags) {
    const auto keyGrab = keyGrabFor(keysym, modifierFlags);
    const char* reason = !mapping_.modifierMasks().xModifiersFor(modifierFlags)
                             ? "no key sets one of its modifiers"
                         : !keyGrab        ? "no key of the keyboard types it"
                         : !grab(*keyGrab) ? "another program holds it"
                                           : nullptr;
    const auto combination = std::pair(keysym, modifierFlags);
    if (!reason) {
        reportedRefusals_.erase(combination);
        return keyGrab;
    }
    if (reportedRefusals_.insert(combination).second) {
        log_.write(LogLevel::error, "Waypointer cannot use " + hotKeyLabel(keysym, modifierFlags) +
                                        " as a hot key: " + reason);
    }
    return std::nullopt;
}

void XcbHotKeyService::unregisterHotKey(HotKeyId id) {
    const auto found =
        std::find_if(registrations_.begin(), registrations_.end(),
                     [&](const Registration& registration) { return registration.id == id; });
    if (found == registrations_.end()) {
        return;
    }
    if (found->grab) {
        ungrab(*found->grab);
    }
    registrations_.erase(found);
    updateRetry();
}

void XcbHotKeyService::setHandler(Handler handler) {
    handler_ = std::move(handler);
}

void XcbHotKeyService::setHeldHandler(HeldHandler handler) {
    heldHandler_ = std::move(handler);
}

// The server lets a client grab a combination it already holds, silently replacing the
// grab; a second registration of one combination must be refused here instead.
bool XcbHotKeyService::conflicts(HotKeyId id, xcb_keysym_t keysym,
                                 std::uint64_t modifierFlags) const {
    return std::any_of(
        registrations_.begin(), registrations_.end(), [&](const Registration& registration) {
            return registration.id == id ||
                   (registration.keysym == keysym && registration.modifierFlags == modifierFlags);
        });
}

std::optional<XcbHotKeyService::KeyGrab> XcbHotKeyService::keyGrabFor(
    xcb_keysym_t keysym, std::uint64_t modifierFlags) const {
    const auto keycode = mapping_.keycodeFor(keysym);
    const auto modifiers = mapping_.modifierMasks().xModifiersFor(modifierFlags);
    if (!keycode || !modifiers) {
        return std::nullopt;
    }
    const std::uint16_t base = *modifiers;
    KeyGrab keyGrab{*keycode, base, {base, static_cast<std::uint16_t>(base | XCB_MOD_MASK_LOCK)}};
    if (const std::uint16_t numLock = mapping_.numLockMask(); numLock != 0) {
        keyGrab.modifierVariants.push_back(base | numLock);
        keyGrab.modifierVariants.push_back(base | numLock | XCB_MOD_MASK_LOCK);
    }
    return keyGrab;
}

// All variants or none: a variant another client holds refuses the whole combination.
bool XcbHotKeyService::grab(const KeyGrab& keyGrab) {
    xcb_connection_t* x = connection_.get();
    std::vector<xcb_void_cookie_t> cookies;
    for (const std::uint16_t modifiers : keyGrab.modifierVariants) {
        cookies.push_back(xcb_grab_key_checked(x, 1, connection_.rootWindow(), modifiers,
                                               keyGrab.keycode, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    }
    KeyGrab granted{keyGrab.keycode, keyGrab.modifiers, {}};
    for (std::size_t index = 0; index < cookies.size(); ++index) {
        if (connection_.check(cookies[index])) {
            granted.modifierVariants.push_back(keyGrab.modifierVariants[index]);
        }
    }
    if (granted == keyGrab) {
        return true;
    }
    ungrab(granted);
    return false;
}

// Returns once the server has let go (one round trip for all variants), so another program
// can grab the keys as soon as we give them up.
void XcbHotKeyService::ungrab(const KeyGrab& keyGrab) {
    std::vector<xcb_void_cookie_t> cookies;
    for (const std::uint16_t modifiers : keyGrab.modifierVariants) {
        cookies.push_back(xcb_ungrab_key_checked(connection_.get(), keyGrab.keycode,
                                                 connection_.rootWindow(), modifiers));
    }
    for (const xcb_void_cookie_t cookie : cookies) {
        connection_.check(cookie);
    }
}

// Grabs that still fit the keymap stay, so keys pressed meanwhile are not let through. All
// stale grabs go before any new one is made: when two combinations trade keys, releasing one's
// old key after the other took it would take the new grab away.
void XcbHotKeyService::regrabAfterKeymapChange() {
    const auto before = heldStates();
    std::vector<Registration*> changed;
    for (Registration& registration : registrations_) {
        if (keyGrabFor(registration.keysym, registration.modifierFlags) == registration.grab) {
            continue;
        }
        if (registration.grab) {
            ungrab(*registration.grab);
        }
        changed.push_back(&registration);
    }
    for (Registration* registration : changed) {
        registration->grab = grabOrReport(registration->keysym, registration->modifierFlags);
    }
    reportHeldChanges(before);
}

void XcbHotKeyService::rearm() {
    const auto before = heldStates();
    for (Registration& registration : registrations_) {
        if (registration.grab && !grab(*registration.grab)) {
            registration.grab.reset();
        }
    }
    retryRefused();
    reportHeldChanges(before);
}

void XcbHotKeyService::retryRefused() {
    for (Registration& registration : registrations_) {
        if (!registration.grab) {
            registration.grab = grabOrReport(registration.keysym, registration.modifierFlags);
        }
    }
}

std::vector<std::pair<HotKeyId, bool>> XcbHotKeyService::heldStates() const {
    std::vector<std::pair<HotKeyId, bool>> states;
    for (const Registration& registration : registrations_) {
        states.emplace_back(registration.id, registration.grab.has_value());
    }
    return states;
}

// The handler may register or unregister hot keys, so it runs on copies, after the changes.
void XcbHotKeyService::reportHeldChanges(const std::vector<std::pair<HotKeyId, bool>>& before) {
    std::vector<std::pair<HotKeyId, bool>> changes;
    for (const auto& state : heldStates()) {
        if (std::find(before.begin(), before.end(), state) == before.end()) {
            changes.push_back(state);
        }
    }
    updateRetry();
    const HeldHandler handler = heldHandler_;
    for (const auto& [id, held] : changes) {
        if (handler) {
            handler(id, held);
        }
    }
}

void XcbHotKeyService::updateRetry() {
    const bool waiting =
        std::any_of(registrations_.begin(), registrations_.end(),
                    [](const Registration& registration) { return !registration.grab; });
    if (!waiting) {
        retryTimer_.stop();
    } else if (!retryTimer_.isActive()) {
        retryTimer_.start();
    }
}

void XcbHotKeyService::handle(const xcb_generic_event_t* event) {
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_KEY_PRESS) {
        handlePress(reinterpret_cast<const xcb_key_press_event_t*>(event));
    } else if (type == XCB_KEY_RELEASE) {
        handleRelease(reinterpret_cast<const xcb_key_release_event_t*>(event));
    } else if (mapping_.reloadOnChange(event)) {
        regrabAfterKeymapChange();
    }
}

// Only the first press of a held key counts: repeats would toggle a toggling trigger again.
// A repeat counts for nothing even when the modifiers changed meanwhile and now make another
// combination, whose release would never come.
void XcbHotKeyService::handlePress(const xcb_key_press_event_t* event) {
    if (isHeld(event->detail)) {
        return;
    }
    const std::uint16_t modifiers = comparableModifiers(event->state, mapping_.numLockMask());
    const auto found = std::find_if(
        registrations_.begin(), registrations_.end(), [&](const Registration& registration) {
            return registration.grab && registration.grab->keycode == event->detail &&
                   registration.grab->modifiers == modifiers;
        });
    if (found == registrations_.end()) {
        return;
    }
    found->heldKey = event->detail;
    deliver(found->id, true);
}

// Matched by key alone: the modifiers may have been let go before the key.
void XcbHotKeyService::handleRelease(const xcb_key_release_event_t* event) {
    const auto found = std::find_if(
        registrations_.begin(), registrations_.end(),
        [&](const Registration& registration) { return registration.heldKey == event->detail; });
    if (found == registrations_.end()) {
        return;
    }
    found->heldKey.reset();
    deliver(found->id, false);
}

bool XcbHotKeyService::isHeld(xcb_keycode_t keycode) const {
    return std::any_of(
        registrations_.begin(), registrations_.end(),
        [&](const Registration& registration) { return registration.heldKey == keycode; });
}

// The handler may register or unregister hot keys, so it runs on copies.
void XcbHotKeyService::deliver(HotKeyId id, bool pressed) {
    if (const Handler handler = handler_) {
        handler(id, pressed);
    }
}

}  // namespace waypointer::linux_platform
