/*
 * Installs a monitor through a member function chosen at compile time, so that both scopes share
 * the same starting and stopping.
 */
#pragma once

#include "platform/EventMonitorService.hpp"

namespace waypointer {

// One monitor of a single scope (global or local), removed when destroyed.
template <typename Handler, Subscription (EventMonitorService::*install)(EventMask, Handler)>
class SingleScopeEventMonitor {
public:
    SingleScopeEventMonitor(EventMonitorService& service, EventMask mask, Handler handler)
        : service_(service), mask_(mask), handler_(std::move(handler)) {}
    SingleScopeEventMonitor(const SingleScopeEventMonitor&) = delete;
    SingleScopeEventMonitor& operator=(const SingleScopeEventMonitor&) = delete;

    void start() {
        // Cancelling first keeps at most one monitor installed.
        stop();
        // The handler is passed by value, so handler_ remains for the next start().
        monitor_ = (service_.*install)(mask_, handler_);
    }

    void stop() { monitor_.cancel(); }

private:
    EventMonitorService& service_;
    const EventMask mask_;
    const Handler handler_;
    Subscription monitor_;
};

}  // namespace waypointer
