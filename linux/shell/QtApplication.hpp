#pragma once

#include "platform/Application.hpp"

namespace waypointer::linux_platform {

// Ends Qt's event loop, so the program exits the way it does on SIGTERM.
class QtApplication : public Application {
public:
    void terminate() override;
};

}  // namespace waypointer::linux_platform
