#pragma once

#include <QPixmap>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>
#include <array>

#include "platform/ReticleView.hpp"
#include "platform/ReticleWindow.hpp"
#include "reticle/ReticleLayout.hpp"

class QMimeData;

namespace waypointer::linux_platform {

// The reticle panel: one frameless, override-redirect window that never takes the focus, so
// the application the user came from stays active. It is created once and afterwards only
// shown, moved, faded and hidden. It paints the nine cells itself, laid out by ReticleLayout.
// Translucency needs a compositor; without one, what lay beneath the panel when it was shown
// or moved is painted first, so transparent parts do not turn black.
class QtReticleWindow : public QWidget, public ReticleWindow, public ReticleView {
public:
    QtReticleWindow();

    // ReticleWindow. Global points have their origin at the desktop's bottom left. frameSize
    // and isVisible hide QWidget's members of the same names; they mean the same here.
    Size frameSize() const override;
    Point frameOrigin() const override;
    void setFrameOrigin(const Point& origin) override;
    bool isVisible() const override;
    void orderFront() override;
    void orderOut() override;
    void setAlpha(double alpha) override;
    void animateAlpha(double alpha, double seconds) override;

    // ReticleView.
    void setCellImage(Directional d, const std::optional<Image>& image) override;
    void setHighlightVisible(Directional d, bool visible) override;
    void setHighlightCornerRadius(Directional d, double radius) override;
    void flashHighlight(Directional d) override;
    void setRunningMarkVisible(Directional d, bool visible) override;
    void setContainerLook(Directional d, ContainerLook look) override;
    void setBackgroundVisible(bool visible) override;
    bool isDarkAppearance() const override;
    void setClickHandler(ClickHandler handler) override;
    void setDropTarget(ReticleDropTarget* target) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Drags are told to the drop target cell by cell: leaving one cell for another is an
    // exit from the first and an entry into the second.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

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
    // A rectangle of ReticleLayout (origin bottom left) in this widget's coordinates.
    QRectF widgetRect(const Rect& rect) const;
    // The pixels a cell paints on, all of them within its frame.
    QRect cellArea(Directional d) const;
    void updateCell(Directional d);
    std::optional<Directional> cellAt(const QPointF& position) const;
    // The drag's contents are read only when it enters a cell.
    void moveDragTo(std::optional<Directional> d, const QMimeData* mimeData);
    // What lies beneath the area (Qt's global coordinates) on the screen, without the panel.
    QPixmap grabBeneath(const QRect& area) const;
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
    QPropertyAnimation fade_;
    QPixmap underlay_;
};

}  // namespace waypointer::linux_platform
