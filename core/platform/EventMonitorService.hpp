#pragma once

#include <functional>

#include "foundation/Subscription.hpp"
#include "platform/Event.hpp"

namespace waypointer {

// System-wide, listen-only input monitors. A global monitor sees events meant for other
// applications, a local monitor those meant for this program's own windows; an event reaches
// only one of the two kinds. Each monitor is installed while its subscription lives.
class EventMonitorService {
public:
    using GlobalHandler = std::function<void(const OptionalEvent&)>;
    // Returns the event to deliver on; an absent result swallows it.
    using LocalHandler = std::function<OptionalEvent(const OptionalEvent&)>;

    virtual ~EventMonitorService() = default;

    virtual Subscription addGlobalMonitor(EventMask mask, GlobalHandler handler) = 0;
    virtual Subscription addLocalMonitor(EventMask mask, LocalHandler handler) = 0;
};

}  // namespace waypointer
