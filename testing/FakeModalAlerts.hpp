#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/ModalAlerts.hpp"

namespace waypointer::testing {

// Keeps every alert and answers each with `answer` (the first button unless told otherwise).
// `whileShown` runs while an alert is up, as the program's other work does.
class FakeModalAlerts : public ModalAlerts {
public:
    std::optional<std::size_t> runModal(const ModalAlert& alert) override {
        shown.push_back(alert);
        if (whileShown) {
            whileShown();
        }
        return answer;
    }

    std::optional<std::size_t> answer = 0;
    std::function<void()> whileShown;
    std::vector<ModalAlert> shown;
};

}  // namespace waypointer::testing
