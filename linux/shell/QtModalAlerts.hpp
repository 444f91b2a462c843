#pragma once

#include "platform/ModalAlerts.hpp"

namespace waypointer::linux_platform {

// Alerts as Qt message boxes with the warning icon, titled with their message so that window
// lists name them. Escape and the window's close button do not answer: one of the buttons
// must be chosen. The message box runs its own event loop, so timers and input go on.
class QtModalAlerts : public ModalAlerts {
public:
    std::optional<std::size_t> runModal(const ModalAlert& alert) override;
};

}  // namespace waypointer::linux_platform
