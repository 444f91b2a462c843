/*
 * Installs a handler for local events and keeps what the service needs to remove it again.
 */
#include "trigger/LocalEventMonitor.hpp"

namespace waypointer {

LocalEventMonitor::LocalEventMonitor(EventMonitorService& service, EventMask mask,
                                     EventMonitorService::LocalHandler handler)
    : service_(service), mask_(mask), handler_(std::move(handler)) {}

LocalEventMonitor::~LocalEventMonitor() { stop(); }

void LocalEventMonitor::start() {
    stop();
    monitor_ = service_.addLocalMonitor(mask_, handler_);
}

void LocalEventMonitor::stop() {
    if (monitor_) {
        service_.removeMonitor(*monitor_);
        // Cleared so that a second stop, such as the destructor's after an explicit one, removes
        // nothing.
        monitor_.reset();
    }
}

}  // namespace waypointer
