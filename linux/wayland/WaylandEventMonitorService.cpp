#include "wayland/WaylandEventMonitorService.hpp"

#include <linux/input-event-codes.h>

#include <optional>
#include <utility>

namespace waypointer::linux_platform {

namespace {

// The X numbering the translator speaks: 1 left, 2 middle, 3 right, 8 and up the side and
// extra buttons in evdev's order.
std::optional<std::uint32_t> xButtonFor(std::uint32_t evdevButton) {
    switch (evdevButton) {
        case BTN_LEFT:
            return 1;
        case BTN_MIDDLE:
            return 2;
        case BTN_RIGHT:
            return 3;
        default:
            if (evdevButton >= BTN_SIDE && evdevButton <= BTN_TASK) {
                return 8 + (evdevButton - BTN_SIDE);
            }
            return std::nullopt;
    }
}

}  // namespace

WaylandEventMonitorService::WaylandEventMonitorService(LayerShellOverlay& overlay)
    : overlay_(overlay) {
    pointerObserver_ = overlay_.addPointerObserver(
        [this](const LayerShellOverlay::PointerChange& change) { pointerChanged(change); });
    // The keys held as the overlay takes the keyboard are where the summoning starts from, not
    // a change: the keys of a shortcut that summoned it would otherwise end it at once.
    modifierObserver_ = overlay_.addModifierObserver([this](std::uint64_t flags, bool entering) {
        if (entering) {
            modifierFlags_ = flags;
        } else {
            modifiersChanged(flags);
        }
    });
    // Nothing is seen between summonings, so nothing seen before may stand for the next one:
    // buttons and modifiers released meanwhile would otherwise stay held.
    inputEndObserver_ = overlay_.addInputEndObserver([this] {
        buttons_ = RawPointerTranslator();
        modifierFlags_ = 0;
    });
}

Subscription WaylandEventMonitorService::addGlobalMonitor(EventMask mask, GlobalHandler handler) {
    return monitors_.add(MonitorScope::global, mask, std::move(handler));
}

Subscription WaylandEventMonitorService::addLocalMonitor(EventMask, LocalHandler) {
    return {};
}

void WaylandEventMonitorService::deliverGlobal(const Event& event) {
    if (event.type == EventType::flagsChanged) {
        modifiersChanged(event.modifierFlags);
        return;
    }
    monitors_.deliver(event, MonitorScope::global);
}

void WaylandEventMonitorService::pointerChanged(const LayerShellOverlay::PointerChange& change) {
    using Kind = LayerShellOverlay::PointerChange::Kind;
    OptionalEvent event;
    if (change.kind == Kind::entered || change.kind == Kind::moved) {
        event = buttons_.motion();
    } else if (const auto xButton = xButtonFor(change.button)) {
        event = change.kind == Kind::pressed ? buttons_.press(*xButton, 0)
                                             : buttons_.release(*xButton, 0);
    }
    if (event) {
        event->modifierFlags = modifierFlags_;
        monitors_.deliver(*event, MonitorScope::global);
    }
}

// The compositor's bindings and the overlay's keyboard may both report one change.
void WaylandEventMonitorService::modifiersChanged(std::uint64_t flags) {
    if (flags == modifierFlags_) {
        return;
    }
    modifierFlags_ = flags;
    monitors_.deliver(Event{EventType::flagsChanged, flags, 0}, MonitorScope::global);
}

}  // namespace waypointer::linux_platform
