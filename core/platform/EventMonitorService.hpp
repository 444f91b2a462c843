#pragma once

#include <cstdint>
#include <functional>

#include "platform/Event.hpp"

namespace waypointer {

// System-wide, listen-only input monitors. A global monitor sees events meant for other
// applications, a local monitor those meant for this program's own windows; an event reaches
// only one of the two kinds.
class EventMonitorService {
public:
    using Token = std::uint64_t;
    using GlobalHandler = std::function<void(const OptionalEvent&)>;
    // Returns the event to deliver on; an absent result swallows it.
    using LocalHandler = std::function<OptionalEvent(const OptionalEvent&)>;

    virtual ~EventMonitorService() = default;

    virtual Token addGlobalMonitor(EventMask mask, GlobalHandler handler) = 0;
    virtual Token addLocalMonitor(EventMask mask, LocalHandler handler) = 0;
    virtual void removeMonitor(Token token) = 0;
};

}  // namespace waypointer
