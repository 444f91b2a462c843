#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Subscription.hpp"
#include "graphics/IconRef.hpp"

namespace waypointer {

enum class ActivationPolicy { regular = 0, accessory = 1, prohibited = 2 };

// One running application as the workspace reports it.
struct RunningApplication {
    std::int64_t processIdentifier = 0;
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> localizedName;
    // The application's own file: its bundle on one platform, its desktop entry on Linux.
    std::optional<std::string> bundlePath;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;

    bool operator==(const RunningApplication&) const = default;
};

// An application file as the workspace reads it.
struct ApplicationFile {
    std::string bundleIdentifier;
    // The name the desktop shows for the file.
    std::string displayName;

    bool operator==(const ApplicationFile&) const = default;
};

// Installed and running applications, launching, activating and opening files.
class Workspace {
public:
    using LaunchCompletion = std::function<void(const std::optional<RunningApplication>& app,
                                                const std::optional<std::string>& error)>;
    using ActivationHandler = std::function<void(const RunningApplication& app)>;

    virtual ~Workspace() = default;

    // In the platform's order.
    virtual std::vector<RunningApplication> runningApplications() const = 0;
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;
    // The file of the installed application with this bundle identifier, if there is one.
    virtual std::optional<std::string> pathForApplication(const std::string& bundleId) const = 0;

    // The application the file describes; none when it is not an application file the
    // workspace can launch.
    virtual std::optional<ApplicationFile> applicationAtPath(const std::string& path) const = 0;

    // Opens a file or folder with its default application, or launches an application file.
    virtual void openPath(const std::string& path) = 0;
    // Opens files (absolute paths) or URLs with the given application file. Failures are not
    // reported.
    virtual void openFiles(const std::vector<std::string>& paths,
                           const std::string& applicationPath) = 0;
    virtual void openURLs(const std::vector<std::string>& urls,
                          const std::string& applicationPath) = 0;
    // Launches the application file, or reopens it when it runs; completion runs on the main
    // queue.
    virtual void openApplication(const std::string& applicationPath,
                                 LaunchCompletion completion) = 0;

    // Brings the application's windows forward, ignoring other applications.
    virtual void activate(const RunningApplication& app) = 0;
    virtual void hide(const RunningApplication& app) = 0;
    virtual void unhide(const RunningApplication& app) = 0;

    // Told each time an application becomes frontmost, while the subscription lives.
    virtual Subscription addActivationObserver(ActivationHandler handler) = 0;

    virtual IconRef iconForFile(const std::string& path) const = 0;
};

}  // namespace waypointer
