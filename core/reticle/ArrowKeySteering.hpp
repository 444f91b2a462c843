#pragma once

#include <optional>

#include "model/Directional.hpp"

namespace waypointer {

// Where an arrow key moves the selection: a position (or none) and the ring to show it in.
struct ArrowKeyStep {
    std::optional<Directional> position;
    bool far = false;
    bool operator==(const ArrowKeyStep&) const = default;
};

// The step for the key (t up, l left, r right, b down) from the current selection and ring.
// The centre is never selected by a key: it counts as no selection.
ArrowKeyStep arrowKeyStep(std::optional<Directional> current, bool far, Directional key);

}  // namespace waypointer
