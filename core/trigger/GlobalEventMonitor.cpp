/*
 * Installs a handler for global events and keeps what the service needs to remove it again.
 */
#include "trigger/GlobalEventMonitor.hpp"

namespace waypointer {

GlobalEventMonitor::GlobalEventMonitor(EventMonitorService& service, EventMask mask,
                                       EventMonitorService::GlobalHandler handler)
    : service_(service), mask_(mask), handler_(std::move(handler)) {}

GlobalEventMonitor::~GlobalEventMonitor() { stop(); }

void GlobalEventMonitor::start() {
    stop();
    monitor_ = service_.addGlobalMonitor(mask_, handler_);
}

void GlobalEventMonitor::stop() {
    if (monitor_) {
        service_.removeMonitor(*monitor_);
        // Cleared so that a second stop, such as the destructor's after an explicit one, removes
        // nothing.
        monitor_.reset();
    }
}

}  // namespace waypointer
