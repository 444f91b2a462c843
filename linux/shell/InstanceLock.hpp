#pragma once

#include <string>

namespace waypointer::linux_platform {

// The running instance's claim on this user's display, which outlives the session bus: a file
// under the runtime folder, locked for the instance's whole life and holding its process ID.
// A start that cannot reach the instance over the bus still finds it here.
class InstanceLock {
public:
    enum class State {
        ours,        // this process holds the lock, for the rest of its life
        elsewhere,   // another running process holds it (`holder`, 0 when it wrote none)
        unavailable  // no lock could be made (see `problem`); nothing tells instances apart
    };

    struct Claim {
        State state = State::unavailable;
        long holder = 0;
        std::string problem;
    };

    // Takes the lock when no other process holds it. The file lies in $XDG_RUNTIME_DIR, or
    // without one in /tmp/waypointer-UID, which must be this user's alone; its name tells the
    // display apart, so each display the user works on has its own instance.
    static Claim claim();
};

}  // namespace waypointer::linux_platform
