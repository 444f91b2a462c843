/*
 * Gives the tests their means of acting on the outside world and observing it: shell commands,
 * files, screenshots and child processes. Most results are polled rather than awaited, so
 * waitFor() is the usual partner of the readers, which answer with an empty string, 0 or -1 when
 * there is nothing to read yet. A ChildProcess is spawned directly, without a shell, and
 * isRunning() is also the step that reaps it, so terminate() and the destructor go through it
 * before they signal.
 */
#include "E2EHarness.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace waypointer::e2e {

// Standard error is not collected unless the command line redirects it. The status stays -1 when
// no pipe could be opened, and is -1 too when the shell ended by a signal.
CommandResult run(const std::string& commandLine) {
    CommandResult result;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (!pipe) {
        return result;
    }
    char buffer[4096];
    size_t count = 0;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, count);
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool waitFor(const std::function<bool()>& condition, double seconds, const std::string& what) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last look: the deadline may pass during the sleep, and the condition may have come true
    // in the meantime.
    if (condition()) {
        return true;
    }
    // This failure is not fatal, so the test runs on; a caller that cannot continue has to check
    // the returned value.
    ADD_FAILURE() << "timed out after " << seconds << " s waiting for " << what;
    return false;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Matches by prefix, so "finished" also counts a line "finished copy". A missing file reads as
// empty text and gives 0, which lets callers poll before the file has been created.
int countLines(const std::filesystem::path& path, const std::string& prefix) {
    std::istringstream lines(readFile(path));
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

namespace {

// What ImageMagick's format says of a rectangle of an image; empty when it cannot be read.
std::string describeCrop(const std::string& image, int x, int y, int width, int height,
                         const std::string& operations) {
    // The crop geometry reads as width x height + left + top, for example 40x40+620+492. The
    // single quotes keep spaces in the path together, so the path itself must hold no single
    // quote.
    const auto result = run("/usr/bin/convert '" + image + "' -crop " + std::to_string(width) +
                            "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
                            std::to_string(y) + " " + operations + " info:");
    return result.status == 0 ? result.output : std::string();
}

}  // namespace

int meanBrightness(const std::string& image, int x, int y, int width, int height) {
    const std::string text =
        describeCrop(image, x, y, width, height, "-colorspace Gray -format '%[fx:int(255*mean)]'");
    return text.empty() ? -1 : std::atoi(text.c_str());
}

Rgb meanColor(const std::string& image, int x, int y, int width, int height) {
    Rgb color;
    std::istringstream text(describeCrop(
        image, x, y, width, height,
        "-format '%[fx:int(255*mean.r)] %[fx:int(255*mean.g)] %[fx:int(255*mean.b)]'"));
    // With empty text the first extraction fails before it stores anything, so all three channels
    // keep their -1.
    text >> color.red >> color.green >> color.blue;
    return color;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& environment,
                           const std::filesystem::path& stderrPath) {
    // Merging through a map lets an addition replace an inherited variable of the same name
    // instead of appearing beside it.
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        merged[text.substr(0, equals)] = equals == std::string::npos ? "" : text.substr(equals + 1);
    }
    for (const auto& [key, value] : environment) {
        merged[key] = value;
    }
    std::vector<std::string> envStrings;
    for (const auto& [key, value] : merged) {
        envStrings.push_back(key + "=" + value);
    }
    std::vector<char*> envp;
    for (auto& text : envStrings) {
        // These pointers lead into the strings of envStrings, which therefore must not grow or go
        // away before the spawn. The same holds for args below, a copy made because the call takes
        // non-const pointers.
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (auto& arg : args) {
        argp.push_back(arg.data());
    }
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // posix_spawn does not search PATH, so the first argument must be a path to the program, and
    // argv must not be empty. After a failure the pid of -1 makes isRunning() answer false and
    // terminate() return -1.
    if (posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    if (isRunning()) {
        terminate(5);
    }
}

// A child can be waited for only once, so its exit status is kept here. After that the system may
// give the pid to another process, and reaped_ keeps this object from waiting for or signalling
// it.
bool ChildProcess::isRunning() {
    if (pid_ <= 0 || reaped_) {
        return false;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    return true;
}

int ChildProcess::terminate(double seconds) {
    if (!isRunning()) {
        return exitStatus_;
    }
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (isRunning() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (isRunning()) {
        // SIGKILL cannot be caught or ignored, so the wait without a time limit comes to an end.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        reaped_ = true;
        exitStatus_ = -1;
    }
    return exitStatus_;
}

}  // namespace waypointer::e2e
