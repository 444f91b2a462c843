#pragma once

namespace waypointer {

// The running program as the desktop sees it.
class Application {
public:
    virtual ~Application() = default;

    // Ends the program once the current event has been handled.
    virtual void terminate() = 0;
};

}  // namespace waypointer
