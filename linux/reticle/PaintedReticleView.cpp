/*
 * Keeps what the nine cells of the panel show and paints them on request. The setters of the look
 * store the new state and name the area it affects through `cellsChanged`; `paint` later reads
 * that state back. A flash is a flag that the cell's own timer clears again. For drags,
 * `dragCell_` and `dragOperation_` hold the last cell and answer between moves, and `dropDrag`
 * uses and clears them.
 */
#include "reticle/PaintedReticleView.hpp"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRegion>
#include <utility>

#include "foundation/DesktopAppearance.hpp"
#include "reticle/QtCanvas.hpp"

namespace waypointer::linux_platform {

namespace {

constexpr int flashMilliseconds = 250;
// An empty cell all but disappears, yet stays a cell that takes the pointer and drops.
constexpr double nearlyHiddenAlpha = 0.002;
// Concentric with the highlights of the corner cells, which sit `padding` inside the panel.
constexpr double panelCornerRadius = ReticleLayout::highlightCornerRadius + ReticleLayout::padding;
constexpr double runningMarkLength = 10;
constexpr double runningMarkWidth = 2;

QColor grey(int level, double alpha) {
    return QColor::fromRgb(level, level, level, qRound(alpha * 255));
}

// The selection shows against the panel when there is one, otherwise against whatever lies
// beneath the window.
QColor highlightColor(bool dark, bool background) {
    if (dark) {
        return background ? grey(255, 0.25) : grey(204, 0.8);
    }
    return background ? grey(0, 0.2) : grey(179, 0.9);
}

QColor flashColor(const QPalette& palette) {
    QColor accent = palette.color(QPalette::Highlight);
    accent.setAlphaF(0.8f);
    return accent;
}

QColor panelColor(bool dark) {
    return dark ? grey(40, 0.82) : grey(236, 0.82);
}

QColor runningMarkColor(bool dark) {
    return dark ? grey(255, 0.7) : grey(0, 0.7);
}

void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QColor& color) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, color);
}

}  // namespace

PaintedReticleView::PaintedReticleView() {
    // One index serves both `cells_` and `allDirectionals`, so the order of `allDirectionals` must
    // agree with `indexOf`, or a flash would end on another cell.
    for (size_t i = 0; i < flashEnds_.size(); ++i) {
        flashEnds_[i].setSingleShot(true);
        flashEnds_[i].setInterval(flashMilliseconds);
        QObject::connect(&flashEnds_[i], &QTimer::timeout, [this, i] {
            cells_[i].flashing = false;
            cellChanged(allDirectionals[i]);
        });
    }
}

// Each change repaints only its own cell, and only when it changes what the cell shows: a
// selection that moves repaints the cell it leaves and the one it enters.
void PaintedReticleView::setCellImage(Directional d, const std::optional<Image>& image) {
    cell(d).image = image;
    cellChanged(d);
}

void PaintedReticleView::setHighlightCornerRadius(Directional d, double radius) {
    // The exchange stands first so that the radius is stored even while the highlight is hidden;
    // it then applies when the highlight next shows.
    if (std::exchange(cell(d).highlightRadius, radius) != radius && cell(d).highlightVisible) {
        cellChanged(d);
    }
}

void PaintedReticleView::setHighlightVisible(Directional d, bool visible) {
    if (std::exchange(cell(d).highlightVisible, visible) != visible) {
        cellChanged(d);
    }
}

void PaintedReticleView::flashHighlight(Directional d) {
    // `paintCell` looks at the flag only while the highlight is visible. Starting a running timer
    // restarts it: a second flash after 100 ms ends 350 ms after the first began.
    cell(d).flashing = true;
    flashEnds_[static_cast<size_t>(indexOf(d))].start();
    cellChanged(d);
}

void PaintedReticleView::setRunningMarkVisible(Directional d, bool visible) {
    if (std::exchange(cell(d).runningMarkVisible, visible) != visible) {
        cellChanged(d);
    }
}

void PaintedReticleView::setContainerLook(Directional d, ContainerLook look) {
    if (std::exchange(cell(d).look, look) != look) {
        cellChanged(d);
    }
}

void PaintedReticleView::setBackgroundVisible(bool visible) {
    backgroundVisible_ = visible;
    // The whole panel, since the highlights also change colour with the background.
    cellsChanged(panelArea());
}

bool PaintedReticleView::isDarkAppearance() const {
    return desktopIsDark();
}

void PaintedReticleView::setClickHandler(ClickHandler handler) {
    clickHandler_ = std::move(handler);
}

void PaintedReticleView::clickAt(const QPointF& position) const {
    if (!clickHandler_) {
        return;
    }
    if (const auto d = cellAt(position)) {
        clickHandler_(*d);
    }
}

void PaintedReticleView::setDropTarget(ReticleDropTarget* target) {
    dropTarget_ = target;
}

