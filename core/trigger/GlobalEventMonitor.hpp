#pragma once

#include "trigger/SingleScopeEventMonitor.hpp"

namespace waypointer {

// A single global monitor: events meant for other applications.
using GlobalEventMonitor = SingleScopeEventMonitor<EventMonitorService::GlobalHandler,
                                                   &EventMonitorService::addGlobalMonitor>;

}  // namespace waypointer
