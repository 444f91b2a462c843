#pragma once

#include <functional>

#include "platform/EventMonitorService.hpp"
#include "trigger/EventListener.hpp"

namespace waypointer {

// A pair of monitors, one global and one local, for a set of event types: it sees the events
// whichever application is frontmost, this one included. Local events are never swallowed.
class EventMonitor : public EventListener {
public:
    using Handler = std::function<void(const OptionalEvent&)>;

    EventMonitor(EventMonitorService& service, EventMask mask, Handler handler);

    // Starting a running monitor replaces its pair, so stop() always removes every monitor
    // installed.
    void start() override;
    void stop() override;

    bool isRunning() const { return globalMonitor_.isActive(); }
    EventMask mask() const { return mask_; }

private:
    EventMonitorService& service_;
    EventMask mask_;
    Handler handler_;
    Subscription globalMonitor_;
    Subscription localMonitor_;
};

}  // namespace waypointer
