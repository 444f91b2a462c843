#pragma once

#include <optional>

#include "model/Directional.hpp"

namespace waypointer {

// What the reticle's view and its cells may ask of the selection they show. The reticle
// manager answers; the view controller hands it on to each cell.
class ReticleSelectionDelegate {
public:
    virtual ~ReticleSelectionDelegate() = default;

    virtual std::optional<Directional> directional() const = 0;
    // Whether the far ring is shown.
    virtual bool far() const = 0;

    // Arrow keys: the ring to show (changing it refreshes the cells) and the position, or
    // none, to select in it.
    virtual void showFarRing(bool far) = 0;
    virtual void select(std::optional<Directional> position) = 0;
    // A click on any cell performs the selection and closes the panel.
    virtual void cellClicked() = 0;
    // While a drag is over a filled cell nothing is selected, and the pointer selects nothing.
    virtual void dragEnteredCell() = 0;
    virtual void dragLeftCell() = 0;
    // A dropped application took a cell over: nothing stays selected.
    virtual void cellTakenOver() = 0;
};

}  // namespace waypointer
