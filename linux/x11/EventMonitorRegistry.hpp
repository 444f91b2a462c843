#pragma once

#include <functional>

#include "foundation/ObserverList.hpp"
#include "platform/Event.hpp"

namespace waypointer::linux_platform {

// Whether an event belongs to one of this program's windows (local) or to another app's.
enum class MonitorScope { global, local };

// The installed input monitors and their delivery. Handlers may add or remove monitors while
// an event is being delivered: a monitor removed then is not called again, and one added then
// first sees the next event.
class EventMonitorRegistry {
public:
    using Handler = std::function<void(const OptionalEvent&)>;

    Subscription add(MonitorScope scope, EventMask mask, Handler handler);

    bool wants(EventType type) const;
    void deliver(const Event& event, MonitorScope scope);

private:
    struct Monitor {
        MonitorScope scope;
        EventMask mask;
        Handler handler;
    };

    ObserverList<Monitor> monitors_;
};

}  // namespace waypointer::linux_platform
