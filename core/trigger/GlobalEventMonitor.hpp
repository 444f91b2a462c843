#pragma once

#include <optional>

#include "platform/EventMonitorService.hpp"

namespace waypointer {

// A single global monitor: events meant for other applications. Removed when destroyed.
class GlobalEventMonitor {
public:
    GlobalEventMonitor(EventMonitorService& service, EventMask mask,
                       EventMonitorService::GlobalHandler handler);
    ~GlobalEventMonitor();
    GlobalEventMonitor(const GlobalEventMonitor&) = delete;
    GlobalEventMonitor& operator=(const GlobalEventMonitor&) = delete;

    void start();
    void stop();

private:
    EventMonitorService& service_;
    std::optional<EventMonitorService::Token> monitor_;
    const EventMask mask_;
    const EventMonitorService::GlobalHandler handler_;
};

}  // namespace waypointer
