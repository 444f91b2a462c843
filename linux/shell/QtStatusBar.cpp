/*
 * Creates a new tray item on each call, owned by the caller, and passes it the log.
 */
#include "shell/QtStatusBar.hpp"

#include "shell/QtStatusItem.hpp"

namespace waypointer::linux_platform {

std::unique_ptr<StatusBarItem> QtStatusBar::statusItem() {
    return std::make_unique<QtStatusItem>(log_);
}

}  // namespace waypointer::linux_platform
