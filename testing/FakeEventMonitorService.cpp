#include "FakeEventMonitorService.hpp"

namespace waypointer::testing {

Subscription FakeEventMonitorService::addGlobalMonitor(EventMask mask, GlobalHandler handler) {
    return globals_.add({mask, std::move(handler)});
}

Subscription FakeEventMonitorService::addLocalMonitor(EventMask mask, LocalHandler handler) {
    return locals_.add({mask, std::move(handler)});
}

// Like the real service, each event reaches one kind of monitor: here the global ones.
void FakeEventMonitorService::send(const Event& event) {
    globals_.forEach([&event](const Monitor<GlobalHandler>& monitor) {
        if (monitor.mask & eventMaskFor(event.type)) {
            monitor.handler(event);
        }
    });
}

bool FakeEventMonitorService::hasMonitorFor(EventType type) const {
    return globals_.anyOf([type](const Monitor<GlobalHandler>& monitor) {
        return (monitor.mask & eventMaskFor(type)) != 0;
    });
}

}  // namespace waypointer::testing
