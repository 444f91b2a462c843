#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace waypointer::testing {

// A private set of XDG folders with fixture desktop entries and default applications, set up
// once per test process before anything asks GIO, which keeps the folders it first saw.
// Every fixture entry starts waypointer-fixture-app, which records each start in a file.
class WorkspaceTestEnvironment : public ::testing::Environment {
public:
    static const WorkspaceTestEnvironment& instance();

    // Points the XDG variables at the private folders. It runs before main, while the process
    // has one thread: changing the environment once Qt has started its threads could race
    // with their reading of it.
    WorkspaceTestEnvironment();

    void SetUp() override;
    void TearDown() override;

    std::filesystem::path root() const { return root_; }
    // The user-level desktop entry of a bundle identifier.
    std::filesystem::path entryPath(const std::string& bundleId) const;
    // Where the fixture application started by the entry records its starts.
    std::filesystem::path recordFile(const std::string& bundleId) const;
    // The lines recorded so far by the application of that entry.
    std::vector<std::string> recordedStarts(const std::string& bundleId) const;
    // Stops every fixture application the entries started and forgets their records; returns
    // the processes it stopped.
    std::vector<int> stopRecordedApplications() const;

private:
    void writeEntries() const;
    void writeDefaultApplications() const;

    std::filesystem::path root_;
};

}  // namespace waypointer::testing
