#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Subscription.hpp"
#include "platform/Log.hpp"

namespace waypointer::linux_platform {

class SwayIpc;

// A set of modifiers (Alt+Super, say) held on its own, as sway bindings: the set is complete
// when the last of its keys goes down, whichever it is and on whichever hand, so each key of
// each modifier is bound with the others as modifiers (Mod1+Super_L, Mod1+Super_R,
// Mod4+Alt_L, Mod4+Alt_R). A `--no-repeat` binding reports the press; a `--release` binding
// reports the first key let go, also while a drag holds the keyboard and no client hears the
// keys. The handler gets the set's modifier flags when it is pressed and 0 when released, one
// report per change.
// The IPC client and the log must outlive the bindings.
class SwayModifierBindings {
public:
    using Handler = std::function<void(std::uint64_t modifierFlags)>;

    SwayModifierBindings(SwayIpc& ipc, Log& log, Handler handler);
    // Unbinds what it bound: a program that quits leaves no binding.
    ~SwayModifierBindings();
    SwayModifierBindings(const SwayModifierBindings&) = delete;
    SwayModifierBindings& operator=(const SwayModifierBindings&) = delete;

    // Binds the set in place of the one bound before (0 binds nothing). False, with nothing
    // bound and the reason logged, when the set holds a modifier sway cannot bind (caps lock,
    // fn) or sway refuses a binding.
    bool rebind(std::uint64_t modifierFlags);

private:
    static std::vector<std::string> combinationsFor(std::uint64_t modifierFlags);
    bool bind(const std::string& combination);
    void unbindAll();
    void bindingRan(const std::string& command);

    SwayIpc& ipc_;
    Log& log_;
    Handler handler_;
    std::string pressMarker_;
    std::string releaseMarker_;
    std::uint64_t flags_ = 0;
    bool pressed_ = false;
    // Each bound with both its press and its release binding.
    std::vector<std::string> bound_;
    Subscription bindingEvents_;
};

}  // namespace waypointer::linux_platform
