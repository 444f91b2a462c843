/*
 * Shows the reticle panel as a subsurface of the overlay on the output that holds its centre, and
 * passes the overlay's clicks and drags to the painted view. place() chooses the output and
 * rebuilds the surface when that changes. Changes to cells or opacity are only noted, and a
 * single-shot timer gathers them into one repaint, which draws the full-opacity picture into a
 * free buffer at the current opacity. The surface must go before its parent overlay does, so
 * unmapping destroys it first. A drag's contents arrive later than the drag itself, and a drop may
 * have to wait for them.
 */
#include "wayland/LayerShellReticleWindow.hpp"

#include <linux/input-event-codes.h>
#include "reticle/QtDragPasteboard.hpp"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace waypointer::linux_platform {

namespace {

// About 60 steps a second: a fade of 0.2 seconds gets around 12.
constexpr int fadeStepMilliseconds = 16;
// Both buffers still with the compositor: look again shortly.
constexpr int busyRetryMilliseconds = 4;

}  // namespace

LayerShellReticleWindow::LayerShellReticleWindow(WaylandDisplay& display,
                                                 LayerShellOverlay& overlay)
    : display_(display), overlay_(overlay) {
    repaintTimer_.setSingleShot(true);
    QObject::connect(&repaintTimer_, &QTimer::timeout, [this] { repaint(); });
    fadeTimer_.setInterval(fadeStepMilliseconds);
    QObject::connect(&fadeTimer_, &QTimer::timeout, [this] { stepFade(); });
    // place() returns at once for a hidden panel, so overlays mapped for somebody else do not
    // bring it up.
    mappingObserver_ = overlay_.addMappingObserver([this](bool mapped) {
        if (mapped) {
            place();
        } else {
            destroySurface();
        }
    });
    pointerObserver_ = overlay_.addPointerObserver(
        [this](const LayerShellOverlay::PointerChange& change) { pointerChanged(change); });
    dragObserver_ = overlay_.addDragObserver(
        [this](const LayerShellOverlay::DragChange& change) { dragChanged(change); });
}

LayerShellReticleWindow::~LayerShellReticleWindow() {
    destroySurface();
}

Size LayerShellReticleWindow::frameSize() const {
    return {ReticleLayout::windowSize, ReticleLayout::windowSize};
}

void LayerShellReticleWindow::setFrameOrigin(const Point& origin) {
    origin_ = origin;
    place();
}

void LayerShellReticleWindow::orderFront() {
    if (!visible_) {
        // Set before taking the hold: mapping calls the observer, whose place() does nothing while
        // the panel is not visible.
        visible_ = true;
        // Mapping the overlays places the panel on one of them.
        hold_ = overlay_.holdOnScreen();
    }
    // Needed when the overlays were mapped already, as the hold then maps nothing and the observer
    // is not called.
    place();
}

void LayerShellReticleWindow::orderOut() {
    visible_ = false;
    fadeTimer_.stop();
    // Goes before the hold is cancelled, which may unmap the parent overlay.
    destroySurface();
    hold_.cancel();
    // If another hold keeps the overlays up, cancelling ours unmaps nothing and so flushes
    // nothing; the panel's removal is sent here.
    display_.flush();
}

void LayerShellReticleWindow::setAlpha(double alpha) {
    // A running fade would otherwise overwrite this opacity at its next step.
    fadeTimer_.stop();
    alpha_ = alpha;
    scheduleRepaint();
}

void LayerShellReticleWindow::animateAlpha(double alpha, double seconds) {
    // Starts from the opacity reached so far, so a fade reversed midway does not jump.
    fadeFrom_ = alpha_;
    fadeTo_ = alpha;
    fadeSeconds_ = std::max(0.0, seconds);
    fadeClock_.start();
    fadeTimer_.start();
    // The first step is taken at once. With zero seconds it is also the last, and it stops the
    // timer just started.
    stepFade();
}

void LayerShellReticleWindow::stepFade() {
    // Progress follows the clock, not the number of ticks, so late ticks do not lengthen the fade.
    // Going from 1 to 0 in 0.2 seconds, 50 ms give 50 / 200 = 0.25 and an opacity of 0.75.
    const double done =
        fadeSeconds_ > 0
            ? std::min(1.0, static_cast<double>(fadeClock_.elapsed()) / (1000 * fadeSeconds_))
            : 1.0;
    alpha_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * done;
    if (done >= 1) {
        fadeTimer_.stop();
    }
    scheduleRepaint();
}

