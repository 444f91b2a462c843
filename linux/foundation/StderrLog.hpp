#pragma once

#include "platform/Log.hpp"

namespace waypointer::linux_platform {

// The system log on Linux: one line per message on standard error.
class StderrLog : public Log {
public:
    void write(LogLevel level, const std::string& message) override;
};

}  // namespace waypointer::linux_platform
