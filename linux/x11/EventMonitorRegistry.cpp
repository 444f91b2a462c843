/*
 * Keeps input monitors in an observer list and passes each event to those whose scope and mask
 * both fit.
 */
#include "x11/EventMonitorRegistry.hpp"

namespace waypointer::linux_platform {

Subscription EventMonitorRegistry::add(MonitorScope scope, EventMask mask, Handler handler) {
    return monitors_.add(Monitor{scope, mask, std::move(handler)});
}

bool EventMonitorRegistry::wants(EventType type) const {
    // Scope is not considered, so a monitor of either scope is enough for the type to be wanted.
    return monitors_.anyOf(
        [type](const Monitor& monitor) { return (monitor.mask & eventMaskFor(type)) != 0; });
}

void EventMonitorRegistry::deliver(const Event& event, MonitorScope scope) {
    const OptionalEvent delivered = event;
    monitors_.forEach([&](const Monitor& monitor) {
        if (monitor.scope == scope && (monitor.mask & eventMaskFor(event.type)) != 0 &&
            monitor.handler) {
            monitor.handler(delivered);
        }
    });
}

}  // namespace waypointer::linux_platform
