/*
 * Translates a key code and modifier bits into a sway combination such as "Mod1+space", binds it
 * over the IPC client to `nop` commands, and turns the commands sway reports as run back into a
 * hot key with its press or release. A registration is recorded only once both its bindings stand;
 * that record then drives the lookup in bindingRan and the unbinding at the end. The marker text
 * links the two directions, so binding and lookup must both build it through marker().
 */
#include "sway/SwayHotKeyService.hpp"

#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <optional>

#include "hotkeys/ModifierEncoding.hpp"
#include "sway/SwayIpc.hpp"
#include "sway/SwayModifierKeys.hpp"
#include "x11/VirtualKeyTable.hpp"

namespace waypointer::linux_platform {

namespace {

// "Mod1+Mod4+space"; none when sway could not bind exactly this combination.
std::optional<std::string> swayCombination(std::int64_t keyCode, std::int64_t carbonModifiers) {
    const auto keysym = keysymForVirtualKeyCode(keyCode);
    // Modifier bits with no event flag are refused rather than dropped, so that no combination is
    // bound with fewer modifiers than were asked for.
    if (!keysym || carbonBitsWithoutEventFlag(carbonModifiers) != 0) {
        return std::nullopt;
    }
    const auto prefix = swayModifierPrefix(eventModifierFlags(carbonModifiers));
    std::array<char, 64> name{};
    // The call returns a negative number for an invalid keysym. On success the name is
    // null-terminated, which the append below relies on.
    if (!prefix || xkb_keysym_get_name(*keysym, name.data(), name.size()) <= 0) {
        return std::nullopt;
    }
    return *prefix + name.data();
}

}  // namespace

SwayHotKeyService::SwayHotKeyService(SwayIpc& ipc, Log& log)
    : ipc_(ipc),
      log_(log),
      // The process in the marker keeps another instance's bindings (a test's, say) apart.
      markerPrefix_("waypointer-" + std::to_string(getpid()) + "-hotkey-") {}

SwayHotKeyService::~SwayHotKeyService() {
    // The observer's lambda holds `this`, so it goes before anything else is torn down.
    bindingEvents_.cancel();
    for (const Registration& registration : registrations_.all()) {
        unbind(registration);
    }
}

bool SwayHotKeyService::registerHotKey(std::int64_t keyCode, std::int64_t carbonModifiers,
                                       HotKeyId id) {
    const auto combination = swayCombination(keyCode, carbonModifiers);
    if (!combination) {
        log_.write(LogLevel::error, "Hot key " + std::to_string(keyCode) + " with modifiers " +
                                        std::to_string(carbonModifiers) +
                                        " refused: sway has no name for it");
        return false;
    }
    // This must come before bind: sway would let the second binding silently replace the first,
    // and unregistering either hot key would then take the keys away from both.
    if (registrations_.isTaken(id, *combination)) {
        return false;
    }
    const Registration registration{id, *combination};
    if (!bind(registration)) {
        return false;
    }
    registrations_.add(registration);
    // One observer serves all hot keys, because bindingRan finds the right one by its marker. It
    // is added at the first successful registration, so a service without hot keys opens no event
    // connection.
    if (!bindingEvents_.isActive()) {
        bindingEvents_ =
            ipc_.addBindingObserver([this](const std::string& command) { bindingRan(command); });
    }
    return true;
}

void SwayHotKeyService::unregisterHotKey(HotKeyId id) {
    if (const auto removed = registrations_.remove(id)) {
        unbind(*removed);
    }
}

void SwayHotKeyService::setHandler(Handler handler) {
    handler_ = std::move(handler);
}

// In process 4242, signature 7 and id 3 give "waypointer-4242-hotkey-7-3-pressed" for the press.
// The text has no spaces and stays the same for the life of the service, so the command sway
// reports can be compared as a whole.
std::string SwayHotKeyService::marker(HotKeyId id, bool pressed) const {
    return markerPrefix_ + std::to_string(id.signature) + "-" + std::to_string(id.id) +
           (pressed ? "-pressed" : "-released");
}

// Both bindings or none: a hot key that never reports its release would hold a summoning.
bool SwayHotKeyService::bind(const Registration& registration) {
    const std::string& combination = registration.combination;
    const auto pressed = ipc_.runCommand("bindsym --no-repeat " + combination + " nop " +
                                         marker(registration.id, true));
    if (!pressed.success) {
        log_.write(LogLevel::error,
                   "sway refused " + combination + " as a hot key: " + pressed.error);
        return false;
    }
    const auto released = ipc_.runCommand("bindsym --release " + combination + " nop " +
                                          marker(registration.id, false));
    if (!released.success) {
        log_.write(LogLevel::error, "sway refused the release of " + combination +
                                        " as a hot key: " + released.error);
        // The press binding already stands at this point and is not in registrations_, so nothing
        // else would remove it.
        ipc_.runCommand("unbindsym " + combination);
        return false;
    }
    return true;
}

void SwayHotKeyService::unbind(const Registration& registration) {
    // The press and release bindings are separate in sway, so each is removed with the flag that
    // tells it apart. A failure is logged and the loop goes on, so one refusal does not keep the
    // other binding from being tried.
    for (const char* flags : {"", "--release "}) {
        const auto result =
            ipc_.runCommand(std::string("unbindsym ") + flags + registration.combination);
        if (!result.success) {
            log_.write(LogLevel::error,
                       "sway kept the hot key " + registration.combination + ": " + result.error);
        }
    }
}

// The handler may register or unregister hot keys, so it runs on a copy.
void SwayHotKeyService::bindingRan(const std::string& command) {
    for (const Registration& registration : registrations_.all()) {
        for (const bool pressed : {true, false}) {
            if (command == "nop " + marker(registration.id, pressed)) {
                if (const Handler handler = handler_) {
                    handler(registration.id, pressed);
                }
                // Leaves at once: the handler may have changed the registrations this loop walks,
                // and a marker belongs to one hot key only.
                return;
            }
        }
    }
}

}  // namespace waypointer::linux_platform
