#pragma once

#include "foundation/Subscription.hpp"
#include "platform/TouchEvents.hpp"
#include "trigger/EventListener.hpp"

namespace waypointer {

// Listens to the touchpads' touch frames, without taking them from anyone, and hands each to
// its handler on the main thread.
class EventTapListener : public EventListener {
public:
    EventTapListener(TouchEventService& service, TouchEventService::Handler handler)
        : service_(service), handler_(std::move(handler)) {}

    // Starting a running listener changes nothing.
    void start() override;
    void stop() override { tap_.cancel(); }
    bool isRunning() const { return tap_.isActive(); }

private:
    TouchEventService& service_;
    TouchEventService::Handler handler_;
    Subscription tap_;
};

}  // namespace waypointer
