#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace waypointer::e2e {

struct CommandResult {
    int status = -1;
    std::string output;
};

// Runs a command line through the shell and collects its standard output.
CommandResult run(const std::string& commandLine);

// Polls the condition until it holds; fails the current test after `seconds`.
bool waitFor(const std::function<bool()>& condition, double seconds, const std::string& what);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& text);
int countLines(const std::filesystem::path& path, const std::string& prefix);

// The mean brightness (0 to 255) of a rectangle of an image, -1 when it cannot be read.
int meanBrightness(const std::string& image, int x, int y, int width, int height);
inline int brightnessAt(const std::string& image, int x, int y) {
    return meanBrightness(image, x, y, 1, 1);
}

// A colour as 0 to 255 per channel; -1 each when it could not be read.
struct Rgb {
    int red = -1;
    int green = -1;
    int blue = -1;
};
// The mean colour of a rectangle of an image.
Rgb meanColor(const std::string& image, int x, int y, int width, int height);

// A child process with its own environment additions; ended (SIGTERM, then SIGKILL) when
// destroyed. Standard error goes to a file.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& environment,
                 const std::filesystem::path& stderrPath);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool isRunning();
    // Sends SIGTERM and waits; returns the exit status, or -1 when it had to be killed.
    int terminate(double seconds = 10);

private:
    pid_t pid_ = -1;
    int exitStatus_ = -1;
    bool reaped_ = false;
};

}  // namespace waypointer::e2e
