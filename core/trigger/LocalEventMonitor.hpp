#pragma once

#include <optional>

#include "platform/EventMonitorService.hpp"

namespace waypointer {

// A single local monitor: events meant for this program's own windows; its handler may
// swallow an event by returning none. Removed when destroyed.
class LocalEventMonitor {
public:
    LocalEventMonitor(EventMonitorService& service, EventMask mask,
                      EventMonitorService::LocalHandler handler);
    ~LocalEventMonitor();
    LocalEventMonitor(const LocalEventMonitor&) = delete;
    LocalEventMonitor& operator=(const LocalEventMonitor&) = delete;

    void start();
    void stop();

private:
    EventMonitorService& service_;
    std::optional<EventMonitorService::Token> monitor_;
    const EventMask mask_;
    const EventMonitorService::LocalHandler handler_;
};

}  // namespace waypointer