DragOperation PaintedReticleView::dragMovedTo(std::optional<Directional> d,
                                              const std::function<DragPasteboard()>& contents) {
    // Moves within one cell repeat the stored answer, so the target hears one entry however many
    // events arrive.
    if (d == dragCell_) {
        return dragOperation_;
    }
    // The exit is told while `dragCell_` still names the old cell. A drag that leaves for no cell
    // gets the answer none, as there is nothing to enter.
    if (dragCell_ && dropTarget_) {
        dropTarget_->dragExited(*dragCell_);
    }
    dragCell_ = d;
    dragOperation_ = DragOperation::none;
    if (dragCell_ && dropTarget_ && contents) {
        dragOperation_ = dropTarget_->dragEntered(*dragCell_, contents());
    }
    return dragOperation_;
}

DragOperation PaintedReticleView::dropDrag(const DragPasteboard& contents) {
    // Forgetting the cell before the target is called makes the next drag an entry, even into the
    // same cell. The drop itself sends no `dragExited`.
    const auto cell = std::exchange(dragCell_, std::nullopt);
    dragOperation_ = DragOperation::none;
    if (cell && dropTarget_ && dropTarget_->prepareForDrop(*cell)) {
        return dropTarget_->performDrop(*cell, contents);
    }
    return DragOperation::none;
}

std::optional<Directional> PaintedReticleView::cellAt(const QPointF& position) {
    const Point point{position.x(), ReticleLayout::windowSize - position.y()};
    for (const Directional d : allDirectionals) {
        if (ReticleLayout::cellContains(d, point)) {
            return d;
        }
    }
    return std::nullopt;
}

QRect PaintedReticleView::cellArea(Directional d) {
    // Rounded outwards to whole pixels: a frame from 10.5 to 20.5 gives 10 to 21, so no partly
    // covered edge misses its repaint.
    return panelRect(ReticleLayout::cellFrame(d)).toAlignedRect();
}

QRectF PaintedReticleView::panelRect(const Rect& rect) {
    return QtCanvas::toQtRect(rect, QRectF(panelArea()));
}

QRect PaintedReticleView::panelArea() {
    // The cast drops a fraction. `panelRect` flips y against this side and `cellAt` against
    // `windowSize` itself, so painting and hit testing agree only while `windowSize` is a whole
    // number.
    const int side = static_cast<int>(ReticleLayout::windowSize);
    return {0, 0, side, side};
}

void PaintedReticleView::paint(QPainter& painter, const QRegion& region) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkAppearance();
    // The background is filled whole whatever the region, so the caller has to clip to the region,
    // or the fill would tint the cells skipped below. Old pixels must be cleared first, as they
    // would show through the translucent colours.
    if (backgroundVisible_) {
        paintBackground(painter, dark);
    }
    for (const Directional d : allDirectionals) {
        if (region.intersects(cellArea(d))) {
            paintCell(painter, d, dark);
        }
    }
}

void PaintedReticleView::paintBackground(QPainter& painter, bool dark) const {
    fillRoundedRect(painter, QRectF(panelArea()), panelCornerRadius, panelColor(dark));
}

void PaintedReticleView::paintCell(QPainter& painter, Directional d, bool dark) const {
    const Cell& state = cell(d);
    const QRectF frame = panelRect(ReticleLayout::cellFrame(d));
    // The lowered opacity lasts until the restore: the highlight, picture and mark of a nearly
    // hidden cell fade with it, and the next cell starts from the caller's opacity.
    painter.save();
    if (state.look == ContainerLook::nearlyHidden) {
        // Relative to the painter's own opacity, which may be fading the panel.
        painter.setOpacity(painter.opacity() * nearlyHiddenAlpha);
        fillRoundedRect(painter, frame, ReticleLayout::emptyCellCornerRadius, Qt::white);
    }
    if (state.highlightVisible) {
        const QColor color = state.flashing ? flashColor(QGuiApplication::palette())
                                            : highlightColor(dark, backgroundVisible_);
        fillRoundedRect(painter, frame, state.highlightRadius, color);
    }
    if (state.image && state.image->draw) {
        QtCanvas canvas(painter, panelRect(ReticleLayout::pictureFrame(d)));
        const double side = ReticleLayout::pictureSize;
        state.image->draw(canvas, {{0, 0}, {side, side}});
    }
    if (state.runningMarkVisible) {
        // A 10-point dash centred in the margin between the picture and the cell's bottom.
        const double margin = (ReticleLayout::cellSize - ReticleLayout::pictureSize) / 2;
        const double y = frame.bottom() - margin / 2;
        // The flat cap keeps the dash at 10 points; a square one would add half the width at each
        // end and make it 12.
        painter.setPen(QPen(runningMarkColor(dark), runningMarkWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(frame.center().x() - runningMarkLength / 2, y),
                         QPointF(frame.center().x() + runningMarkLength / 2, y));
    }
    painter.restore();
}

}  // namespace waypointer::linux_platform
