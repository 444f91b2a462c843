#pragma once

#include <functional>

namespace waypointer {

// Runs slow work, such as copying files between file systems, away from the main thread, one
// piece at a time in the order given. `done` then runs on the main queue. The work must touch
// nothing but what it was handed and thread-safe services.
class BackgroundQueue {
public:
    virtual ~BackgroundQueue() = default;

    virtual void run(std::function<void()> work, std::function<void()> done) = 0;
};

}  // namespace waypointer
