#include "settings/SyncFolderStore.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>

#include "DesktopSession.hpp"
#include "RecordingLog.hpp"

namespace waypointer::testing {
namespace {

namespace fs = std::filesystem;
using linux_platform::SyncFolderStore;
using testing_support::waitUntil;

class SyncFolderStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "waypointer-sync-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        folder_ = root_ / "sync";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    // Subscribes and records every key reported.
    Subscription record(SyncFolderStore& store) {
        return store.observeChanges([this](const CloudStoreChange& change) {
            reported_.insert(reported_.end(), change.changedKeys.begin(), change.changedKeys.end());
        });
    }

    bool wasReported(const std::string& key) const {
        return std::find(reported_.begin(), reported_.end(), key) != reported_.end();
    }

    fs::path root_;
    fs::path folder_;
    RecordingLog log_;
    std::vector<std::string> reported_;
};

// Sync tools put a finished file in place by renaming a temporary one, from the same folder or
// from one of their own; an editor or a copy writes it in place.
TEST_F(SyncFolderStoreTest, ReportsTheDocumentWrittenInPlaceOrReplacedByARename) {
    SyncFolderStore store(folder_, log_);
    const Subscription watch = record(store);
    ASSERT_TRUE(fs::is_directory(folder_));

    struct Case {
        const char* name;
        std::function<void()> deliver;
        std::string expected;
    };
    const fs::path staging = root_ / "staging";
    fs::create_directories(staging);
    const std::vector<Case> cases = {
        {"written in place", [&] { write(folder_ / "config.json", "in place"); }, "in place"},
        {"renamed within the folder",
         [&] {
             write(folder_ / ".syncthing.config.json.tmp", "renamed");
             fs::rename(folder_ / ".syncthing.config.json.tmp", folder_ / "config.json");
         },
         "renamed"},
        {"moved in from another folder",
         [&] {
             write(staging / "config.json", "moved in");
             fs::rename(staging / "config.json", folder_ / "config.json");
         },
         "moved in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reported_.clear();
        c.deliver();
        EXPECT_TRUE(waitUntil([&] { return wasReported("config"); }));
        EXPECT_EQ(store.stringForKey("config"), c.expected);
    }

    // Only files named after a key count: the other file's report comes after the first one's
    // would have.
    reported_.clear();
    write(folder_ / "notes.txt", "not a key");
    write(folder_ / "other.json", "{}");
    ASSERT_TRUE(waitUntil([&] { return wasReported("other"); }));
    EXPECT_EQ(std::count(reported_.begin(), reported_.end(), "other"),
              static_cast<long>(reported_.size()));
}

TEST_F(SyncFolderStoreTest, WritesTheWholeTextInOneStepAndReportsItToo) {
    SyncFolderStore store(folder_, log_);
    EXPECT_EQ(store.stringForKey("config"), std::nullopt);

    EXPECT_EQ(store.setString("config", "first"), std::nullopt);
    EXPECT_EQ(store.stringForKey("config"), "first");

    const Subscription watch = record(store);
    EXPECT_EQ(store.setString("config", "second"), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return wasReported("config"); }));
    EXPECT_EQ(store.stringForKey("config"), "second");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// A file where the folder should be stands for any folder that cannot be written.
TEST_F(SyncFolderStoreTest, AFailedWriteGivesItsReason) {
    write(root_ / "blocked", "a file, not a folder");
    SyncFolderStore store(root_ / "blocked" / "sync", log_);

    const auto error = store.setString("config", "text");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find((root_ / "blocked" / "sync" / "config.json").string()), std::string::npos)
        << *error;
    EXPECT_EQ(store.stringForKey("config"), std::nullopt);
}

}  // namespace
}  // namespace waypointer::testing
