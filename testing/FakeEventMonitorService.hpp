#pragma once

#include "foundation/ObserverList.hpp"
#include "platform/EventMonitorService.hpp"

namespace waypointer::testing {

// Monitors that a test feeds by hand: send() reaches every installed monitor whose mask holds
// the event's type, globals first.
class FakeEventMonitorService : public EventMonitorService {
public:
    Subscription addGlobalMonitor(EventMask mask, GlobalHandler handler) override;
    Subscription addLocalMonitor(EventMask mask, LocalHandler handler) override;

    void send(const Event& event);
    std::size_t installedCount() const { return globals_.size() + locals_.size(); }
    bool hasMonitorFor(EventType type) const;

private:
    template <typename Handler>
    struct Monitor {
        EventMask mask;
        Handler handler;
    };
    ObserverList<Monitor<GlobalHandler>> globals_;
    ObserverList<Monitor<LocalHandler>> locals_;
};

}  // namespace waypointer::testing
