#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <optional>
#include <string>

#include "RecordingLog.hpp"
#include "TestDisplay.hpp"
#include "WorkspaceTestEnvironment.hpp"
#include "foundation/QtMainQueue.hpp"
#include "workspace/LinuxWorkspace.hpp"

namespace waypointer::testing {

// A workspace adapter on the private desktop session, with the fixture entries installed.
// Fixture applications started during a test are stopped after it.
class WorkspaceTestFixture : public ::testing::Test {
protected:
    struct LaunchResult {
        std::optional<RunningApplication> application;
        std::optional<std::string> error;
    };

    WorkspaceTestFixture();
    ~WorkspaceTestFixture() override;

    const WorkspaceTestEnvironment& environment() const;
    // Opens the entry's application file and waits for the completion.
    LaunchResult open(const std::string& bundleId);
    // Launches the entry's fixture application and waits until it is the frontmost one.
    std::optional<RunningApplication> launchAndWait(const std::string& bundleId);
    std::optional<RunningApplication> running(const std::string& bundleId) const;
    bool isFrontmost(const std::string& bundleId) const;

    std::unique_ptr<QCoreApplication> application_;
    linux_platform::QtMainQueue queue_;
    RecordingLog log_;
    TestDisplay display_;
    std::unique_ptr<linux_platform::LinuxWorkspace> workspace_;
};

}  // namespace waypointer::testing
