/*
 * Starts a program by fork and exec with its output on a pipe, and follows it through signals and
 * waitpid.
 */
#include "FixtureProcess.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace waypointer::testing {

FixtureProcess::FixtureProcess(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int output[2];
    EXPECT_EQ(pipe2(output, O_CLOEXEC), 0);
    pid_ = fork();
    if (pid_ == 0) {
        // The copy made by dup2 is not closed on exec, unlike both pipe ends.
        dup2(output[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // With this end closed here, a program that dies early ends the read instead of blocking it.
    close(output[1]);
    output_ = output[0];
}

FixtureProcess::~FixtureProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(output_);
}

void FixtureProcess::waitUntilStarted() {
    char line[8];
    ASSERT_EQ(read(output_, line, sizeof line), 8);
}

void FixtureProcess::signal(int number) {
    kill(pid_, number);
}

int FixtureProcess::wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    // Already reaped, so the destructor must not kill or await this id again.
    pid_ = 0;
    return status;
}

void FixtureProcess::waitUntilStopped() {
    int status = 0;
    waitpid(pid_, &status, WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(status));
}

}  // namespace waypointer::testing
