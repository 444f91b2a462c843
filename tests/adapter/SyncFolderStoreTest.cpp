#include "settings/SyncFolderStore.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>

#include "DesktopSession.hpp"
#include "RecordingLog.hpp"
#include "testing/FakeUserAlerts.hpp"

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
    FakeUserAlerts alerts_;
    std::vector<std::string> reported_;
};

// Sync tools put a finished file in place by renaming a temporary one, from the same folder or
// from one of their own; an editor or a copy writes it in place.
TEST_F(SyncFolderStoreTest, ReportsTheDocumentWrittenInPlaceOrReplacedByARename) {
    SyncFolderStore store(folder_, log_, alerts_);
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
    SyncFolderStore store(folder_, log_, alerts_);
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
    SyncFolderStore store(root_ / "blocked" / "sync", log_, alerts_);

    const auto error = store.setString("config", "text");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find((root_ / "blocked" / "sync" / "config.json").string()), std::string::npos)
        << *error;
    EXPECT_EQ(store.stringForKey("config"), std::nullopt);
}

// A folder given up and made again, or renamed aside and replaced by another (as a restore
// from a backup does), is still the sync folder; a replacement that already holds the document
// counts as a change of it.
TEST_F(SyncFolderStoreTest, FollowsTheFolderRemovedOrReplacedAndSaysWhenItStaysGone) {
    SyncFolderStore store(folder_ / "", log_, alerts_);
    const Subscription watch = record(store);
    const fs::path replacement = root_ / "restored";
    struct Case {
        const char* name;
        std::function<void()> replace;
    };
    const std::vector<Case> cases = {
        {"removed and made again",
         [&] {
             fs::remove_all(folder_);
             fs::create_directory(folder_);
             write(folder_ / "config.json", "made again");
         }},
        {"renamed and replaced",
         [&] {
             fs::rename(folder_, root_ / "sync.old");
             fs::create_directory(replacement);
             write(replacement / "config.json", "replaced");
             fs::rename(replacement, folder_);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reported_.clear();
        c.replace();
        ASSERT_TRUE(waitUntil([&] { return wasReported("config"); }));
        reported_.clear();
        write(folder_ / "config.json", std::string(c.name) + ", then written");
        ASSERT_TRUE(waitUntil([&] { return wasReported("config"); }));
        EXPECT_EQ(store.stringForKey("config"), std::string(c.name) + ", then written");
    }
    EXPECT_TRUE(alerts_.shown.empty());

    fs::remove_all(folder_);
    ASSERT_TRUE(waitUntil([&] { return !alerts_.shown.empty(); }));
    EXPECT_EQ(alerts_.shown[0].title, "Configuration not synced");
    EXPECT_NE(alerts_.shown[0].message.find(folder_.string()), std::string::npos);
    fs::create_directory(folder_);
    reported_.clear();
    write(folder_ / "config.json", "back");
    ASSERT_TRUE(waitUntil([&] { return wasReported("config"); }));
    EXPECT_EQ(alerts_.shown.size(), 1u);
}

// On a network file system the monitor misses what other machines write; the folder is then
// looked at every few seconds, which also sees a document replaced by a rename.
TEST_F(SyncFolderStoreTest, APolledFolderReportsChangedDocuments) {
    EXPECT_FALSE(SyncFolderStore::othersWritesGoUnseen(root_));
    SyncFolderStore store(folder_, log_, alerts_, SyncFolderStore::Watching::polling);
    const Subscription watch = record(store);
    write(folder_ / "config.json", "written");
    ASSERT_TRUE(waitUntil([&] { return wasReported("config"); }));
    EXPECT_EQ(reported_, std::vector<std::string>{"config"});

    reported_.clear();
    write(root_ / "staged.json", "renamed into place");
    fs::rename(root_ / "staged.json", folder_ / "config.json");
    ASSERT_TRUE(waitUntil([&] { return wasReported("config"); }));
    EXPECT_EQ(store.stringForKey("config"), "renamed into place");
}

// Temporaries of writes killed half-way, here or on a machine whose sync tool then copied
// them, are removed when the folder is first watched and before each write of their document.
TEST_F(SyncFolderStoreTest, TemporariesLeftByKilledWritesAreRemoved) {
    fs::create_directories(folder_);
    for (const char* name :
         {"config.json", "config.json.tmp-Ab12Cd", "other.json.tmp-x9Y8z7", "notes.tmp-1"}) {
        write(folder_ / name, "left");
    }
    SyncFolderStore store(folder_, log_, alerts_);
    const Subscription watch = record(store);
    EXPECT_FALSE(fs::exists(folder_ / "config.json.tmp-Ab12Cd"));
    EXPECT_TRUE(fs::exists(folder_ / "other.json.tmp-x9Y8z7"));

    EXPECT_EQ(store.setString("other", "{}"), std::nullopt);
    EXPECT_FALSE(fs::exists(folder_ / "other.json.tmp-x9Y8z7"));
    for (const char* kept : {"config.json", "other.json", "notes.tmp-1"}) {
        EXPECT_TRUE(fs::exists(folder_ / kept)) << kept;
    }
}

}  // namespace
}  // namespace waypointer::testing
