#pragma once

#include <string>
#include <vector>

#include "platform/Log.hpp"

namespace waypointer::testing {

// Keeps every message written, for tests to inspect.
class RecordingLog : public Log {
public:
    void write(LogLevel, const std::string& message) override { messages.push_back(message); }

    std::vector<std::string> messages;
};

}  // namespace waypointer::testing
