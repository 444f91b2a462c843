#pragma once

#include <optional>

#include "platform/EventMonitorService.hpp"

namespace waypointer {

// One monitor of a single scope (global or local), removed when destroyed.
template <typename Handler,
          EventMonitorService::Token (EventMonitorService::*install)(EventMask, Handler)>
class SingleScopeEventMonitor {
public:
    SingleScopeEventMonitor(EventMonitorService& service, EventMask mask, Handler handler)
        : service_(service), mask_(mask), handler_(std::move(handler)) {}
    ~SingleScopeEventMonitor() { stop(); }
    SingleScopeEventMonitor(const SingleScopeEventMonitor&) = delete;
    SingleScopeEventMonitor& operator=(const SingleScopeEventMonitor&) = delete;

    void start() {
        stop();
        monitor_ = (service_.*install)(mask_, handler_);
    }

    void stop() {
        if (monitor_) {
            service_.removeMonitor(*monitor_);
            monitor_.reset();
        }
    }

private:
    EventMonitorService& service_;
    std::optional<EventMonitorService::Token> monitor_;
    const EventMask mask_;
    const Handler handler_;
};

}  // namespace waypointer
