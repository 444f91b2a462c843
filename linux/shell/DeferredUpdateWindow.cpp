/*
 * Creates the dialog on the first report and reuses it for later ones.
 */
#include "shell/DeferredUpdateWindow.hpp"

namespace waypointer::linux_platform {

void DeferredUpdateWindow::show(const UpdateReport& report) {
    if (!window_) {
        window_ = std::make_unique<QtUpdateWindow>();
    }
    window_->show(report);
}

}  // namespace waypointer::linux_platform
