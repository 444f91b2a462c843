/*
 * Appends messages of all levels to `lines` in the order they are written, so a test can compare
 * level and text together with ==.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/Log.hpp"

namespace waypointer::testing {

// A log that keeps every message.
class FakeLog : public Log {
public:
    struct Line {
        LogLevel level;
        std::string message;
        bool operator==(const Line&) const = default;
    };

    void write(LogLevel level, const std::string& message) override {
        lines.push_back({level, message});
    }

    std::vector<Line> lines;
};

}  // namespace waypointer::testing
