#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace waypointer {

// A question the program must have answered before it goes on, such as whether to replace
// this machine's configuration with the one found in the sync folder.
struct ModalAlert {
    std::string messageText;
    std::string informativeText;
    // The first is the default button, chosen with Return.
    std::vector<std::string> buttons;
};

// Shows alerts in the warning style and waits for the answer; the program's other work
// (timers, input) goes on meanwhile.
class ModalAlerts {
public:
    virtual ~ModalAlerts() = default;

    // The index of the button the person chose; nothing when the alert could not be shown.
    virtual std::optional<std::size_t> runModal(const ModalAlert& alert) = 0;
};

}  // namespace waypointer
