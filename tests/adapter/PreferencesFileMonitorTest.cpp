/*
 * Checks that a running JsonPreferencesStore picks up edits made to its file by another program.
 * Each case lays out a fresh folder, opens a store on the file, attaches a PreferencesFileMonitor
 * and then saves new contents the way an editor would. The test waits until the store knows the
 * new key, then compares the keys its observer collected. The store must exist before the save, or
 * the new key would count as its starting state.
 */
#include "settings/PreferencesFileMonitor.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "DesktopSession.hpp"
#include "testing/FakeUserAlerts.hpp"

namespace waypointer::testing {
namespace {

namespace fs = std::filesystem;
using linux_platform::JsonPreferencesStore;
using linux_platform::PreferencesFileMonitor;
using testing_support::waitUntil;

void writeFile(const fs::path& file, const std::string& contents) {
    // The stream is a temporary, so it is flushed and closed when this statement ends; a rename
    // that follows moves complete contents.
    std::ofstream(file, std::ios::binary) << contents;
}

// As editors save: in place, or a new file renamed over the old one.
void saveInPlace(const fs::path& file, const std::string& contents) {
    writeFile(file, contents);
}

void saveByRename(const fs::path& file, const std::string& contents) {
    // The new file lies beside the old one, since rename cannot cross file systems.
    const fs::path saved = file.string() + ".swp";
    writeFile(saved, contents);
    ASSERT_EQ(std::rename(saved.c_str(), file.c_str()), 0);
}

// A file saved while the program runs is taken in, and its changed keys reported, however
// the editor saves it and wherever a link puts it.
TEST(PreferencesFileMonitorTest, AFileSavedByAnEditorIsTakenIn) {
    std::string pattern = (fs::temp_directory_path() / "waypointer-watch-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so the folder's name can be read from it
    // only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const fs::path file = root / "config" / "waypointer" / "preferences.json";
    const fs::path dotfiles = root / "dotfiles" / "preferences.json";
    struct Case {
        const char* name;
        bool linked;
        std::function<void(const fs::path&, const std::string&)> save;
    };
    const Case cases[] = {
        {"in place", false, saveInPlace},
        {"by rename", false, saveByRename},
        {"in place behind a link", true, saveInPlace},
        {"by rename behind a link", true, saveByRename},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root / "config");
        fs::remove_all(root / "dotfiles");
        fs::create_directories(file.parent_path());
        fs::create_directories(dotfiles.parent_path());
        // Behind a link the editor works on the target: the save happens in dotfiles, while the
        // store still knows only the path in config.
        const fs::path edited = c.linked ? dotfiles : file;
        writeFile(edited, R"({"hoverMillis": 800})");
        if (c.linked) {
            fs::create_symlink(dotfiles, file);
        }
        FakeUserAlerts alerts;
        JsonPreferencesStore store(file, alerts);
        std::vector<std::string> reported;
        const auto observer =
            store.observeOutsideChanges([&](const std::vector<std::string>& keys) {
                reported.insert(reported.end(), keys.begin(), keys.end());
            });
        const PreferencesFileMonitor monitor(store);

        c.save(edited, R"({"hoverMillis": 800, "triggerDownUp": 1})");

        EXPECT_TRUE(waitUntil([&] { return store.objectForKey("triggerDownUp").has_value(); }));
        // hoverMillis is 800 before and after the save, so reporting it, or reporting
        // triggerDownUp twice, fails here.
        EXPECT_EQ(reported, std::vector<std::string>{"triggerDownUp"});
        EXPECT_TRUE(alerts.shown.empty());
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace waypointer::testing
