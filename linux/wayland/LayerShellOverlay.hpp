#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/ObserverList.hpp"
#include "geometry/Geometry.hpp"
#include "wayland/OutputLayout.hpp"
#include "wayland/OverlaySurface.hpp"
#include "wayland/PointerCursor.hpp"
#include "wayland/WaylandDisplay.hpp"
#include "wayland/WaylandDragReceiver.hpp"

namespace waypointer::linux_platform {

// The overlays of a summoning, shared by the pointer locator, the input monitors and the panel
// window: Wayland tells a client where the pointer is, and what the modifiers do, only while
// the pointer and keyboard are over its own surfaces. While anyone holds it, one overlay per
// output covers the desktop; the pointer's place (in global coordinates) is known from its
// first enter after mapping, which comes at once, without any motion. A summoning holds it
// for input; a panel fading out after the summoning only keeps it on screen, and meanwhile the
// desktop has its pointer and keyboard back.
class LayerShellOverlay : private WaylandSeat::Listener, private WaylandDragReceiver::Listener {
public:
    struct PointerChange {
        enum class Kind { entered, moved, pressed, released };
        Kind kind;
        Point location;
        // The evdev code of a pressed or released button.
        std::uint32_t button = 0;
    };

    // A drag over the overlays; it carries the pointer as it goes.
    struct DragChange {
        enum class Kind { entered, moved, left, dropped };
        Kind kind;
        Point location;
    };

    // The display must outlive the overlay.
    explicit LayerShellOverlay(WaylandDisplay& display);
    ~LayerShellOverlay();
    LayerShellOverlay(const LayerShellOverlay&) = delete;
    LayerShellOverlay& operator=(const LayerShellOverlay&) = delete;

    // The overlays stay mapped while any subscription these returned lives. While one of the
    // first kind lives, they take the pointer and the keyboard; overlays kept only on screen
    // are mapped anew when input is wanted again, since compositors hand the keyboard to a
    // surface as it maps, not to one that asks again later.
    Subscription holdForInput();
    Subscription holdOnScreen();
    bool isMapped() const { return !surfaces_.empty(); }
    // None from mapping until the pointer first enters.
    std::optional<Point> pointerLocation() const { return pointer_; }
    OutputLayout layout() const { return OutputLayout(display_.outputs()); }
    // The overlay over the output; none while unmapped.
    OverlaySurface* surfaceOn(const WaylandOutput& output) const;

    // Called once the pointer's place is known after mapping, before the pointer observers
    // hear of that enter.
    Subscription addLocatedObserver(std::function<void()> observer);
    Subscription addPointerObserver(std::function<void(const PointerChange&)> observer);
    // ModifierFlag bits: the state when the keyboard enters, then each change.
    Subscription addModifierObserver(std::function<void(std::uint64_t, bool)> observer);
    Subscription addDragObserver(std::function<void(const DragChange&)> observer);
    // Answers the drag over the overlays and reads its contents.
    WaylandDragReceiver& dragReceiver() { return dragReceiver_; }
    // Called after the overlays were mapped and before they are unmapped: surfaces placed on
    // them must go first.
    Subscription addMappingObserver(std::function<void(bool mapped)> observer);
    // Called as the last hold for input goes: what the overlays saw of the pointer and the
    // keyboard no longer stands.
    Subscription addInputEndObserver(std::function<void()> observer);

private:
    void releaseInput();
    void releaseScreen();
    void map();
    void unmap();
    void remap();

    void pointerEntered(wl_surface* surface, std::uint32_t serial,
                        const QPointF& position) override;
    void pointerLeft(wl_surface* surface) override;
    void pointerMoved(const QPointF& position) override;
    void buttonChanged(std::uint32_t button, bool pressed) override;
    void modifiersChanged(std::uint64_t flags, bool entering) override;
    void pointerChanged(PointerChange::Kind kind, std::uint32_t button = 0);
    // The pointer is at the position of the overlay's surface; false when it is none of ours.
    bool pointerAt(wl_surface* surface, const QPointF& position);
    bool pointerAt(const QPointF& position);

    void dragEntered(wl_surface* surface, const QPointF& position) override;
    void dragMoved(const QPointF& position) override;
    void dragLeft() override;
    void dropped() override;
    void dragChanged(DragChange::Kind kind);

    WaylandDisplay& display_;
    std::vector<std::unique_ptr<OverlaySurface>> surfaces_;
    int inputHolds_ = 0;
    int screenHolds_ = 0;
    // Lets a hold outlive the overlay.
    std::shared_ptr<LayerShellOverlay*> self_;
    const OverlaySurface* entered_ = nullptr;
    std::optional<Point> pointer_;
    // Made at the first enter, once the globals it needs are surely bound.
    std::unique_ptr<PointerCursor> cursor_;
    ObserverList<std::function<void()>> locatedObservers_;
    ObserverList<std::function<void(const PointerChange&)>> pointerObservers_;
    ObserverList<std::function<void(std::uint64_t, bool)>> modifierObservers_;
    ObserverList<std::function<void(bool)>> mappingObservers_;
    ObserverList<std::function<void()>> inputEndObservers_;
    ObserverList<std::function<void(const DragChange&)>> dragObservers_;
    WaylandDragReceiver dragReceiver_;
    Subscription outputsObserver_;
};

}  // namespace waypointer::linux_platform
