/*
 * Reports when a whole set of modifiers is held, by binding several sway combinations to one
 * shared pair of press and release commands. rebind removes the old bindings, has combinationsFor
 * list the new ones and binds them; bindingRan then filters what sway reports through flags_ and
 * pressed_, so that several bindings firing for one change give one report.
 */
#include "sway/SwayModifierBindings.hpp"

#include <unistd.h>

#include <utility>

#include "sway/SwayIpc.hpp"
#include "sway/SwayModifierKeys.hpp"

namespace waypointer::linux_platform {

SwayModifierBindings::SwayModifierBindings(SwayIpc& ipc, Log& log, Handler handler)
    : ipc_(ipc), log_(log), handler_(std::move(handler)) {
    // The process in the marker keeps another instance's bindings (a test's, say) apart.
    const std::string prefix = "nop waypointer-" + std::to_string(getpid()) + "-modifiers-";
    pressMarker_ = prefix + "pressed";
    releaseMarker_ = prefix + "released";
}

SwayModifierBindings::~SwayModifierBindings() {
    bindingEvents_.cancel();
    unbindAll();
}

bool SwayModifierBindings::rebind(std::uint64_t modifierFlags) {
    unbindAll();
    flags_ = 0;
    // Cleared without telling the handler: a caller that rebinds while the set is held gets no 0
    // for it, and a release that still arrives is ignored.
    pressed_ = false;
    if (modifierFlags == 0) {
        return true;
    }
    const auto combinations = combinationsFor(modifierFlags);
    if (combinations.empty()) {
        log_.write(LogLevel::error, "sway cannot bind the modifier set " +
                                        std::to_string(modifierFlags) +
                                        ": it holds a key sway does not bind alone");
        return false;
    }
    for (const std::string& combination : combinations) {
        if (!bind(combination)) {
            // The set is bound whole or not at all; otherwise it would be noticed only for some
            // orders of pressing its keys.
            unbindAll();
            return false;
        }
    }
    // Set only once every combination is bound. While it is 0, as after a failed rebind,
    // bindingRan takes no press.
    flags_ = modifierFlags;
    if (!bindingEvents_.isActive()) {
        bindingEvents_ =
            ipc_.addBindingObserver([this](const std::string& command) { bindingRan(command); });
    }
    return true;
}

// Each key of the set with the rest of the set as modifiers; none when a modifier of the set
// has no key sway binds.
std::vector<std::string> SwayModifierBindings::combinationsFor(std::uint64_t modifierFlags) {
    if (!swayModifierPrefix(modifierFlags)) {
        return {};
    }
    std::vector<std::string> combinations;
    for (const SwayModifierKey& last : swayModifierKeys()) {
        if ((modifierFlags & last.flag) == 0) {
            continue;
        }
        // Dereferencing is sound because the whole set had a prefix, and so has any part of it.
        // For option and shift, the round for option gives "Shift+Alt_L" and "Shift+Alt_R", the
        // one for shift "Mod1+Shift_L" and "Mod1+Shift_R". A set of one modifier gives just its
        // two keysyms.
        const std::string others = *swayModifierPrefix(modifierFlags & ~last.flag);
        combinations.push_back(others + last.leftKeysym);
        combinations.push_back(others + last.rightKeysym);
    }
    return combinations;
}

bool SwayModifierBindings::bind(const std::string& combination) {
    const auto pressed = ipc_.runCommand("bindsym --no-repeat " + combination + " " + pressMarker_);
    if (!pressed.success) {
        log_.write(LogLevel::error, "sway refused to bind " + combination + ": " + pressed.error);
        return false;
    }
    // Recorded at once, so that a refused release binding still takes the press one away.
    bound_.push_back(combination);
    const auto released =
        ipc_.runCommand("bindsym --release " + combination + " " + releaseMarker_);
    if (!released.success) {
        log_.write(LogLevel::error,
                   "sway refused to bind the release of " + combination + ": " + released.error);
        return false;
    }
    return true;
}

// Unbinding a release binding that was never made fails harmlessly.
void SwayModifierBindings::unbindAll() {
    for (const std::string& combination : bound_) {
        ipc_.runCommand("unbindsym " + combination);
        ipc_.runCommand("unbindsym --release " + combination);
    }
    bound_.clear();
}

void SwayModifierBindings::bindingRan(const std::string& command) {
    // When Alt and Super are let go, a second release command may follow the first; pressed_ is
    // false by then and it is ignored. The state changes before the handler is called and nothing
    // is touched after it, so the handler may call rebind.
    if (command == pressMarker_ && !pressed_ && flags_ != 0) {
        pressed_ = true;
        handler_(flags_);
    } else if (command == releaseMarker_ && pressed_) {
        pressed_ = false;
        handler_(0);
    }
}

}  // namespace waypointer::linux_platform
