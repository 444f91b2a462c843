#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <thread>

#include "WaypointerDesktop.hpp"

namespace waypointer::e2e {
namespace {

const std::string welcomeTitle = "Welcome to Waypointer";
const std::string preferencesTitle = "Waypointer Preferences";
const std::string aboutTitle = "About Waypointer";
const std::string updateTitle = "Waypointer Update";
const std::string menuTitle = "Waypointer Menu";

// The roles of what a user reads or operates; each needs a name a screen reader can say.
const std::vector<std::string> namedRoles{"push button", "check box", "label",
                                          "link",        "menu item", "image"};

std::string quoted(const std::string& text) {
    return "'" + std::regex_replace(text, std::regex("'"), "'\\''") + "'";
}

// The program's windows and controls as assistive technology sees them.
CommandResult atspi(const std::string& arguments) {
    return run("/usr/bin/python3 " WAYPOINTER_ATSPI_DRIVER " " + arguments + " 2>&1");
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

// The dbusmenu item with this label, from the layout as gdbus prints it; -1 when there is none.
int menuItemId(const std::string& layout, const std::string& label) {
    const std::regex item("\\((\\d+), \\{[^}]*'label': <'" + label + "'>");
    std::smatch match;
    return std::regex_search(layout, match, item) ? std::stoi(match[1]) : -1;
}

class Shell : public WaypointerDesktop {
protected:
    void SetUp() override {
        WaypointerDesktop::SetUp();
        // Qt offers its widgets to assistive technology only when asked to.
        extraEnvironment_["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1";
        installFixtureApp("fixture-top", "FixtureTop");
        installFixtureApp("fixture-right", "FixtureRight");
    }

    void TearDown() override {
        WaypointerDesktop::TearDown();
        trayHost_.reset();
    }

    static nlohmann::json cells() {
        return {{"id", 0},
                {"t", {{"stringValue", "fixture-top"}, {"type", 0}}},
                {"r", {{"stringValue", "fixture-right"}, {"type", 0}}}};
    }

    std::vector<std::string> windows() const { return lines(atspi("windows waypointer").output); }

    bool showing(const std::string& title) const {
        const auto names = windows();
        return std::find(names.begin(), names.end(), title) != names.end();
    }

    void waitForWindow(const std::string& title) const {
        waitFor([&] { return showing(title); }, 20, "the window \"" + title + "\"");
    }

    // The window's accessible objects, one "role<TAB>name<TAB>states" line each.
    std::vector<std::string> objectsOf(const std::string& title) const {
        const auto result = atspi("dump waypointer " + quoted(title));
        EXPECT_EQ(result.status, 0) << title << ": " << result.output;
        return lines(result.output);
    }

    // Each window is announced as a window (a frame or dialog), every control in it by name.
    void expectEveryControlNamed(const std::string& title) const {
        const auto windowRole = atspi("role waypointer " + quoted(title)).output;
        EXPECT_TRUE(windowRole == "frame\n" || windowRole == "dialog\n")
            << title << ": " << windowRole;
        const auto objects = objectsOf(title);
        EXPECT_FALSE(objects.empty()) << title;
        for (const auto& object : objects) {
            const auto tab = object.find('\t');
            const std::string role = object.substr(0, tab);
            const std::string name = object.substr(tab + 1, object.find('\t', tab + 1) - tab - 1);
            if (std::find(namedRoles.begin(), namedRoles.end(), role) != namedRoles.end()) {
                EXPECT_FALSE(name.empty()) << title << ": a " << role << " without a name";
            }
        }
    }

    bool windowHasText(const std::string& title, const std::string& text) const {
        for (const auto& object : objectsOf(title)) {
            if (object.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    void press(const std::string& title, const std::string& control) const {
        const auto result = atspi("press waypointer " + quoted(title) + " " + quoted(control));
        EXPECT_EQ(result.status, 0)
            << "pressing " << control << " in " << title << ": " << result.output;
    }

    // A plain start within the first second after launching is ignored (the launch itself
    // can ask for one), so it is repeated until it has its effect. Each start is given two
    // seconds to show it: the menu opens a moment after the request, and a newer request
    // would put that off again.
    void startAgainUntil(const std::function<bool()>& effect, const std::string& what) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            EXPECT_EQ(runWaypointer({}), 0);
            const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (std::chrono::steady_clock::now() < patience) {
                if (effect()) {
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        ADD_FAILURE() << "timed out after 20 s waiting for " << what;
    }

    // Starts the test's status area, a StatusNotifierWatcher on the session bus.
    void startTrayHost() {
        trayRecord_ = root_ / "tray-items";
        trayHost_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{WAYPOINTER_FIXTURE_TRAY_HOST, "--record",
                                     trayRecord_.string()},
            environment(), root_ / "tray-host.stderr");
        waitFor([&] { return countLines(trayRecord_, "ready") == 1; }, 10,
                "the tray host to start");
    }

    // The bus name of the item that registered with the tray host.
    std::string trayItemService() const {
        std::string service;
        waitFor(
            [&] {
                for (const auto& line : lines(readFile(trayRecord_))) {
                    if (line.starts_with("item ")) {
                        service = line.substr(5);
                    }
                }
                return !service.empty();
            },
            20, "the tray item to register");
        return service.substr(0, service.find('/'));
    }

    std::string trayMenuLayout(const std::string& service) const {
        return run("gdbus call --session --dest " + service +
                   " --object-path /MenuBar --method com.canonical.dbusmenu.GetLayout -- 0 -1 [] "
                   "2>&1")
            .output;
    }

    // What a status area does when the user picks a menu item.
    void clickTrayMenuItem(const std::string& service, const std::string& label) const {
        const int id = menuItemId(trayMenuLayout(service), label);
        ASSERT_GE(id, 0) << label << " is not in the menu";
        const auto result =
            run("gdbus call --session --dest " + service +
                " --object-path /MenuBar --method com.canonical.dbusmenu.Event -- " +
                std::to_string(id) + " clicked '<0>' 0 2>&1");
        EXPECT_EQ(result.status, 0) << result.output;
    }

    std::filesystem::path trayRecord_;
    std::unique_ptr<ChildProcess> trayHost_;
};

TEST_F(Shell, TheFirstLaunchWelcomesAndLeadsIntoThePreferencesOnlyOnce) {
    writePreferencesText("{}");
    startWaypointer();
    waitForWindow(welcomeTitle);
    screenshot("shell-welcome");
    expectEveryControlNamed(welcomeTitle);

    press(welcomeTitle, "Open Preferences");
    waitFor([&] { return showing(preferencesTitle) && !showing(welcomeTitle); }, 20,
            "the preferences to take the welcome's place");
    const auto stored = nlohmann::json::parse(readFile(preferencesFile_));
    EXPECT_EQ(stored.value("lastVersion", ""), WAYPOINTER_BUILD_NUMBER);
    EXPECT_EQ(stored.value("reticleFlags", 0), 0x180000);

    stopWaypointer();
    startWaypointer();
    // Opening the preferences comes after anything the launch showed.
    startAgainUntil([&] { return showing(preferencesTitle); }, "a second start to open them");
    EXPECT_FALSE(showing(welcomeTitle));
}

TEST_F(Shell, TheTrayMenuListsTheCellsAndPerformsThem) {
    writePreferences({{"mainReticleSpec", cells().dump()}});
    startTrayHost();
    startWaypointer();
    const std::string service = trayItemService();
    std::string layout;
    waitFor(
        [&] {
            layout = trayMenuLayout(service);
            return menuItemId(layout, "FixtureRight") >= 0;
        },
        20, "the cells in the tray menu");
    for (const char* label :
         {"Preferences…", "About Waypointer", "Quit Waypointer", "FixtureTop"}) {
        EXPECT_GE(menuItemId(layout, label), 0) << label << " missing from " << layout;
    }

    clickTrayMenuItem(service, "FixtureTop");
    waitFor([&] { return startsOf("fixture-top") == 1; }, 20, "FixtureTop to start");
    EXPECT_EQ(startsOf("fixture-right"), 0);
}

// Whether the process has loaded the library (its file name without the version).
bool hasLoaded(pid_t process, const std::string& library) {
    return readFile("/proc/" + std::to_string(process) + "/maps").find("/" + library + ".so") !=
           std::string::npos;
}

TEST_F(Shell, TheAboutWindowShowsTheBuildsVersionAndAnUpdateCheckFindsANewerRelease) {
    const auto feed = root_ / "release feed.json";
    writeFile(feed, R"({"version": "99.0.0", "url": "https://example.org/waypointer"})");
    writePreferences({{"updateFeedURL", "file://" + feed.string()}});
    startTrayHost();
    startWaypointer();
    clickTrayMenuItem(trayItemService(), aboutTitle);
    waitForWindow(aboutTitle);
    screenshot("shell-about");
    expectEveryControlNamed(aboutTitle);
    EXPECT_TRUE(
        windowHasText(aboutTitle, "Version " WAYPOINTER_VERSION " (" WAYPOINTER_BUILD_NUMBER ")"));
    EXPECT_TRUE(windowHasText(aboutTitle, "GNU General Public License, version 3 or later"));
    EXPECT_TRUE(windowHasText(aboutTitle, "push button\tClose"));

    // Qt Network (some 1.7 MiB resident with what it brings) loads for the check only.
    EXPECT_FALSE(hasLoaded(waypointer_->pid(), "libQt6Network"));
    press(aboutTitle, "Check for Updates…");
    waitForWindow(updateTitle);
    EXPECT_TRUE(windowHasText(updateTitle, "Waypointer 99.0.0 is available"));
    EXPECT_TRUE(hasLoaded(waypointer_->pid(), "libQt6Network"));
    expectEveryControlNamed(updateTitle);
    screenshot("shell-update");
}

// Whether the program's icon window sits inside another window, as a tray embeds it; the
// program's top-level windows are listed with five spaces before them.
bool iconEmbedded() {
    static const std::regex nested(
        R"(\n {6,}0x[0-9a-f]+ "waypointer": \("waypointer" "waypointer"\))");
    return std::regex_search(run("xwininfo -root -tree").output, nested);
}

// The top edge of the popped-up menu, -1 while it is not showing.
int menuTop() {
    const auto found = run("xdotool search --onlyvisible --name " + quoted(menuTitle) +
                           " getwindowgeometry 2>/dev/null");
    static const std::regex position(R"(Position: -?\d+,(-?\d+))");
    std::smatch match;
    return std::regex_search(found.output, match, position) ? std::stoi(match[1]) : -1;
}

// trayer is an XEmbed system tray, the older kind that shows the icon in a window of its own.
// It starts after the program, as a panel that starts late would.
TEST_F(Shell, ATrayStartedLaterGetsTheIconAndASecondStartOpensItsMenuWithRelaunchOpensMenu) {
    writePreferences({{"mainReticleSpec", cells().dump()}, {"relaunchOpensMenu", true}});
    startWaypointer();
    ChildProcess trayer({"/usr/bin/trayer", "--edge", "top", "--align", "right", "--widthtype",
                         "request", "--height", "28", "--transparent", "false"},
                        environment(), root_ / "trayer.stderr");
    waitFor(iconEmbedded, 20, "the icon in the tray");
    EXPECT_EQ(
        countLines(waypointerErrors_, "com-quillbyte-Waypointer the desktop has no system tray"),
        1);

    startAgainUntil([] { return menuTop() >= 0; }, "a second start to open the menu");
    // Below the icon in the tray at the screen's top edge, not at the pointer in its middle.
    EXPECT_LT(menuTop(), 100);
    screenshot("shell-tray-menu");
    EXPECT_FALSE(showing(preferencesTitle));

    // The menu has the keyboard: Up from the top wraps to its last item, Quit, and once more to
    // the last cell, the right one.
    xdotool("key Up Up Return");
    waitFor([&] { return startsOf("fixture-right") == 1; }, 20, "FixtureRight to start");
    waitFor([] { return menuTop() < 0; }, 20, "the menu to close");
    EXPECT_EQ(startsOf("fixture-top"), 0);
}

}  // namespace
}  // namespace waypointer::e2e
