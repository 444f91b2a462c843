#pragma once

#include <functional>
#include <optional>

#include "graphics/Image.hpp"
#include "model/Directional.hpp"

namespace waypointer {

// How a cell's container looks behind its picture.
enum class ContainerLook {
    plain,        // fully opaque container, no layer of its own
    nearlyHidden  // an empty cell: alpha 0.002 over a faint grey, still taking the pointer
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
    virtual bool isDarkAppearance() const = 0;
    virtual void setClickHandler(ClickHandler handler) = 0;
};

}  // namespace waypointer
