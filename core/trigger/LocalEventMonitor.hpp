#pragma once

#include "trigger/SingleScopeEventMonitor.hpp"

namespace waypointer {

// A single local monitor: events meant for this program's own windows; its handler may
// swallow an event by returning none.
using LocalEventMonitor = SingleScopeEventMonitor<EventMonitorService::LocalHandler,
                                                  &EventMonitorService::addLocalMonitor>;

}  // namespace waypointer
