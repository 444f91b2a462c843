#pragma once

#include <string>

namespace waypointer {

enum class LogLevel { info, error };

// The system log: one message per call.
class Log {
public:
    virtual ~Log() = default;
    virtual void write(LogLevel level, const std::string& message) = 0;
};

}  // namespace waypointer
