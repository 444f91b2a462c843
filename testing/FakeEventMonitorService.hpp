#pragma once

#include <map>

#include "platform/EventMonitorService.hpp"

namespace waypointer::testing {

// Monitors that a test feeds by hand: send() reaches every installed monitor whose mask holds
// the event's type, globals first.
class FakeEventMonitorService : public EventMonitorService {
public:
    Token addGlobalMonitor(EventMask mask, GlobalHandler handler) override;
    Token addLocalMonitor(EventMask mask, LocalHandler handler) override;
    void removeMonitor(Token token) override;

    void send(const Event& event);
    std::size_t installedCount() const { return globals_.size() + locals_.size(); }
    bool hasMonitorFor(EventType type) const;

private:
    template <typename Handler>
    struct Monitor {
        EventMask mask;
        Handler handler;
    };
    std::map<Token, Monitor<GlobalHandler>> globals_;
    std::map<Token, Monitor<LocalHandler>> locals_;
    Token nextToken_ = 1;
};

}  // namespace waypointer::testing
