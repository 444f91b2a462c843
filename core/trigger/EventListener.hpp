#pragma once

namespace waypointer {

// The start/stop interface of every input event source.
class EventListener {
public:
    virtual ~EventListener() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

}  // namespace waypointer
