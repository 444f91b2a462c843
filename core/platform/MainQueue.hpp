#pragma once

#include <functional>

#include "foundation/WorkItem.hpp"

namespace waypointer {

// The one queue every part of the program runs on. Delayed work is cancellable through the
// returned work item; any delay is taken (a negative or undefined one means at once, as read
// from odd stored settings); now() is the queue's clock in seconds.
class MainQueue {
public:
    virtual ~MainQueue() = default;

    virtual void async(std::function<void()> work) = 0;
    virtual WorkItemPtr asyncAfter(double seconds, std::function<void()> work) = 0;
    virtual double now() const = 0;
};

}  // namespace waypointer
