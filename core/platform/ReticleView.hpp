#pragma once

#include <functional>
#include <optional>

#include "graphics/Image.hpp"
#include "model/Directional.hpp"
#include "platform/Drag.hpp"

namespace waypointer {

// How a cell's container looks behind its picture.
enum class ContainerLook {
    plain,        // fully opaque container, no layer of its own
    nearlyHidden  // an empty cell: alpha 0.002 over a faint grey, still taking the pointer
};

// Receives drags over the reticle's cells.
class ReticleDropTarget {
public:
    virtual ~ReticleDropTarget() = default;

    virtual DragOperation dragEntered(Directional d, const DragPasteboard& pasteboard) = 0;
    virtual void dragExited(Directional d) = 0;
    virtual bool prepareForDrop(Directional d) = 0;
    // What the drop did, for the drag source, which removes its items on a move: move only
    // when every item has been moved by the time the drop returns; none when the drop was
    // refused or did nothing.
    virtual DragOperation performDrop(Directional d, const DragPasteboard& pasteboard) = 0;
};

// The nine cells of the reticle panel as the platform draws them. The layout of the cells
// comes from ReticleLayout; this view only draws what it is told and reports clicks.
class ReticleView {
public:
    using ClickHandler = std::function<void(Directional)>;

    virtual ~ReticleView() = default;

    virtual void setCellImage(Directional d, const std::optional<Image>& image) = 0;
    virtual void setHighlightVisible(Directional d, bool visible) = 0;
    virtual void setHighlightCornerRadius(Directional d, double radius) = 0;
    virtual void flashHighlight(Directional d) = 0;
    virtual void setRunningMarkVisible(Directional d, bool visible) = 0;
    virtual void setContainerLook(Directional d, ContainerLook look) = 0;
    virtual void setBackgroundVisible(bool visible) = 0;
    virtual void setClickHandler(ClickHandler handler) = 0;
    // Drags over the cells go to the target; none refuses them.
    virtual void setDropTarget(ReticleDropTarget* target) = 0;
};

}  // namespace waypointer
