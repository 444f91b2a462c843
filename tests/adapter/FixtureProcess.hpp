#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace waypointer::testing {

// A fixture program started with its standard output on a pipe, for tests that stop or kill
// it at chosen moments. It is killed, if still running, when this ends.
class FixtureProcess {
public:
    explicit FixtureProcess(std::vector<std::string> arguments);
    ~FixtureProcess();
    FixtureProcess(const FixtureProcess&) = delete;
    FixtureProcess& operator=(const FixtureProcess&) = delete;

    // Once the program has written "started" and a newline.
    void waitUntilStarted();
    void signal(int number);
    // The status waitpid gives when it ends.
    int wait();
    void waitUntilStopped();

private:
    pid_t pid_ = 0;
    int output_ = -1;
};

}  // namespace waypointer::testing
