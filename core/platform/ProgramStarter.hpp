#pragma once

#include <optional>
#include <string>
#include <vector>

namespace waypointer {

// The two programs that ship together: the main program and its launcher.
enum class Program { main, launcher };

// Finds and starts the main program and the launcher. Starting the main program from the main
// program starts a new instance that takes over once this one has ended.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;

    // Whether the program runs in this user's session.
    virtual bool isRunning(Program program) const = 0;
    // The reason, readable by the user, when it could not be started.
    virtual std::optional<std::string> start(Program program,
                                             const std::vector<std::string>& arguments) = 0;
};

}  // namespace waypointer
