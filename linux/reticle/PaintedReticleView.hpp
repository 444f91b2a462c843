#pragma once

#include <QPointF>
#include <QRect>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

#include "platform/ReticleView.hpp"
#include "reticle/ReticleLayout.hpp"

class QPainter;
class QRegion;

namespace waypointer::linux_platform {

// The nine cells of the panel as a ReticleView: what each shows, and their painting onto any
// QPainter whose coordinates cover the panel's square (ReticleLayout::windowSize points, y
// down). The windows that show the panel derive from it and only put the pixels on screen:
// they repaint the areas `cellsChanged` names and hand the pointer's clicks to `clickAt` and
// the drags over them to `dragMovedTo` and `dropDrag`.
class PaintedReticleView : public ReticleView {
public:
    PaintedReticleView();

    void setCellImage(Directional d, const std::optional<Image>& image) override;
    void setHighlightVisible(Directional d, bool visible) override;
    void setHighlightCornerRadius(Directional d, double radius) override;
    void flashHighlight(Directional d) override;
    void setRunningMarkVisible(Directional d, bool visible) override;
    void setContainerLook(Directional d, ContainerLook look) override;
    void setBackgroundVisible(bool visible) override;
    void setClickHandler(ClickHandler handler) override;
    void setDropTarget(ReticleDropTarget* target) override;

    // Whether the desktop's palette is dark, which the panel's own colours follow.
    bool isDarkAppearance() const;

    // Paints the background and every cell the region touches. The painter's opacity scales
    // the whole panel, so a fade is a repaint at another opacity.
    void paint(QPainter& painter, const QRegion& region) const;

    // The cell whose rounded shape holds the point of the panel (y down).
    static std::optional<Directional> cellAt(const QPointF& position);
    // The pixels a cell paints on, all of them within its frame.
    static QRect cellArea(Directional d);
    // A rectangle of ReticleLayout (origin bottom left) in the panel's coordinates.
    static QRectF panelRect(const Rect& rect);
    static QRect panelArea();

protected:
    ~PaintedReticleView() override = default;

    // The area of the panel that shows something else now.
    virtual void cellsChanged(const QRect& area) = 0;
    // A click of the left button at the point of the panel goes to the cell there.
    void clickAt(const QPointF& position) const;

    bool takesDrops() const { return dropTarget_ != nullptr; }
    // The drag is now over the cell (none: over no cell); what dropping there would do. Drags
    // are told to the drop target cell by cell: leaving one cell for another is an exit from
    // the first and an entry into the second. The drag's contents are read only when it
    // enters a cell.
    DragOperation dragMovedTo(std::optional<Directional> d,
                              const std::function<DragPasteboard()>& contents);
    // The drag is dropped on the cell it is over; what the drop did.
    DragOperation dropDrag(const DragPasteboard& contents);

private:
    struct Cell {
        std::optional<Image> image;
        bool highlightVisible = false;
        double highlightRadius = ReticleLayout::highlightCornerRadius;
        bool flashing = false;
        bool runningMarkVisible = false;
        ContainerLook look = ContainerLook::plain;
    };

    Cell& cell(Directional d) { return cells_[static_cast<size_t>(indexOf(d))]; }
    const Cell& cell(Directional d) const { return cells_[static_cast<size_t>(indexOf(d))]; }
    void cellChanged(Directional d) { cellsChanged(cellArea(d)); }
    void paintBackground(QPainter& painter, bool dark) const;
    void paintCell(QPainter& painter, Directional d, bool dark) const;

    std::array<Cell, 9> cells_;
    std::array<QTimer, 9> flashEnds_;
    bool backgroundVisible_ = false;
    ClickHandler clickHandler_;
    ReticleDropTarget* dropTarget_ = nullptr;
    // The cell a drag is over, and what dropping there would do.
    std::optional<Directional> dragCell_;
    DragOperation dragOperation_ = DragOperation::none;
};

}  // namespace waypointer::linux_platform
