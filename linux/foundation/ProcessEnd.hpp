#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace waypointer::linux_platform {

// A process that is gone, or a zombie no one has reaped yet: it holds nothing any more. For
// processes that are not our children, whose end can only be seen this way.
inline bool hasEnded(std::int64_t processId) {
    std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return true;
    }
    // The state follows the command name, which is in parentheses and may hold any character.
    const auto nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size()) {
        return true;
    }
    const char state = line[nameEnd + 2];
    return state == 'Z' || state == 'X';
}

}  // namespace waypointer::linux_platform
