#pragma once

#include <memory>

#include "platform/UpdateWindow.hpp"
#include "shell/QtUpdateWindow.hpp"

namespace waypointer::linux_platform {

// The update window, made at the first report: a running program that never checks holds no
// dialog, and its start draws no picture of the program's icon (that alone loads Qt's SVG
// renderer, about 1 MiB resident).
class DeferredUpdateWindow : public UpdateWindow {
public:
    void show(const UpdateReport& report) override;

private:
    std::unique_ptr<QtUpdateWindow> window_;
};

}  // namespace waypointer::linux_platform
