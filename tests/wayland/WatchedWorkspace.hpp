#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RecordingLog.hpp"
#include "foundation/QtMainQueue.hpp"
#include "workspace/LinuxWorkspace.hpp"

namespace waypointer::testing {

// The workspace over a compositor's window list, as the tests watch it: the applications it
// reported activated, by bundle identifier ("?" for one without), and what it says is in
// front and running.
class WatchedWorkspace {
public:
    explicit WatchedWorkspace(std::unique_ptr<linux_platform::WindowManager> windows);

    // The bundle identifier of the application in front ("?" for one without); empty when
    // none is.
    std::string frontmost() const;
    std::optional<RunningApplication> running(
        const std::function<bool(const RunningApplication&)>& matches) const;
    std::optional<RunningApplication> running(const std::string& bundleId) const;

    RecordingLog log;
    linux_platform::QtMainQueue queue;
    linux_platform::LinuxWorkspace workspace;
    std::vector<std::string> activations;

private:
    Subscription observer_;
};

}  // namespace waypointer::testing
