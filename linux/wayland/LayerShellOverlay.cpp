/*
 * Keeps one layer surface on each ready output while somebody holds the overlay, and passes the
 * seat's and the drag receiver's events on to observers in global coordinates. Two counts, of
 * holds for input and holds on screen, decide when the surfaces are mapped, made to let input
 * through, or unmapped. An enter names the surface under the pointer; later motion and drag steps
 * name none and rely on the one remembered from that enter. Unmapping forgets both that surface
 * and the pointer's place, so the next enter locates the pointer afresh.
 */
#include "wayland/LayerShellOverlay.hpp"

#include <QTimer>
#include <utility>

namespace waypointer::linux_platform {

namespace {

// A hold that ends with `release` on the overlay, or with nothing once the overlay is gone.
Subscription releasing(const std::shared_ptr<LayerShellOverlay*>& self,
                       void (LayerShellOverlay::*release)()) {
    // The shared cell with the overlay's address belongs to the overlay, so a hold ending after
    // the overlay's destruction finds lock() empty and calls nothing.
    return Subscription([overlay = std::weak_ptr<LayerShellOverlay*>(self), release] {
        if (const auto alive = overlay.lock()) {
            ((*alive)->*release)();
        }
    });
}

}  // namespace

LayerShellOverlay::LayerShellOverlay(WaylandDisplay& display)
    : display_(display), self_(std::make_shared<LayerShellOverlay*>(this)), dragReceiver_(display) {
    if (WaylandSeat* seat = display_.seat()) {
        seat->setListener(this);
    }
    dragReceiver_.setListener(this);
    // Overlays cover the outputs there were when they mapped: a change while they show maps
    // them anew over the outputs there are now.
    outputsObserver_ = display_.addOutputsObserver([this] {
        // While unmapped there is nothing to redo: the next map() reads the outputs as they are
        // then.
        if (isMapped()) {
            remap();
        }
    });
}

LayerShellOverlay::~LayerShellOverlay() {
    // Runs while the members are still whole, since the mapping observers are called from here and
    // may still ask for the overlay's surfaces.
    unmap();
    if (WaylandSeat* seat = display_.seat()) {
        seat->setListener(nullptr);
    }
}

Subscription LayerShellOverlay::holdForInput() {
    // Only the step from 0 to 1 remaps, even when a screen hold already shows the overlays. The
    // count is raised first, because map() reads it to decide whether the new surfaces take input.
    if (inputHolds_++ == 0) {
        remap();
    }
    return releasing(self_, &LayerShellOverlay::releaseInput);
}

Subscription LayerShellOverlay::holdOnScreen() {
    if (screenHolds_++ == 0 && !isMapped()) {
        map();
    }
    return releasing(self_, &LayerShellOverlay::releaseScreen);
}

void LayerShellOverlay::releaseInput() {
    // With two holds, the first release goes from 2 to 1 and changes nothing; the second reaches 0
    // and ends input.
    if (--inputHolds_ > 0) {
        return;
    }
    // Observers run before screenHolds_ is read, so a screen hold that one of them takes or drops
    // still counts in the choice below.
    inputEndObservers_.forEach([](const auto& observer) { observer(); });
    if (screenHolds_ == 0) {
        unmap();
        return;
    }
    // A screen hold remains, so the surfaces stay up but let the pointer and keyboard through.
    for (const auto& surface : surfaces_) {
        surface->setTakesInput(false);
    }
    entered_ = nullptr;
    pointer_.reset();
    display_.flush();
}

void LayerShellOverlay::releaseScreen() {
    // Whichever kind of hold ends last unmaps, so the two kinds may be released in either order.
    if (--screenHolds_ == 0 && inputHolds_ == 0) {
        unmap();
    }
}

OverlaySurface* LayerShellOverlay::surfaceOn(const WaylandOutput& output) const {
    for (const auto& surface : surfaces_) {
        if (&surface->output() == &output) {
            return surface.get();
        }
    }
    return nullptr;
}

Subscription LayerShellOverlay::addLocatedObserver(std::function<void()> observer) {
    return locatedObservers_.add(std::move(observer));
}

Subscription LayerShellOverlay::addPointerObserver(
    std::function<void(const PointerChange&)> observer) {
    return pointerObservers_.add(std::move(observer));
}

Subscription LayerShellOverlay::addModifierObserver(
    std::function<void(std::uint64_t, bool)> observer) {
    return modifierObservers_.add(std::move(observer));
}

Subscription LayerShellOverlay::addDragObserver(std::function<void(const DragChange&)> observer) {
    return dragObservers_.add(std::move(observer));
}

Subscription LayerShellOverlay::addMappingObserver(std::function<void(bool)> observer) {
    return mappingObservers_.add(std::move(observer));
}

Subscription LayerShellOverlay::addInputEndObserver(std::function<void()> observer) {
    return inputEndObservers_.add(std::move(observer));
}

void LayerShellOverlay::map() {
    // The hold has been counted already, but no surface is made and the observers are not told.
    if (!display_.isConnected() || !display_.missingGlobals().empty()) {
        return;
    }
    for (const auto& output : display_.outputs()) {
        if (output->isReady()) {
            // The surface cannot go inside its own callback: the overlays map anew afterwards.
            surfaces_.push_back(
                std::make_unique<OverlaySurface>(display_, *output, inputHolds_ > 0, [this] {
                    QTimer::singleShot(0, [overlay = std::weak_ptr<LayerShellOverlay*>(self_)] {
                        // The timer fires after the callback has returned. By then the overlay may
                        // be gone, or the last hold may have unmapped it.
                        if (const auto self = overlay.lock(); self && (*self)->isMapped()) {
                            (*self)->remap();
                        }
                    });
                }));
        }
    }
    display_.flush();
    mappingObservers_.forEach([](const auto& observer) { observer(true); });
}

void LayerShellOverlay::unmap() {
    if (surfaces_.empty()) {
        return;
    }
    // Observers hear of it while the surfaces still exist, because they may keep pointers to them
    // or subsurfaces on them.
    mappingObservers_.forEach([](const auto& observer) { observer(false); });
    surfaces_.clear();
    // This pointed into surfaces_, which is now empty.
    entered_ = nullptr;
    pointer_.reset();
    display_.flush();
}

void LayerShellOverlay::remap() {
    unmap();
    if (inputHolds_ > 0 || screenHolds_ > 0) {
        map();
    }
}

void LayerShellOverlay::pointerEntered(wl_surface* surface, std::uint32_t serial,
                                       const QPointF& position) {
    if (!pointerAt(surface, position)) {
        return;
    }
    if (!cursor_) {
        cursor_ = std::make_unique<PointerCursor>(display_.compositor(), display_.shm());
    }
    // Wayland leaves the cursor undefined after an enter until the client sets one, and the
    // request needs that enter's serial.
    cursor_->showOn(display_.seat()->pointer(), serial);
    pointerChanged(PointerChange::Kind::entered);
}

// During a drag the pointer enters as the drag: its first place locates the pointer as well.
bool LayerShellOverlay::pointerAt(wl_surface* surface, const QPointF& position) {
    // Cleared first, so an enter on a surface that is not ours does not leave the previous overlay
    // remembered.
    entered_ = nullptr;
    for (const auto& overlay : surfaces_) {
        if (overlay->surface() == surface) {
            entered_ = overlay.get();
        }
    }
    if (!entered_) {
        return false;
    }
    // Read before pointer_ is set. A leave keeps pointer_, so crossing to another output does not
    // count as locating the pointer again.
    const bool located = !pointer_;
    pointer_ = layout().toGlobal(entered_->output(), position);
    if (located) {
        locatedObservers_.forEach([](const auto& observer) { observer(); });
    }
    return true;
}

bool LayerShellOverlay::pointerAt(const QPointF& position) {
    if (!entered_) {
        return false;
    }
    pointer_ = layout().toGlobal(entered_->output(), position);
    return true;
}

void LayerShellOverlay::pointerLeft(wl_surface* surface) {
    // A leave that names another surface than the remembered one changes nothing.
    if (entered_ && entered_->surface() == surface) {
        entered_ = nullptr;
    }
}

void LayerShellOverlay::pointerMoved(const QPointF& position) {
    if (pointerAt(position)) {
        pointerChanged(PointerChange::Kind::moved);
    }
}

void LayerShellOverlay::buttonChanged(std::uint32_t button, bool pressed) {
    if (entered_) {
        pointerChanged(pressed ? PointerChange::Kind::pressed : PointerChange::Kind::released,
                       button);
    }
}

void LayerShellOverlay::modifiersChanged(std::uint64_t flags, bool entering) {
    if (isMapped()) {
        modifierObservers_.forEach(
            [flags, entering](const auto& observer) { observer(flags, entering); });
    }
}

void LayerShellOverlay::pointerChanged(PointerChange::Kind kind, std::uint32_t button) {
    // Needs pointer_ to be set: callers come here after pointerAt() succeeded or with entered_
    // set. A button event has no position of its own and is reported at the last known place.
    const PointerChange change{kind, *pointer_, button};
    pointerObservers_.forEach([&change](const auto& observer) { observer(change); });
}

void LayerShellOverlay::dragEntered(wl_surface* surface, const QPointF& position) {
    if (pointerAt(surface, position)) {
        // Pointer observers hear of the place before drag observers act on it; dragMoved() keeps
        // the same order.
        pointerChanged(PointerChange::Kind::entered);
        dragChanged(DragChange::Kind::entered);
    }
}

void LayerShellOverlay::dragMoved(const QPointF& position) {
    if (pointerAt(position)) {
        pointerChanged(PointerChange::Kind::moved);
        dragChanged(DragChange::Kind::moved);
    }
}

void LayerShellOverlay::dragLeft() {
    // Leaving and dropping carry no position, so they are reported at the last one. After an unmap
    // there is none, and they are ignored.
    if (pointer_) {
        dragChanged(DragChange::Kind::left);
    }
}

void LayerShellOverlay::dropped() {
    if (pointer_) {
        dragChanged(DragChange::Kind::dropped);
    }
}

void LayerShellOverlay::dragChanged(DragChange::Kind kind) {
    const DragChange change{kind, *pointer_};
    dragObservers_.forEach([&change](const auto& observer) { observer(change); });
}

}  // namespace waypointer::linux_platform
