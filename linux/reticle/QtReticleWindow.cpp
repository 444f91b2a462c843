#include "reticle/QtReticleWindow.hpp"

#include <malloc.h>

#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <utility>

#include "foundation/ScreenCoordinates.hpp"
#include "reticle/CompositorDetection.hpp"
#include "reticle/QtDragPasteboard.hpp"
#include "reticle/ReticleLayout.hpp"

namespace waypointer::linux_platform {

namespace {

// The resolution Qt and the desktops take when the resources set none.
constexpr double defaultDpi = 96;

}  // namespace

QtReticleWindow::QtReticleWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus),
      fade_(this, "windowOpacity"),
      compositorWatch_([this] { compositorChanged(); }),
      dpiWatch_([this] { dpiChanged(); }),
      startDpi_(dpiWatch_.dpi().value_or(defaultDpi)) {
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
        underlay_ = grabBeneath(target);
        update();
    }
    move(target.topLeft());
}

bool QtReticleWindow::isVisible() const {
    return QWidget::isVisible();
}

void QtReticleWindow::orderFront() {
    if (!QWidget::isVisible()) {
        composited_ = compositorRunning();
        underlay_ = grabBeneath(geometry());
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

// Keeps the panel's centre where it was, so a panel that shows stays under the pointer.
void QtReticleWindow::dpiChanged() {
    const double scale = dpiWatch_.dpi().value_or(defaultDpi) / startDpi_;
    if (scale == scale_) {
        return;
    }
    scale_ = scale;
    const QPointF centre = QRectF(geometry()).center();
    const int side = qRound(ReticleLayout::windowSize * scale_);
    setFixedSize(side, side);
    move((centre - QPointF(side, side) / 2).toPoint());
    if (QWidget::isVisible()) {
        underlay_ = grabBeneath(geometry());
    }
    update();
}

QRect QtReticleWindow::toWindow(const QRect& area) const {
    return QRectF(QPointF(area.topLeft()) * scale_, QSizeF(area.size()) * scale_).toAlignedRect();
}

void QtReticleWindow::cellsChanged(const QRect& area) {
    update(toWindow(area));
}

void QtReticleWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!composited_ && !underlay_.isNull()) {
        painter.drawPixmap(rect(), underlay_);
    }
    QRegion region;
    for (const QRect& area : event->region()) {
        region +=
            QRectF(QPointF(area.topLeft()) / scale_, QSizeF(area.size()) / scale_).toAlignedRect();
    }
    painter.scale(scale_, scale_);
    paint(painter, region);
}

void QtReticleWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        clickAt(toPanel(event->position()));
    }
}

// Only drags that carry URLs are taken; the window keeps the drag while it is over it, so that
// moving from cell to cell is seen.
void QtReticleWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!takesDrops() || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->accept();
    dragMoveEvent(event);
}

void QtReticleWindow::dragMoveEvent(QDragMoveEvent* event) {
    const QMimeData& mimeData = *event->mimeData();
    answerDrag(*event, dragMovedTo(cellAt(toPanel(event->position())),
                                   [&mimeData] { return dragPasteboardOf(mimeData); }));
}

void QtReticleWindow::dragLeaveEvent(QDragLeaveEvent*) {
    dragMovedTo(std::nullopt, nullptr);
}

// The source hears what the drop did, not what the cell offered while the drag was over it.
void QtReticleWindow::dropEvent(QDropEvent* event) {
    const QMimeData& mimeData = *event->mimeData();
    dragMovedTo(cellAt(toPanel(event->position())),
                [&mimeData] { return dragPasteboardOf(mimeData); });
    const DragOperation done = dropDrag(dragPasteboardOf(mimeData));
    const Qt::DropAction action = finishedDropAction(done, event->possibleActions());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

// The shown panel's clear parts are blended by the compositor that arrived, or painted over the
// picture of what lay beneath once it went.
void QtReticleWindow::compositorChanged() {
    const bool composited = compositorRunning();
    if (composited != composited_) {
        composited_ = composited;
        update();
    }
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

}  // namespace waypointer::linux_platform
