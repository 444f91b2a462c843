#include <gtest/gtest.h>

#include <sstream>

#include "WaypointerDesktop.hpp"

namespace waypointer::e2e {
namespace {

// The preferences window driven through the accessibility bus, as assistive technology drives
// it: controls are found by their accessible names. Every change takes effect in the running
// program and lands in the preferences file.
const std::string preferencesTitle = "Waypointer Preferences";
const std::string appListTitle = "Applications";

class Preferences : public WaypointerDesktop {
protected:
    void SetUp() override {
        WaypointerDesktop::SetUp();
        // Qt offers its widgets to assistive technology only when asked to.
        extraEnvironment_["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1";
        installFixtureApp("fixture-one", "FixtureOne");
        installFixtureApp("fixture-two", "FixtureTwo");
    }

    // A second start opens the preferences once the first second after launching is over.
    void openPreferences() {
        waitFor(
            [&] {
                runWaypointer({});
                return windowVisible(preferencesTitle);
            },
            20, "a second start to open the preferences");
    }

    static bool windowVisible(const std::string& title) {
        return !run("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null")
                    .output.empty();
    }

    // Runs a command of the accessibility driver on a control of the window until the control
    // is there, and returns what it printed.
    static std::string atspi(const std::string& command, const std::string& window,
                             const std::string& control, const std::string& argument = "") {
        const std::string commandLine = "/usr/bin/python3 " WAYPOINTER_ATSPI_DRIVER " " + command +
                                        " waypointer '" + window + "' '" + control + "' " +
                                        argument + " 2>&1";
        CommandResult result;
        waitFor(
            [&] {
                result = run(commandLine);
                return result.status == 0;
            },
            20, command + " " + control + " in " + window);
        return result.output;
    }
    static std::string preferences(const std::string& command, const std::string& control,
                                   const std::string& argument = "") {
        return atspi(command, preferencesTitle, control, argument);
    }

    nlohmann::json stored(const std::string& key) const {
        const auto preferences = nlohmann::json::parse(readFile(preferencesFile_), nullptr, false);
        return preferences.is_object() && preferences.contains(key) ? preferences[key]
                                                                    : nlohmann::json();
    }
    // A cell of a set as the preferences file holds it.
    nlohmann::json storedCell(const std::string& set, const std::string& position) const {
        const nlohmann::json text = stored(set);
        if (!text.is_string()) {
            return nullptr;
        }
        const auto cells = nlohmann::json::parse(text.get<std::string>(), nullptr, false);
        return cells.is_object() && cells.contains(position) ? cells[position] : nullptr;
    }
    void waitForStored(const std::string& key, const nlohmann::json& value) const {
        waitFor([&] { return stored(key) == value; }, 10, key + " to be stored as " + value.dump());
    }

    static std::pair<int, int> centreOf(const std::string& window, const std::string& control) {
        std::istringstream point(atspi("centre", window, control));
        std::pair<int, int> centre{-1, -1};
        point >> centre.first >> centre.second;
        return centre;
    }

    // Holds the modifier keys with the pointer at the screen centre and moves it by (dx, dy);
    // returns once the program has handled both.
    void holdAndMove(const std::string& keys, int dx, int dy) const {
        xdotool("mousemove 640 512");
        xdotool("keydown " + keys);
        settle();
        xdotool("mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(dy));
        settle();
    }
};

const nlohmann::json fixtureOneCell = {{"stringValue", "fixture-one"}, {"type", 0}};

// Alt + Super aims at the left cell and Control + Super, later, at the right one: only the
// right one's application starts.
TEST_F(Preferences, TheSummoningKeysChangeWithoutARestart) {
    writePreferences(
        {{"mainReticleSpec", cellSet(0, {{"r", "fixture-one"}, {"l", "fixture-two"}}).dump()}});
    startWaypointer();
    openPreferences();
    EXPECT_EQ(preferences("state", "Fn"), "unchecked\ndisabled\n")
        << "X11 has no function modifier";

    preferences("press", "Alt");
    preferences("press", "Control");
    waitForStored("reticleFlags", 0x140000);

    holdAndMove("alt+super", -100, 0);
    xdotool("keyup alt+super");
    settle();

    holdAndMove("ctrl+super", 100, 0);
    waitFor([&] { return reticleVisible(); }, 10, "Control + Super to summon");
    xdotool("keyup ctrl+super");
    waitFor([&] { return startsOf("fixture-one") == 1; }, 10, "fixture-one to start");
    EXPECT_EQ(startsOf("fixture-two"), 0) << "Alt + Super summons no more";
}

// The preferences file edited by hand while the program runs: the edited cells take effect at
// once, and a later change in the window keeps every edited key.
TEST_F(Preferences, AHandEditWhileRunningTakesEffectAndSurvivesTheNextWrite) {
    writePreferences({{"mainReticleSpec", cellSet(0, {{"r", "fixture-one"}}).dump()}});
    startWaypointer();

    writePreferences(
        {{"mainReticleSpec", cellSet(0, {{"r", "fixture-two"}}).dump()}, {"showTags", 2}});
    waitFor(
        [&] {
            holdAndMove("alt+super", 100, 0);
            releaseModifiers();
            settle();
            return startsOf("fixture-two") == 1;
        },
        20, "the edited right cell to start fixture-two");

    openPreferences();
    preferences("set-value", "Nothing selected within", "80");
    waitForStored("safeAreaSize", 80);
    EXPECT_EQ(stored("showTags"), 2);
    EXPECT_EQ(storedCell("mainReticleSpec", "r"),
              (nlohmann::json{{"stringValue", "fixture-two"}, {"type", 0}}));
}

// A move of 50 points lies within a safe area of 80 but beyond one of 25.
TEST_F(Preferences, TheSafeAreaDecidesWhatAShortMoveSelects) {
    writePreferences(
        {{"mainReticleSpec", cellSet(0, {{"r", "fixture-one"}, {"l", "fixture-two"}}).dump()}});
    startWaypointer();
    openPreferences();

    preferences("set-value", "Nothing selected within", "80");
    waitForStored("safeAreaSize", 80);
    holdAndMove("alt+super", 50, 0);
    releaseModifiers();
    waitFor([&] { return !reticleVisible(); }, 10, "the reticle to close");

    preferences("set-value", "Nothing selected within", "25");
    waitForStored("safeAreaSize", 25);
    holdAndMove("alt+super", -50, 0);
    releaseModifiers();
    waitFor([&] { return startsOf("fixture-two") == 1; }, 10, "fixture-two to start");
    EXPECT_EQ(startsOf("fixture-one"), 0);
}

// A screen reader hears a slider's value as the screen shows it, and "Hold:" with each key.
TEST_F(Preferences, AScreenReaderHearsTheShownValuesAndTheKeysLabel) {
    startWaypointer();
    openPreferences();
    preferences("press", "Far");
    preferences("set-value", "Selection ends beyond", "300");
    waitForStored("outerSafeArea", 300);
    EXPECT_EQ(preferences("description", "Selection ends beyond"), "300 points\n");
    preferences("set-value", "Selection ends beyond", "1001");
    waitForStored("outerSafeArea", 1001);
    EXPECT_EQ(preferences("description", "Selection ends beyond"), "No limit\n");
    EXPECT_NE(preferences("relations", "Super").find("Hold:"), std::string::npos);
}

TEST_F(Preferences, AnAppChosenFromAPositionsMenuStartsFromThatCell) {
    writePreferences(nlohmann::json::object());
    startWaypointer();
    openPreferences();
    screenshot("preferences-near-tab");
    preferences("popup", "Top, near");
    screenshot("preferences-position-chooser");
    xdotool("key Escape");

    // The row is selected through the accessibility bus, and Return chooses it.
    preferences("choose", "Top, near", "FixtureOne");
    xdotool("key Return");
    waitFor([&] { return storedCell("mainReticleSpec", "t") == fixtureOneCell; }, 10,
            "the near top cell to be stored");
    EXPECT_EQ(preferences("description", "Top, near"), "FixtureOne\n");

    summonMoveAndRelease(0, -100);
    waitFor([&] { return startsOf("fixture-one") == 1; }, 10, "fixture-one to start");
}

// The drag itself is XTest input between the places the accessibility bus gives.
TEST_F(Preferences, AnAppDraggedFromTheAppListFillsAFarCell) {
    writePreferences(nlohmann::json::object());
    startWaypointer();
    openPreferences();
    preferences("press", "Far");
    screenshot("preferences-far-tab");
    preferences("press", "Show App List…");
    waitFor([] { return windowVisible(appListTitle); }, 10, "the app list to show");
    // Beside the preferences, not over them.
    xdotool("search --onlyvisible --name '^Waypointer Preferences$' windowmove --sync 0 0");
    xdotool("search --onlyvisible --name '^Applications$' windowmove --sync 900 0");
    const auto [rowX, rowY] = centreOf(appListTitle, "FixtureOne");
    screenshot("app-list");
    const auto [buttonX, buttonY] = centreOf(preferencesTitle, "Right, far");

    xdotool("mousemove " + std::to_string(rowX) + " " + std::to_string(rowY));
    xdotool("mousedown 1");
    for (int step = 1; step <= 10; ++step) {
        xdotool("mousemove " + std::to_string(rowX + (buttonX - rowX) * step / 10) + " " +
                std::to_string(rowY + (buttonY - rowY) * step / 10));
    }
    xdotool("mouseup 1");
    waitFor([&] { return storedCell("farReticleSpec", "r") == fixtureOneCell; }, 10,
            "the far right cell to be stored");
    EXPECT_EQ(preferences("description", "Right, far"), "FixtureOne\n");

    summonMoveAndRelease(300, 0);
    waitFor([&] { return startsOf("fixture-one") == 1; }, 10, "fixture-one to start");
}

}  // namespace
}  // namespace waypointer::e2e
