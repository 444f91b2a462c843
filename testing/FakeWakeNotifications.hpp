/*
 * Keeps wake handlers in an observer list and runs them when the test calls wake, with no system
 * event involved. The count lets a test check that observers come and go with their subscriptions.
 */
#pragma once

#include <functional>

#include "foundation/ObserverList.hpp"
#include "platform/WakeNotifications.hpp"

namespace waypointer::testing {

// Wakes on demand.
class FakeWakeNotifications : public WakeNotifications {
public:
    Subscription observeWake(std::function<void()> handler) override {
        return observers_.add(std::move(handler));
    }

    void wake() {
        observers_.forEach([](const std::function<void()>& handler) { handler(); });
    }
    std::size_t observerCount() const { return observers_.size(); }

private:
    ObserverList<std::function<void()>> observers_;
};

}  // namespace waypointer::testing
