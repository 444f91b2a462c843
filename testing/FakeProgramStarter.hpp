#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ProgramStarter.hpp"

namespace waypointer::testing {

// Programs that run as the test says. Each start is recorded as the program's name followed by
// its arguments ("main", "launcher relaunch 2"); it fails with `failure` while that is set, and
// otherwise leaves the program running.
class FakeProgramStarter : public ProgramStarter {
public:
    bool isRunning(Program program) const override { return running.contains(program); }

    std::optional<std::string> start(Program program,
                                     const std::vector<std::string>& arguments) override {
        std::string record = program == Program::main ? "main" : "launcher";
        for (const std::string& argument : arguments) {
            record += " " + argument;
        }
        starts.push_back(record);
        if (!failure) {
            running.insert(program);
        }
        return failure;
    }

    std::set<Program> running;
    std::optional<std::string> failure;
    std::vector<std::string> starts;
};

}  // namespace waypointer::testing
