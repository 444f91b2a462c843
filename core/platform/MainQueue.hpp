#pragma once

#include <functional>

#include "foundation/ScheduledWork.hpp"

namespace waypointer {

// The one queue every part of the program runs on. Delayed work runs while the returned handle
// lives (see ScheduledWork); any delay is taken (a negative or undefined one means at once, as
// read from odd stored settings); now() is the queue's clock in seconds.
class MainQueue {
public:
    virtual ~MainQueue() = default;

    // Runs the work on a later turn of the queue. It cannot be cancelled: it must capture only
    // what lives as long as the queue runs.
    virtual void async(std::function<void()> work) = 0;
    virtual ScheduledWork asyncAfter(double seconds, std::function<void()> work) = 0;
    virtual double now() const = 0;
};

}  // namespace waypointer
