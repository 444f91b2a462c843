#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

typedef struct _GCancellable GCancellable;
struct _GAppLaunchContext;

namespace waypointer::linux_platform {

// Starts applications and opens files through GIO, never through a shell. Completions run on
// the main loop, after the call has returned; none runs once the launcher is gone.
class GioLauncher {
public:
    using Error = std::optional<std::string>;
    using LaunchCompletion = std::function<void(std::int64_t processId, const Error& error)>;
    using OpenCompletion = std::function<void(const Error& error)>;
    // An activation token for starting the application with the app id (empty when it is not
    // known yet), handed to it in XDG_ACTIVATION_TOKEN; none where the session issues none.
    using ActivationTokens = std::function<std::optional<std::string>(const std::string& appId)>;

    explicit GioLauncher(ActivationTokens activationTokens = {});
    ~GioLauncher();
    GioLauncher(const GioLauncher&) = delete;
    GioLauncher& operator=(const GioLauncher&) = delete;

    // Starts the application of a desktop entry file, handing it the URIs. The process ID is
    // 0 when the application was started over D-Bus.
    void launch(const std::string& desktopEntryPath, const std::vector<std::string>& uris,
                LaunchCompletion completion);
    // The file URI of an absolute path.
    static std::string uriForPath(const std::string& path);

    // Opens a file or folder in its default application.
    void openWithDefaultApplication(const std::string& path, OpenCompletion completion);

private:
    _GAppLaunchContext* newLaunchContext(const std::string& appId) const;

    ActivationTokens activationTokens_;
    GCancellable* cancellable_;
};

}  // namespace waypointer::linux_platform
