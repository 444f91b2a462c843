#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/Event.hpp"

namespace waypointer::linux_platform {

// Whether an event belongs to one of this program's windows (local) or to another app's.
enum class MonitorScope { global, local };

// The installed input monitors and their delivery. Handlers may add or remove monitors while
// an event is being delivered: a monitor removed then is not called again, and one added then
// first sees the next event.
class EventMonitorRegistry {
public:
    using Token = std::uint64_t;
    using Handler = std::function<void(const OptionalEvent&)>;

    Token add(MonitorScope scope, EventMask mask, Handler handler);
    void remove(Token token);

    bool wants(EventType type) const;
    void deliver(const Event& event, MonitorScope scope);

private:
    struct Monitor {
        MonitorScope scope;
        EventMask mask;
        std::shared_ptr<Handler> handler;
    };

    std::map<Token, Monitor> monitors_;
    Token nextToken_ = 1;
};

}  // namespace waypointer::linux_platform
