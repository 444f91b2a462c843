#pragma once

#include <functional>
#include <string>

#include "foundation/Subscription.hpp"

namespace waypointer {

// Messages between this user's programs: a name and an object, nothing else. Observers are
// told on the main queue, and only of messages from a sender this program trusts for them.
class DistributedNotifications {
public:
    virtual ~DistributedNotifications() = default;

    virtual void post(const std::string& name, const std::string& object) = 0;
    virtual Subscription addObserver(const std::string& name, const std::string& object,
                                     std::function<void()> handler) = 0;
};

}  // namespace waypointer
