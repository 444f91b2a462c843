/*
 * Exercises the login entry on real files, with GIO's desktop file reader and a launched program
 * as outside checks. The fixture gives each test a fresh temporary folder, a small script in the
 * program's place and an entry path whose folders do not exist yet. The tests register, change the
 * entry's text directly on disk and ask the object again, so its answers must come from the file
 * as it stands now. The sway test registers nothing and steers the outcome through environment
 * variables and a configuration file.
 */
#include "shell/XdgAutostartEntry.hpp"

// The precompiled Qt headers define `signals`, the name of a field in GIO's headers.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#pragma pop_macro("signals")
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "DesktopSession.hpp"
#include "RecordingLog.hpp"
#include "shell/LaunchOnLogin.hpp"
#include "testing/FakeUserAlerts.hpp"

namespace waypointer::testing {
namespace {

namespace fs = std::filesystem;
using linux_platform::XdgAutostartEntry;
using testing_support::waitUntil;

class XdgAutostartEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in this buffer, so `pattern` holds the real folder name
        // afterwards.
        std::string pattern = (fs::temp_directory_path() / "waypointer-autostart-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // The characters the Exec key quotes, in the folder the program lies in.
        program_ = root_ / "Way \"point\" $HOME `x` \\ er" / "waypointer";
        fs::create_directories(program_.parent_path());
        // The script writes the path it was started by to `started` in root_, one level above its
        // own folder. The unnamed stream closes at the end of the statement, so the text is
        // complete before anything runs it.
        std::ofstream(program_) << "#!/bin/sh\necho \"$0\" > \"$(dirname \"$0\")/../started\"\n";
        fs::permissions(program_, fs::perms::owner_all);
        entryFile_ = root_ / "config" / "autostart" / "waypointer.desktop";
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        fs::remove_all(root_, ignored);
    }

    // A missing file gives an empty string.
    std::string entryText() const {
        std::ostringstream text;
        text << std::ifstream(entryFile_).rdbuf();
        return text.str();
    }

    // Changes the first match only. `from` must occur: otherwise find gives npos and replace
    // throws, so an edit that no longer fits the entry's text cannot pass unnoticed.
    void replaceInEntry(const std::string& from, const std::string& to) {
        std::string text = entryText();
        text.replace(text.find(from), from.size(), to);
        std::ofstream(entryFile_) << text;
    }

    fs::path root_;
    fs::path program_;
    fs::path entryFile_;
};

// The desktop's own reader is the judge of what the session would start.
TEST_F(XdgAutostartEntryTest, TheEntryStartsThisProgramReadsBackAndIsRemoved) {
    XdgAutostartEntry entry(entryFile_, program_);
    EXPECT_FALSE(entry.isRegistered());
    ASSERT_EQ(entry.registerProgram(), std::nullopt);
    EXPECT_TRUE(entry.isRegistered());
    EXPECT_NE(entryText().find("\nX-GNOME-Autostart-enabled=true\n"), std::string::npos);

    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entryFile_.c_str());
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, nullptr));
    g_object_unref(info);
    const fs::path started = root_ / "started";
    // The launch does not wait for the script, and the shell creates the file before echo fills
    // it, hence the check for a size above zero.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(started) && fs::file_size(started) > 0; }));
    std::string startedProgram;
    std::getline(std::ifstream(started), startedProgram);
    EXPECT_EQ(startedProgram, program_.string());

    // Field codes begin with a percent sign, so a literal one is doubled.
    EXPECT_EQ(XdgAutostartEntry(entryFile_, "/opt/100%/waypointer").execValue(),
              "\"/opt/100%%/waypointer\"");

    EXPECT_EQ(entry.unregisterProgram(), std::nullopt);
    EXPECT_FALSE(fs::exists(entryFile_));
    EXPECT_FALSE(entry.isRegistered());
    EXPECT_EQ(entry.unregisterProgram(), std::nullopt) << "nothing to remove is no failure";
}

