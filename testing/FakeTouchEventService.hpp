#pragma once

#include "foundation/ObserverList.hpp"
#include "platform/TouchEvents.hpp"

namespace waypointer::testing {

// Touchpads the test touches: each frame sent reaches every monitor at once.
class FakeTouchEventService : public TouchEventService {
public:
    Subscription addTouchMonitor(Handler handler) override {
        return monitors_.add(std::move(handler));
    }
    void reopenDevices() override { ++reopenings; }

    void send(const TouchFrame& frame) {
        monitors_.forEach([&](const Handler& handler) { handler(frame); });
    }
    std::size_t monitorCount() const { return monitors_.size(); }

    int reopenings = 0;

private:
    ObserverList<Handler> monitors_;
};

}  // namespace waypointer::testing
