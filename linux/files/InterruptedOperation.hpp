#pragma once

#include "files/PendingOperation.hpp"
#include "platform/Log.hpp"

namespace waypointer::linux_platform {

// Finishes or undoes an operation the program was interrupted in, whichever is safe from the
// step it had reached, and touches nothing the operation does not name. What it did, and
// what it had to leave where it is, go to the log.
void finishOrUndo(const PendingOperation& operation, Log& log);

}  // namespace waypointer::linux_platform
