#pragma once

#include <string>

#include "files/PendingOperation.hpp"
#include "platform/Log.hpp"

namespace waypointer::linux_platform {

// What became of an operation the program was interrupted in.
struct Recovered {
    bool finished = false;
    // What was done, naming the paths, and what had to be left where it is.
    std::string account;
};

// Finishes or undoes an operation the program was interrupted in, whichever is safe from the
// step it had reached, and touches nothing the operation does not name. What it did, and
// what it had to leave where it is, go to the log, and are returned for the user.
Recovered finishOrUndo(const PendingOperation& operation, Log& log);

}  // namespace waypointer::linux_platform
