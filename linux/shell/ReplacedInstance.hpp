#pragma once

#include <chrono>

namespace waypointer::linux_platform {

// A relaunch starts the new instance while the old one still runs; handing this start over to
// the old one, which is about to quit, would leave nothing running. The new instance waits
// for the old process to be gone first, and claims its place anyway after `patience`.
class ReplacedInstance {
public:
    static constexpr std::chrono::milliseconds patience{10000};
    // Set in the environment of a new instance that replaces its running starter: the
    // starter's process ID.
    static constexpr const char* markVariable = "WAYPOINTER_REPLACES_PID";

    // When this start was marked as replacing a process: removes the mark, so that programs
    // started from here do not inherit it, and waits. Returns at once otherwise.
    static void awaitExit(std::chrono::milliseconds timeout = patience);
};

}  // namespace waypointer::linux_platform