TEST_F(XdgAutostartEntryTest, AnEntryTheUserSwitchedOffOrThatStartsAnotherProgramIsOff) {
    XdgAutostartEntry entry(entryFile_, program_);
    // The closing quote in the last pair ties the match to the end of the quoted program path, so
    // only the program's file name changes.
    const std::pair<const char*, const char*> edits[] = {
        {"X-GNOME-Autostart-enabled=true", "X-GNOME-Autostart-enabled=false"},
        {"Terminal=false", "Terminal=false\nHidden=true"},
        {"/waypointer\"", "/other-program\""},
    };
    for (const auto& [from, to] : edits) {
        // From the second round on, this writes over the entry edited the round before, so an
        // earlier edit does not decide the next result.
        ASSERT_EQ(entry.registerProgram(), std::nullopt);
        replaceInEntry(from, to);
        EXPECT_FALSE(entry.isRegistered()) << to;
    }
    fs::remove(entryFile_);
    EXPECT_FALSE(entry.isRegistered());
    ASSERT_EQ(entry.registerProgram(), std::nullopt);
    EXPECT_TRUE(entry.isRegistered());
}

// Tests run as root, for whom a folder without write permission is still writable: an
// "autostart" that is a file fails for everyone.
TEST_F(XdgAutostartEntryTest, AnEntryThatCannotBeWrittenIsLogged) {
    // Creates only `config`; the next line puts a file where the `autostart` folder would go.
    fs::create_directories(entryFile_.parent_path().parent_path());
    std::ofstream(entryFile_.parent_path()) << "not a folder";
    XdgAutostartEntry entry(entryFile_, program_);
    RecordingLog log;
    FakeUserAlerts alerts;
    LaunchOnLogin launchOnLogin(entry, log, alerts);
    launchOnLogin.setEnabled(true);
    ASSERT_EQ(log.messages.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so the reason that follows
    // the path is left open.
    EXPECT_EQ(log.messages[0].rfind("Failed to enable launch at login: " + entryFile_.string(), 0),
              0u)
        << log.messages[0];
    EXPECT_FALSE(launchOnLogin.isEnabled());
}

// On sway, which reads no autostart entries, the user is given the line that starts the
// program, unless sway's configuration already starts it or the entries.
TEST_F(XdgAutostartEntryTest, OnSwayTheLineToAddIsGivenUnlessSomethingStartsTheProgram) {
    const fs::path config = root_ / "config";
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", config.c_str(), 1), 0);
    // No main sway configuration is written, so the cases that expect no advice hold only if files
    // in config.d are read.
    fs::create_directories(config / "sway" / "config.d");
    XdgAutostartEntry entry(entryFile_, program_);
    struct Case {
        const char* desktop;
        const char* configuration;
        bool advised;
    };
    // The desktop's name matches in either case. A key binding that runs the program does not
    // count as starting it, while an indented exec_always with a full path does; dex and the
    // systemd target count because they start the entries.
    const Case cases[] = {
        {"GNOME", "", false},
        {"sway", "", true},
        {"SWAY", "bindsym $mod+d exec waypointer waypointer://show\n", true},
        {"sway", "exec waypointer\n", false},
        {"sway", "  exec_always /usr/bin/waypointer\n", false},
        {"sway", "exec dex -a -s ~/.config/autostart\n", false},
        {"sway", "exec systemctl --user start xdg-desktop-autostart.target\n", false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(setenv("XDG_CURRENT_DESKTOP", c.desktop, 1), 0);
        std::ofstream(config / "sway" / "config.d" / "autostart") << c.configuration;
        const auto advice = entry.manualStartAdvice();
        EXPECT_EQ(advice.has_value(), c.advised) << c.desktop << " " << c.configuration;
        if (advice) {
            // The newline makes the command begin a line of its own, and it names the bare program
            // although the entry was given a full path.
            EXPECT_NE(advice->find("\nexec waypointer"), std::string::npos) << *advice;
        }
    }
    // The environment belongs to the whole process and would carry over into later tests.
    unsetenv("XDG_CURRENT_DESKTOP");
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace waypointer::testing
