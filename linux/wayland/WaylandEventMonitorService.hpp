#pragma once

#include "platform/EventMonitorService.hpp"
#include "wayland/LayerShellOverlay.hpp"
#include "x11/EventMonitorRegistry.hpp"
#include "x11/RawPointerTranslator.hpp"

namespace waypointer::linux_platform {

// Input monitors on a Wayland compositor, which shows a client input only over its own
// surfaces: while the overlays are mapped (a summoning), their pointer motion and buttons and
// their keyboard's modifier state become events for the global monitors, as they stand for
// what the user does anywhere on the desktop. Between summonings nothing arrives, so the
// trigger comes from the compositor's bindings, which hand their events to `deliverGlobal`.
// Keys are not reported: sway keeps the keys that matched a binding to itself.
class WaylandEventMonitorService : public EventMonitorService {
public:
    // The overlay must outlive the service.
    explicit WaylandEventMonitorService(LayerShellOverlay& overlay);

    Subscription addGlobalMonitor(EventMask mask, GlobalHandler handler) override;
    // The panel takes no input of its own on Wayland: local monitors never hear anything.
    Subscription addLocalMonitor(EventMask mask, LocalHandler handler) override;

    // An event the compositor reported on its own (a bound modifier combination pressed or
    // released), delivered to the global monitors. A flagsChanged event's flags become the
    // modifiers that later pointer events carry.
    void deliverGlobal(const Event& event);

private:
    void pointerChanged(const LayerShellOverlay::PointerChange& change);
    void modifiersChanged(std::uint64_t flags);

    LayerShellOverlay& overlay_;
    EventMonitorRegistry monitors_;
    RawPointerTranslator buttons_;
    std::uint64_t modifierFlags_ = 0;
    Subscription pointerObserver_;
    Subscription modifierObserver_;
    Subscription inputEndObserver_;
};

}  // namespace waypointer::linux_platform