void LayerShellReticleWindow::cellsChanged(const QRect& area) {
    // Areas add up even without a surface, and the next repaint draws them all.
    outdated_ += area;
    scheduleRepaint();
}

void LayerShellReticleWindow::place() {
    if (!visible_ || !overlay_.isMapped()) {
        return;
    }
    const OutputLayout layout = overlay_.layout();
    const Size size = frameSize();
    // Global y grows upwards from the panel's bottom left, so its centre lies half the height
    // above the origin and its top edge a full height above.
    const WaylandOutput* output =
        layout.outputNearest({origin_.x + size.width / 2, origin_.y + size.height / 2});
    OverlaySurface* parent = output ? overlay_.surfaceOn(*output) : nullptr;
    if (!parent) {
        return;
    }
    // A subsurface keeps its parent for life, so moving to another output needs a new one; within
    // one output only the position changes.
    if (parent != parent_) {
        destroySurface();
        createSurface(*parent);
    }
    // Subsurfaces sit on whole logical pixels.
    const QPointF topLeft = layout.toLocal(*output, {origin_.x, origin_.y + size.height});
    wl_subsurface_set_position(subsurface_, static_cast<int32_t>(std::lround(topLeft.x())),
                               static_cast<int32_t>(std::lround(topLeft.y())));
    // A subsurface's position takes effect with its parent's next commit.
    parent_->commit();
    // A new surface shows nothing until a buffer is attached and committed.
    scheduleRepaint();
}

// The panel's input region is empty, so the pointer stays on the overlay beneath: its place
// and motion keep coming from one surface, over the panel as around it.
void LayerShellReticleWindow::createSurface(OverlaySurface& parent) {
    surface_ = wl_compositor_create_surface(display_.compositor());
    wl_region* nothing = wl_compositor_create_region(display_.compositor());
    wl_surface_set_input_region(surface_, nothing);
    wl_region_destroy(nothing);
    subsurface_ =
        wl_subcompositor_get_subsurface(display_.subcompositor(), surface_, parent.surface());
    // Repaints show without waiting for the overlay to commit.
    wl_subsurface_set_desync(subsurface_);
    parent_ = &parent;
    const int scale = parent.output().scale();
    // The picture and the buffers are sized in device pixels, so going from scale 1 to 2 doubles
    // each side and none can be reused. A null content_ makes updateContent() draw the whole
    // panel.
    if (scale != scale_) {
        scale_ = scale;
        content_ = QImage();
        for (auto& buffer : buffers_) {
            buffer.reset();
        }
    }
    // Set for each new surface, which starts at scale 1; it takes effect with the commit in
    // repaint().
    wl_surface_set_buffer_scale(surface_, scale_);
}

void LayerShellReticleWindow::destroySurface() {
    if (!surface_) {
        return;
    }
    wl_subsurface_destroy(subsurface_);
    wl_surface_destroy(surface_);
    subsurface_ = nullptr;
    surface_ = nullptr;
    parent_ = nullptr;
    // A buffer the compositor still held when its surface went may never be released.
    for (auto& buffer : buffers_) {
        // The emptied slot is filled again by freeBuffer(); idle buffers are kept for the next
        // surface.
        if (buffer && buffer->isBusy()) {
            buffer.reset();
        }
    }
}

void LayerShellReticleWindow::pointerChanged(const LayerShellOverlay::PointerChange& change) {
    if (!visible_ || change.kind != LayerShellOverlay::PointerChange::Kind::released ||
        change.button != BTN_LEFT) {
        return;
    }
    // Releases anywhere on the overlays arrive here, so the point may lie outside the panel.
    clickAt(panelPoint(change.location));
}

QPointF LayerShellReticleWindow::panelPoint(const Point& location) const {
    // Turns y over: a location at origin_.y gives windowSize, the bottom edge, and one windowSize
    // higher gives 0, the top.
    return {location.x - origin_.x, ReticleLayout::windowSize - (location.y - origin_.y)};
}

