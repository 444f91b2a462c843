/*
 * Marks errors with a prefix and flushes after every message, so that each line appears without
 * delay.
 */
#include "foundation/StderrLog.hpp"

#include <cstdio>

namespace waypointer::linux_platform {

void StderrLog::write(LogLevel level, const std::string& message) {
    const char* prefix = level == LogLevel::error ? "error: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
    std::fflush(stderr);
}

}  // namespace waypointer::linux_platform
