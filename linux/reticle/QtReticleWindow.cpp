#include "reticle/QtReticleWindow.hpp"

#include <malloc.h>

#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <utility>

#include "foundation/DesktopAppearance.hpp"
#include "foundation/ScreenCoordinates.hpp"
#include "reticle/CompositorDetection.hpp"
#include "reticle/QtCanvas.hpp"
#include "reticle/QtDragPasteboard.hpp"
#include "reticle/ReticleLayout.hpp"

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

QtReticleWindow::QtReticleWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus),
      fade_(this, "windowOpacity") {
    // Override-redirect keeps the window manager out: no focus, no taskbar or pager entry, no
    // placement or layer of its own, so raising puts it above the managed windows.
    // Never shown to people; it tells the panel apart from the program's other windows.
    setWindowTitle("Waypointer Reticle");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    const int side = static_cast<int>(ReticleLayout::windowSize);
    setFixedSize(side, side);
    for (size_t i = 0; i < flashEnds_.size(); ++i) {
        flashEnds_[i].setSingleShot(true);
        flashEnds_[i].setInterval(flashMilliseconds);
        connect(&flashEnds_[i], &QTimer::timeout, this, [this, i] {
            cells_[i].flashing = false;
            updateCell(allDirectionals[i]);
        });
    }
    // The native window exists from the start, so showing it later is quick.
    excludeFromCompositorShadows(winId());
}

Size QtReticleWindow::frameSize() const {
    return {double(width()), double(height())};
}

Point QtReticleWindow::frameOrigin() const {
    return fromQtGlobal(geometry().bottomLeft() + QPoint(0, 1));
}

void QtReticleWindow::setFrameOrigin(const Point& origin) {
    const QRect target(toQtGlobal(origin).toPoint() - QPoint(0, height()), size());
    // Moved while it shows (summoned elsewhere during the fade-out), the panel needs what lies
    // beneath its new place.
    if (QWidget::isVisible() && target != geometry()) {
        underlay_ = compositorRunning() ? QPixmap() : grabBeneath(target);
        update();
    }
    move(target.topLeft());
}

bool QtReticleWindow::isVisible() const {
    return QWidget::isVisible();
}

void QtReticleWindow::orderFront() {
    if (!QWidget::isVisible()) {
        underlay_ = compositorRunning() ? QPixmap() : grabBeneath(geometry());
        show();
    }
    raise();
}

void QtReticleWindow::orderOut() {
    fade_.stop();
    hide();
    underlay_ = QPixmap();
    // A show decodes pictures (a theme's icons at their file's size) and frees them once the
    // cells' pictures are made, and the C library keeps freed memory for itself rather than
    // handing it back. The panel has just closed, when nothing waits on the program.
    malloc_trim(0);
}

void QtReticleWindow::setAlpha(double alpha) {
    fade_.stop();
    setWindowOpacity(alpha);
}

void QtReticleWindow::animateAlpha(double alpha, double seconds) {
    fade_.stop();
    fade_.setDuration(std::max(0, qRound(seconds * 1000)));
    fade_.setStartValue(windowOpacity());
    fade_.setEndValue(alpha);
    fade_.start();
}

// Each change repaints only its own cell, and only when it changes what the cell shows: a
// selection that moves repaints the cell it leaves and the one it enters.
void QtReticleWindow::setCellImage(Directional d, const std::optional<Image>& image) {
    cell(d).image = image;
    updateCell(d);
}

void QtReticleWindow::setHighlightCornerRadius(Directional d, double radius) {
    if (std::exchange(cell(d).highlightRadius, radius) != radius && cell(d).highlightVisible) {
        updateCell(d);
    }
}

void QtReticleWindow::setHighlightVisible(Directional d, bool visible) {
    if (std::exchange(cell(d).highlightVisible, visible) != visible) {
        updateCell(d);
    }
}

void QtReticleWindow::flashHighlight(Directional d) {
    cell(d).flashing = true;
    flashEnds_[static_cast<size_t>(indexOf(d))].start();
    updateCell(d);
}

void QtReticleWindow::setRunningMarkVisible(Directional d, bool visible) {
    if (std::exchange(cell(d).runningMarkVisible, visible) != visible) {
        updateCell(d);
    }
}

void QtReticleWindow::setContainerLook(Directional d, ContainerLook look) {
    if (std::exchange(cell(d).look, look) != look) {
        updateCell(d);
    }
}

void QtReticleWindow::updateCell(Directional d) {
    update(cellArea(d));
}

QRect QtReticleWindow::cellArea(Directional d) const {
    return widgetRect(ReticleLayout::cellFrame(d)).toAlignedRect();
}

void QtReticleWindow::setBackgroundVisible(bool visible) {
    backgroundVisible_ = visible;
    update();
}

bool QtReticleWindow::isDarkAppearance() const {
    return desktopIsDark();
}

void QtReticleWindow::setClickHandler(ClickHandler handler) {
    clickHandler_ = std::move(handler);
}

void QtReticleWindow::setDropTarget(ReticleDropTarget* target) {
    dropTarget_ = target;
}

void QtReticleWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!underlay_.isNull()) {
        painter.drawPixmap(rect(), underlay_);
    }
    const bool dark = isDarkAppearance();
    if (backgroundVisible_) {
        paintBackground(painter, dark);
    }
    for (const Directional d : allDirectionals) {
        if (event->region().intersects(cellArea(d))) {
            paintCell(painter, d, dark);
        }
    }
}

void QtReticleWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !clickHandler_) {
        return;
    }
    if (const auto d = cellAt(event->position())) {
        clickHandler_(*d);
    }
}

std::optional<Directional> QtReticleWindow::cellAt(const QPointF& position) const {
    const Point point{position.x(), height() - position.y()};
    for (const Directional d : allDirectionals) {
        if (ReticleLayout::cellContains(d, point)) {
            return d;
        }
    }
    return std::nullopt;
}

// Only drags that carry URLs are taken; the window keeps the drag while it is over it, so that
// moving from cell to cell is seen.
void QtReticleWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!dropTarget_ || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->accept();
    dragMoveEvent(event);
}

void QtReticleWindow::dragMoveEvent(QDragMoveEvent* event) {
    moveDragTo(cellAt(event->position()), event->mimeData());
    answerDrag(*event, dragOperation_);
}

void QtReticleWindow::dragLeaveEvent(QDragLeaveEvent*) {
    moveDragTo(std::nullopt, nullptr);
}

// The source hears what the drop did, not what the cell offered while the drag was over it.
void QtReticleWindow::dropEvent(QDropEvent* event) {
    moveDragTo(cellAt(event->position()), event->mimeData());
    const DragPasteboard pasteboard = dragPasteboardOf(*event->mimeData());
    const auto cell = std::exchange(dragCell_, std::nullopt);
    DragOperation done = DragOperation::none;
    if (cell && dropTarget_ && dropTarget_->prepareForDrop(*cell)) {
        done = dropTarget_->performDrop(*cell, pasteboard);
    }
    const Qt::DropAction action = finishedDropAction(done, event->possibleActions());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void QtReticleWindow::moveDragTo(std::optional<Directional> d, const QMimeData* mimeData) {
    if (d == dragCell_) {
        return;
    }
    if (dragCell_ && dropTarget_) {
        dropTarget_->dragExited(*dragCell_);
    }
    dragCell_ = d;
    dragOperation_ = DragOperation::none;
    if (dragCell_ && dropTarget_ && mimeData) {
        dragOperation_ = dropTarget_->dragEntered(*dragCell_, dragPasteboardOf(*mimeData));
    }
}

QRectF QtReticleWindow::widgetRect(const Rect& rect) const {
    return QtCanvas::toQtRect(rect, QRectF(this->rect()));
}

QPixmap QtReticleWindow::grabBeneath(const QRect& area) const {
    QScreen* screen = QGuiApplication::screenAt(area.center());
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect onScreen = area.translated(-screen->geometry().topLeft());
    QPixmap beneath =
        screen->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height());
    // Where the shown panel covers part of the area, the screen has the panel's own pixels:
    // what the panel was painted over stands in for them.
    const QRect covered = area.intersected(geometry());
    if (QWidget::isVisible() && !underlay_.isNull() && !covered.isEmpty()) {
        const QRectF inUnderlay(covered.translated(-geometry().topLeft()));
        const qreal ratio = underlay_.devicePixelRatio();
        QPainter painter(&beneath);
        painter.drawPixmap(QRectF(covered.translated(-area.topLeft())), underlay_,
                           QRectF(inUnderlay.topLeft() * ratio, inUnderlay.size() * ratio));
    }
    return beneath;
}

void QtReticleWindow::paintBackground(QPainter& painter, bool dark) const {
    fillRoundedRect(painter, QRectF(rect()), panelCornerRadius, panelColor(dark));
}

void QtReticleWindow::paintCell(QPainter& painter, Directional d, bool dark) const {
    const Cell& state = cell(d);
    const QRectF frame = widgetRect(ReticleLayout::cellFrame(d));
    painter.save();
    if (state.look == ContainerLook::nearlyHidden) {
        painter.setOpacity(nearlyHiddenAlpha);
        fillRoundedRect(painter, frame, ReticleLayout::emptyCellCornerRadius, Qt::white);
    }
    if (state.highlightVisible) {
        const QColor color =
            state.flashing ? flashColor(palette()) : highlightColor(dark, backgroundVisible_);
        fillRoundedRect(painter, frame, state.highlightRadius, color);
    }
    if (state.image && state.image->draw) {
        QtCanvas canvas(painter, widgetRect(ReticleLayout::pictureFrame(d)));
        const double side = ReticleLayout::pictureSize;
        state.image->draw(canvas, {{0, 0}, {side, side}});
    }
    if (state.runningMarkVisible) {
        // A 10-point dash centred in the margin between the picture and the cell's bottom.
        const double margin = (ReticleLayout::cellSize - ReticleLayout::pictureSize) / 2;
        const double y = frame.bottom() - margin / 2;
        painter.setPen(QPen(runningMarkColor(dark), runningMarkWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(frame.center().x() - runningMarkLength / 2, y),
                         QPointF(frame.center().x() + runningMarkLength / 2, y));
    }
    painter.restore();
}

}  // namespace waypointer::linux_platform
