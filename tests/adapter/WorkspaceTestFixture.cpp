#include "WorkspaceTestFixture.hpp"

#include "DesktopSession.hpp"

namespace waypointer::testing {

using testing_support::waitUntil;

namespace {

// Another part of the suite may already run a Qt application object for the whole process.
std::unique_ptr<QCoreApplication> applicationIfNone() {
    static int argc = 1;
    static char name[] = "waypointer-adapter-tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) {
        return nullptr;
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace

WorkspaceTestFixture::WorkspaceTestFixture()
    : application_(applicationIfNone()),
      workspace_(
          std::make_unique<linux_platform::LinuxWorkspace>(queue_, log_, [] { return 0u; })) {
    // On a busy machine the session's window manager may still be starting.
    EXPECT_TRUE(waitUntil([this] { return display_.hasWindowManager(); }))
        << "no window manager runs on " << qgetenv("DISPLAY").toStdString();
}

WorkspaceTestFixture::~WorkspaceTestFixture() {
    workspace_.reset();
    // The next test in this session must not find them still on screen.
    for (const int processId : environment().stopRecordedApplications()) {
        EXPECT_TRUE(waitUntil([&] { return display_.windowsOfProcess(processId).empty(); }));
    }
}

const WorkspaceTestEnvironment& WorkspaceTestFixture::environment() const {
    return WorkspaceTestEnvironment::instance();
}

WorkspaceTestFixture::LaunchResult WorkspaceTestFixture::open(const std::string& bundleId) {
    std::optional<LaunchResult> result;
    workspace_->openApplication(environment().entryPath(bundleId),
                                [&result](const auto& application, const auto& error) {
                                    result = LaunchResult{application, error};
                                });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); })) << "no completion for " << bundleId;
    return result.value_or(LaunchResult{});
}

std::optional<RunningApplication> WorkspaceTestFixture::launchAndWait(const std::string& bundleId) {
    const LaunchResult launched = open(bundleId);
    EXPECT_FALSE(launched.error) << *launched.error;
    // The window manager gives a new window the focus; later activations must come after that.
    EXPECT_TRUE(waitUntil([&] { return isFrontmost(bundleId); }))
        << bundleId << " never came to the front";
    return running(bundleId);
}

std::optional<RunningApplication> WorkspaceTestFixture::running(const std::string& bundleId) const {
    for (const auto& application : workspace_->runningApplications()) {
        if (application.bundleIdentifier == bundleId) {
            return application;
        }
    }
    return std::nullopt;
}

bool WorkspaceTestFixture::isFrontmost(const std::string& bundleId) const {
    const auto front = workspace_->frontmostApplication();
    return front && front->bundleIdentifier == bundleId;
}

}  // namespace waypointer::testing
