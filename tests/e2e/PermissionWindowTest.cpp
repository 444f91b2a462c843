/*
 * Runs a permission window in a fixture process and operates it through the accessibility driver,
 * as a screen reader would. What the driver prints shows the window's roles and names, while the
 * record file, whose path the fixture is given, shows what the presses did. The window has to be
 * listed before it is inspected, and Close is pressed last.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "E2EHarness.hpp"

namespace waypointer::e2e {
namespace {

const std::string application = "permission-fixture";
// The inner single quotes are for the shell, which then passes the title to the driver as one
// argument.
const std::string title = "'Allow Waypointer to Read the Touchpad'";

CommandResult atspi(const std::string& arguments) {
    return run("/usr/bin/python3 " WAYPOINTER_ATSPI_DRIVER " " + arguments + " 2>&1");
}

TEST(PermissionWindow, AssistiveTechnologyFindsEveryControlNamedAndCopiesTheCommand) {
    // The process id keeps the folders of test runs going on at the same time apart.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("waypointer-permission-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto record = folder / "record";
    ChildProcess fixture({WAYPOINTER_FIXTURE_PERMISSION_WINDOW, record.string()},
                         {{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}}, folder / "stderr");
    ASSERT_TRUE(waitFor(
        [&] {
            return atspi("windows " + application).output.find("Allow Waypointer") !=
                   std::string::npos;
        },
        20, "the permission window"));

    EXPECT_EQ(atspi("role " + application + " " + title).output, "frame\n");
    const auto dump = atspi("dump " + application + " " + title);
    ASSERT_EQ(dump.status, 0) << dump.output;
    std::istringstream objects(dump.output);
    std::vector<std::string> names;
    for (std::string line; std::getline(objects, line);) {
        const auto tab = line.find('\t');
        const std::string role = line.substr(0, tab);
        // The name lies between the first two tabs: in "push button\tCopy\t..." they are at 11 and
        // 16, so 16 - 11 - 1 = 4 characters are taken.
        const std::string name = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
        if (role == "push button" || role == "label" || role == "text" || role == "image") {
            EXPECT_FALSE(name.empty()) << "a " << role << " without a name";
        }
        names.push_back(role + ": " + name);
    }
    // Role and name must both match exactly, so a label reading "Copy" would not pass for the
    // button.
    for (const char* expected : {"push button: Copy", "push button: Close", "text: Command",
                                 "label: Allow Waypointer to Read the Touchpad"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    }

    const auto pressed = atspi("press " + application + " " + title + " Copy");
    EXPECT_EQ(pressed.status, 0) << pressed.output;
    // The fixture is another process, so its record is polled rather than read once after the
    // press.
    EXPECT_TRUE(waitFor(
        [&] {
            return readFile(record).find("copied sudo usermod -aG input alice") !=
                   std::string::npos;
        },
        10, "the command on the clipboard"));
    // Its close ends the fixture, as closing a window that quits would end the program.
    EXPECT_EQ(atspi("press " + application + " " + title + " Close").status, 0);
    EXPECT_TRUE(waitFor([&] { return readFile(record).find("closed") != std::string::npos; }, 10,
                        "the window to be closed"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace waypointer::e2e
