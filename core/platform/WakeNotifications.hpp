#pragma once

#include <functional>

#include "foundation/Subscription.hpp"

namespace waypointer {

// The system waking from sleep, told on the main queue once per wake.
class WakeNotifications {
public:
    virtual ~WakeNotifications() = default;

    virtual Subscription observeWake(std::function<void()> handler) = 0;
};

}  // namespace waypointer
