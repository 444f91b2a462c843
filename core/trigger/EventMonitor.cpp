/*
 * Installs one handler as both a global and a local monitor and cancels the two together.
 */
#include "trigger/EventMonitor.hpp"

namespace waypointer {

EventMonitor::EventMonitor(EventMonitorService& service, EventMask mask, Handler handler)
    : service_(service), mask_(mask), handler_(std::move(handler)) {}

void EventMonitor::start() {
    stop();
    // Both lambdas capture this, so the object must stay at its address while they are installed.
    globalMonitor_ =
        service_.addGlobalMonitor(mask_, [this](const OptionalEvent& event) { handler_(event); });
    localMonitor_ = service_.addLocalMonitor(mask_, [this](const OptionalEvent& event) {
        handler_(event);
        return event;
    });
}

void EventMonitor::stop() {
    globalMonitor_.cancel();
    localMonitor_.cancel();
}

}  // namespace waypointer