// The contents are read as the drag comes in; until they are there, it is over no cell and
// is refused.
void LayerShellReticleWindow::dragChanged(const LayerShellOverlay::DragChange& change) {
    using Kind = LayerShellOverlay::DragChange::Kind;
    switch (change.kind) {
        case Kind::entered:
            dragContents_.reset();
            dropWaiting_ = false;
            overlay_.dragReceiver().readUriList([this](const std::string& uriList) {
                dragContents_ = dragPasteboardOfUriList(uriList);
                // The pointer may have stopped moving, so the last place is judged again now that
                // the contents are known.
                dragOver(dragLocation_);
                if (dropWaiting_) {
                    completeDrop();
                }
            });
            dragOver(change.location);
            break;
        case Kind::moved:
            dragOver(change.location);
            break;
        case Kind::left:
            dragMovedTo(std::nullopt, nullptr);
            dragContents_.reset();
            break;
        case Kind::dropped:
            dragLocation_ = change.location;
            if (dragContents_) {
                completeDrop();
            } else {
                // The drop is finished by the reader's callback once the contents arrive.
                dropWaiting_ = true;
            }
            break;
    }
}

void LayerShellReticleWindow::dragOver(const Point& location) {
    // Kept even when the drag is refused, since the contents may arrive without another move.
    dragLocation_ = location;
    if (!dragContents_ || !takesDrops()) {
        overlay_.dragReceiver().answer(DragOperation::none);
        return;
    }
    const auto cell = visible_ ? cellAt(panelPoint(location)) : std::nullopt;
    overlay_.dragReceiver().answer(dragMovedTo(cell, [this] { return *dragContents_; }));
}

void LayerShellReticleWindow::completeDrop() {
    dropWaiting_ = false;
    // The cell is found again at the place of the drop: if the contents came late, the view may
    // not have been told of any cell yet. dragContents_ must be set here.
    const auto cell = visible_ ? cellAt(panelPoint(dragLocation_)) : std::nullopt;
    dragMovedTo(cell, [this] { return *dragContents_; });
    dropDrag(*dragContents_);
    dragContents_.reset();
    // Comes last, after the view has taken the contents.
    overlay_.dragReceiver().finishDrop();
}

void LayerShellReticleWindow::scheduleRepaint() {
    // A timer already running is left alone, so many changes share one repaint and a pending retry
    // for a busy buffer is not cut short.
    if (surface_ && !repaintTimer_.isActive()) {
        repaintTimer_.start(0);
    }
}

void LayerShellReticleWindow::repaint() {
    // The surface may have been destroyed after the timer was started.
    if (!surface_) {
        return;
    }
    ShmBuffer* buffer = freeBuffer();
    if (!buffer) {
        repaintTimer_.start(busyRetryMilliseconds);
        return;
    }
    updateContent();
    QImage& frame = buffer->image();
    // The buffer still holds an earlier frame, which would show through when the picture is
    // blended over it.
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setOpacity(std::clamp(alpha_, 0.0, 1.0));
    painter.drawImage(QRect(QPoint(0, 0), frame.size()), content_);
    painter.end();
    buffer->attachTo(surface_);
    wl_surface_commit(surface_);
    display_.flush();
}

void LayerShellReticleWindow::updateContent() {
    const QRect panel = panelArea();
    if (content_.isNull()) {
        content_ = QImage(panel.size() * scale_, QImage::Format_ARGB32_Premultiplied);
        // Lets the view paint in logical coordinates at any scale.
        content_.setDevicePixelRatio(scale_);
        outdated_ = panel;
    }
    if (outdated_.isEmpty()) {
        return;
    }
    QPainter painter(&content_);
    painter.setClipRegion(outdated_);
    // Source mode replaces pixels. Filling with transparent in the usual blending mode would leave
    // the old picture in place.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(panel, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paint(painter, outdated_);
    outdated_ = QRegion();
}

ShmBuffer* LayerShellReticleWindow::freeBuffer() {
    const QSize pixels = panelArea().size() * scale_;
    for (auto& buffer : buffers_) {
        // Buffers are made when first needed, the second only if the first cannot be used.
        if (!buffer) {
            buffer = std::make_unique<ShmBuffer>(display_.shm(), pixels);
        }
        if (buffer->isValid() && !buffer->isBusy()) {
            return buffer.get();
        }
    }
    return nullptr;
}

}  // namespace waypointer::linux_platform
