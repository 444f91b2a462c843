/*
 * Keeps the last value given for each cell in a nine-entry array, and for the background, click
 * handler and drop target in public fields. The setters and the tests reach a cell through the
 * same accessor, so a test reads exactly what was written. Image settings and flashes are counted
 * as well, since the final state alone cannot show how often they happened.
 */
#pragma once

#include <array>
#include <optional>

#include "platform/ReticleView.hpp"

namespace waypointer::testing {

// Keeps the state each cell was last given, so tests can read what the panel shows.
class FakeReticleView : public ReticleView {
public:
    struct Cell {
        std::optional<Image> image;
        bool highlight = false;
        double highlightRadius = 0;
        bool runningMark = false;
        ContainerLook look = ContainerLook::plain;
        int flashes = 0;
        int imageSets = 0;
    };

    void setCellImage(Directional d, const std::optional<Image>& image) override {
        // Clearing with an empty image or repeating the same one counts too, so two identical
        // calls leave imageSets at 2.
        cell(d).image = image;
        ++cell(d).imageSets;
    }
    void setHighlightVisible(Directional d, bool visible) override { cell(d).highlight = visible; }
    void setHighlightCornerRadius(Directional d, double radius) override {
        cell(d).highlightRadius = radius;
    }
    void flashHighlight(Directional d) override { ++cell(d).flashes; }
    void setRunningMarkVisible(Directional d, bool visible) override {
        cell(d).runningMark = visible;
    }
    void setContainerLook(Directional d, ContainerLook look) override { cell(d).look = look; }
    void setBackgroundVisible(bool visible) override { backgroundVisible = visible; }
    void setClickHandler(ClickHandler handler) override { clickHandler = std::move(handler); }
    void setDropTarget(ReticleDropTarget* target) override { dropTarget = target; }

    Cell& cell(Directional d) { return cells[indexOf(d)]; }
    // Runs the stored handler directly, so one must have been set first.
    void click(Directional d) { clickHandler(d); }

    std::array<Cell, 9> cells;
    bool backgroundVisible = false;
    ClickHandler clickHandler;
    ReticleDropTarget* dropTarget = nullptr;
};

}  // namespace waypointer::testing
