#pragma once

#include "platform/Log.hpp"
#include "platform/StatusBar.hpp"

namespace waypointer::linux_platform {

// The desktop's status area, where QtStatusItem puts the program's tray item.
class QtStatusBar : public StatusBar {
public:
    explicit QtStatusBar(Log& log) : log_(log) {}

    std::unique_ptr<StatusBarItem> statusItem() override;

private:
    Log& log_;
};

}  // namespace waypointer::linux_platform
