#include <gtest/gtest.h>
#include <signal.h>
#include <sys/xattr.h>

#include <sstream>

#include "WaypointerDesktop.hpp"

namespace waypointer::e2e {
namespace {

// Gives each test two installed apps to put in cells; a test that needs others installs them
// itself before it starts Waypointer.
class Summoning : public WaypointerDesktop {
protected:
    void SetUp() override {
        WaypointerDesktop::SetUp();
        installFixtureApp("fixture-one", "FixtureOne");
        installFixtureApp("fixture-two", "FixtureTwo");
    }
};

TEST_F(Summoning, ReleasingOverACellStartsItsAppOnceThenBringsItForward) {
    // The cell keys name directions from the centre: r is the right cell, which a move of (100, 0)
    // reaches.
    writePreferences({{"mainReticleSpec", cellSet(0, {{"r", "fixture-one"}}).dump()}});
    startWaypointer();

    summonMoveAndRelease(100, 0);
    waitFor([&] { return startsOf("fixture-one") == 1; }, 10, "fixture-one to start");
    waitFor([&] { return activeWindowClass().find("FixtureOne") != std::string::npos; }, 10,
            "fixture-one's window to become active");

    // Another application comes to the front; summoning again brings the running one back.
    ChildProcess other({WAYPOINTER_FIXTURE_APP, "--class", "Bystander", "--record",
                        (root_ / "bystander.starts").string()},
                       {}, root_ / "bystander.stderr");
    // The bystander has to be in front before the second summon, or the wait for FixtureOne below
    // would pass at once without any activation.
    waitFor([&] { return activeWindowClass().find("Bystander") != std::string::npos; }, 10,
            "the bystander to become active");

    summonMoveAndRelease(100, 0);
    waitFor([&] { return activeWindowClass().find("FixtureOne") != std::string::npos; }, 10,
            "fixture-one to be activated");
    // A cell that launched its app again instead of raising the running one would make this 2.
    EXPECT_EQ(startsOf("fixture-one"), 1);
}

// Summoned 3 points from the top-left corner, the pointer cannot move the display distance;
// the device's motion toward the corner shows the panel, which from then on can be pointed at.
TEST_F(Summoning, AtTheCornerTheDisplayDistanceCountsTheMotionTheEdgeStops) {
    writePreferences({{"mainReticleSpec", cellSet(0, {{"tl", "fixture-one"}}).dump()},
                      {"reticleDisplayMinDist", 5}});
    startWaypointer();

    xdotool("mousemove 3 3");
    xdotool("keydown alt+super");
    settle();
    xdotool("mousemove_relative -- -3 -3");
    xdotool("mousemove_relative -- -2 -2");  // the pointer stays in the corner
    waitFor([&] { return reticleVisible(); }, 10, "the reticle to show");
    xdotool("mousemove_relative -- -40 -40");
    releaseModifiers();
    waitFor([&] { return startsOf("fixture-one") == 1; }, 10, "the top-left cell's app to start");
}

// The application shows its window only when told, and then does not take the focus itself.
TEST_F(Summoning, ChoosingAnAppAgainWhileItStartsBringsForwardTheOneStarting) {
    // With the window held back and not taking the focus, only Waypointer can bring it to the
    // front, so the active window below proves that the second choice was remembered.
    installFixtureApp("fixture-slow", "FixtureSlow", "utilities-terminal",
                      "--hold-window --no-focus-on-map");
    writePreferences(
        {{"mainReticleSpec", cellSet(0, {{"r", "fixture-slow"}, {"l", "fixture-one"}}).dump()}});
    startWaypointer();

    summonMoveAndRelease(100, 0);
    waitFor([&] { return startsOf("fixture-slow") == 1; }, 10, "fixture-slow to start");
    summonMoveAndRelease(100, 0);
    // The second choice must be dealt with while the app still has no window. Signalling sooner
    // could turn this into the plain case of raising a running app.
    settle();
    // SIGUSR1 tells the fixture to show the window it holds. It goes to the first process, the one
    // whose start was recorded.
    kill(firstProcessOf("fixture-slow"), SIGUSR1);
    waitFor([&] { return activeWindowClass().find("FixtureSlow") != std::string::npos; }, 10,
            "fixture-slow's window to appear and come to the front");

    // A second start of fixture-slow, made at the second choosing, would be recorded before
    // this later start of fixture-one.
    summonMoveAndRelease(-100, 0);
    waitFor([&] { return startsOf("fixture-one") == 1; }, 10, "fixture-one to start");
    EXPECT_EQ(startsOf("fixture-slow"), 1);
}

TEST_F(Summoning, LettingGoOnTheFolderTheHoverOpenedOpensItNoMore) {
    installFixtureApp("fixture-folders", "Folders");
    // Makes the fixture the default handler for directories, so that each folder opened leaves a
    // line in the fixture's start record.
    writeFile(configHome_ / "mimeapps.list",
              "[Default Applications]\ninode/directory=fixture-folders.desktop\n");
    const auto right = root_ / "right-folder", left = root_ / "left-folder";
    std::filesystem::create_directories(right);
    std::filesystem::create_directories(left);
    // Type 1 marks a cell whose stringValue is a folder's path; elsewhere in these tests 0 stands
    // for an application and 2 for the last app.
    const nlohmann::json cells = {{"id", 0},
                                  {"r", {{"stringValue", right.string()}, {"type", 1}}},
                                  {"l", {{"stringValue", left.string()}, {"type", 1}}}};
    writePreferences({{"mainReticleSpec", cells.dump()}, {"hoverMillis", 300}});
    startWaypointer();
    // Counts the recorded starts whose last argument is the folder. The leading space ties the
    // match to the start of an argument: a line ending in " /x/right-folder" counts for
    // /x/right-folder but not for /x/left-folder. The file is read afresh on each call, so the
    // lambda can be polled.
    const auto timesOpened = [&](const std::filesystem::path& folder) {
        std::istringstream lines(readFile(root_ / "fixture-folders.starts"));
        int count = 0;
        for (std::string line; std::getline(lines, line);) {
            count += line.ends_with(" " + folder.string()) ? 1 : 0;
        }
        return count;
    };

    summonAndMove(100, 0);
    waitFor([&] { return reticleVisible(); }, 10, "the reticle to show");
    xdotool("mousemove_relative 1 0");  // now resting on the right cell's picture
    // The modifiers are still held here, so this opening can only come from the 300 ms hover and
    // not from a release.
    waitFor([&] { return timesOpened(right) == 1; }, 10, "the hover to open the right folder");
    releaseModifiers();
    waitFor([&] { return !reticleVisible(); }, 10, "the reticle to close");

    // Opened after the release, the left folder shows that whatever the release opened has
    // been opened by then.
    summonMoveAndRelease(-100, 0);
    waitFor([&] { return timesOpened(left) == 1; }, 10, "the left folder to open");
    // The hover accounts for the one opening; a release that opened the folder as well would make
    // it 2.
    EXPECT_EQ(timesOpened(right), 1);
}

// Chooses the same cell three times: the first starts the app, the second hides it because it is
// in front, and the third shows it again.
TEST_F(Summoning, WithHideFrontmostTheCellThatHidItsAppBringsItBack) {
    writePreferences(
        {{"mainReticleSpec", cellSet(0, {{"r", "fixture-one"}}).dump()}, {"hideFrontmost", 1}});
    startWaypointer();
    const auto fixtureOneInFront = [&] {
        return activeWindowClass().find("FixtureOne") != std::string::npos;
    };

    summonMoveAndRelease(100, 0);
    waitFor(fixtureOneInFront, 10, "fixture-one to start and come to the front");
    summonMoveAndRelease(100, 0);
    // The third choice must find the app already hidden; made too early, it would still see it in
    // front.
    waitFor([&] { return !fixtureOneInFront(); }, 10, "fixture-one to be hidden");
    summonMoveAndRelease(100, 0);
    waitFor(fixtureOneInFront, 10, "fixture-one to come back");
    // Coming back has to mean showing the old window, since a fresh launch would also satisfy the
    // wait above.
    EXPECT_EQ(startsOf("fixture-one"), 1);
}

// Fills the eight cells around the centre with the same bright picture, then samples the middle of
// all nine places. A panel that was off centre or spaced differently would put some sample outside
// its picture.
TEST_F(Summoning, ThePanelShowsItsCellsCentredOnThePointer) {
    const std::vector<std::string> positions = {"tl", "t", "tr", "l", "r", "bl", "b", "br"};
    std::map<std::string, std::string> cells;
    for (const auto& position : positions) {
        installFixtureApp("page-" + position, "Page", "text-x-generic");
        cells[position] = "page-" + position;
    }
    writePreferences({{"mainReticleSpec", cellSet(0, cells).dump()}});
    startWaypointer();

    summonAndMove(10, 0);  // shown, and still within the safe area: nothing highlighted
    // The pointer sat at (640, 512); pictures are 70 points wide, 90 points apart. Every
    // configured picture is a white page; the empty centre shows the black desktop.
    const int step = 90;
    std::string shot;
    // Each try takes a new screenshot, and the one that passes is kept for the checks below. The
    // top left picture, at (550, 422), serves as the sign that the panel has been drawn.
    waitFor(
        [&] {
            shot = screenshot("reticle");
            return brightnessAt(shot, 640 - step, 512 - step) > 150;
        },
        10, "the panel's pictures to be drawn");
    // The checks read the shot already taken, so the panel may close now. The pointer is still in
    // the safe area, so letting go starts nothing.
    releaseModifiers();

    for (int row = -1; row <= 1; ++row) {
        for (int column = -1; column <= 1; ++column) {
            // For example, column -1 and row 1 give (550, 602), the bottom left cell.
            const int brightness = brightnessAt(shot, 640 + column * step, 512 + row * step);
            if (row == 0 && column == 0) {
                EXPECT_LT(brightness, 40) << "the centre cell";
            } else {
                EXPECT_GT(brightness, 150) << "cell at column " << column << ", row " << row;
            }
        }
    }
}

TEST_F(Summoning, ALastAppCellShowsAndBringsBackTheAppUsedBefore) {
    installFixtureApp("page-app", "PageApp", "text-x-generic");
    installFixtureApp("terminal-app", "TerminalApp", "utilities-terminal");
    nlohmann::json cells = {{"id", 0}, {"l", {{"stringValue", ""}, {"type", 2}}}};
    writePreferences({{"mainReticleSpec", cells.dump()}});
    startWaypointer();

    // Returns the process so that the caller keeps it running; dropping the result would end the
    // app the test relies on.
    const auto startFixture = [&](const std::string& windowClass) {
        auto app = startWindow(windowClass);
        // Out of the way of the panel, which the screenshot reads.
        xdotool("search --class " + windowClass + " windowmove 900 40");
        return app;
    };
    // The order matters: with the terminal started last and in front, the page app is the one used
    // before it.
    const auto page = startFixture("PageApp");
    const auto terminal = startFixture("TerminalApp");

    // The left cell shows the page app's white page, not the terminal's dark icon.
    summonAndMove(-10, 0);
    std::string shot;
    waitFor(
        [&] {
            shot = screenshot("last-app");
            return brightnessAt(shot, 640 - 90, 512) > 150;
        },
        10, "the last app's picture in the left cell");
    // Together with the first 10 points this makes 100 to the left, which reaches the left cell.
    // The -- keeps xdotool from reading -90 as an option.
    xdotool("mousemove_relative -- -90 0");
    releaseModifiers();

    waitFor([&] { return activeWindowClass().find("PageApp") != std::string::npos; }, 10,
            "the page app to come back to the front");
}

// Puts a running app in the right cell and a tagged folder in the left one, and looks for the mark
// under the running app by comparing two nearby points.
TEST_F(Summoning, WithTheBackgroundARunningAppsCellCarriesItsMark) {
    installFixtureApp("terminal-app", "TerminalApp", "utilities-terminal");
    const auto folder = root_ / "My Project Files";
    std::filesystem::create_directories(folder);
    const std::string tags = "Red,Blue";
    // The folder's tags only add to the screenshot; a file system without user attributes
    // leaves them out.
    setxattr(folder.c_str(), "user.xdg.tags", tags.data(), tags.size(), 0);
    nlohmann::json cells = {{"id", 0},
                            {"r", {{"stringValue", "terminal-app"}, {"type", 0}}},
                            {"l", {{"stringValue", folder.string()}, {"type", 1}}}};
    writePreferences({{"mainReticleSpec", cells.dump()}, {"background", 1}});
    startWaypointer();
    // The test starts the app itself instead of choosing its cell, so the mark must come from
    // Waypointer noticing a window of that class.
    ChildProcess terminal({WAYPOINTER_FIXTURE_APP, "--class", "TerminalApp", "--record",
                           (root_ / "terminal.starts").string()},
                          environment(), root_ / "terminal.stderr");
    waitFor([&] { return activeWindowClass().find("TerminalApp") != std::string::npos; }, 10,
            "the terminal to become active");
    // Moves the window clear of the panel, whose pixels are sampled below.
    xdotool("search --class TerminalApp windowmove 900 40");

    summonAndMove(10, 0);
    // The mark sits centred below the right cell's picture, dark on the light panel.
    const int markX = 640 + 90, markY = 512 + 39;
    std::string shot;
    waitFor(
        [&] {
            shot = screenshot("panel-background");
            // Samples 10 points beside the mark, where only the light background shows, so that
            // the wait does not depend on the mark itself.
            return brightnessAt(shot, markX - 10, markY) > 120;
        },
        10, "the panel background to be drawn");
    releaseModifiers();
    // Compares against the background next to it and not a fixed value: with a background of 200,
    // the mark must be darker than 140.
    EXPECT_LT(brightnessAt(shot, markX, markY), brightnessAt(shot, markX - 10, markY) - 60);
}

TEST_F(Summoning, ReleasingWithinTheSafeAreaPerformsNothing) {
    writePreferences(
        {{"mainReticleSpec", cellSet(0, {{"r", "fixture-one"}, {"l", "fixture-two"}}).dump()}});
    startWaypointer();

    // Twenty points towards the right cell are too few to leave the safe area, though the
    // direction is that of a filled cell.
    summonMoveAndRelease(20, 0);
    // A start the first release made would be recorded before this later one.
    summonMoveAndRelease(-100, 0);
    waitFor([&] { return startsOf("fixture-two") == 1; }, 10, "the left cell's app to start");

    EXPECT_EQ(startsOf("fixture-one"), 0);
}

// Both rings have an app in the bottom cell, so the distance alone decides which one starts.
TEST_F(Summoning, MovingBeyondTheFirstRingPerformsTheFarCell) {
    writePreferences({{"mainReticleSpec", cellSet(0, {{"b", "fixture-one"}}).dump()},
                      {"farReticleSpec", cellSet(1, {{"b", "fixture-two"}}).dump()}});
    startWaypointer();

    // X's y grows downwards: 250 points down the screen.
    summonMoveAndRelease(0, 250);

    waitFor([&] { return startsOf("fixture-two") == 1; }, 10, "the far cell's app to start");
    // Passing over the near cell on the way must not start its app.
    EXPECT_EQ(startsOf("fixture-one"), 0);
}

TEST_F(Summoning, ACorruptPreferencesFileIsKeptAsideAndDefaultsApply) {
    // The text breaks off inside the object, so it cannot be parsed as JSON.
    const std::string corrupt = "{\"reticleFlags\": 1572864, oops";
    writePreferencesText(corrupt);
    startWaypointer();

    std::filesystem::path keptAside;
    // Looks only in the directory of the preferences file and by part of the name, leaving the
    // exact name of the copy open.
    for (const auto& entry : std::filesystem::directory_iterator(preferencesFile_.parent_path())) {
        if (entry.path().filename().string().find("corrupt") != std::string::npos) {
            keptAside = entry.path();
        }
    }
    // Stops the test here, because the checks below read this path.
    ASSERT_FALSE(keptAside.empty()) << "no corrupt copy next to the preferences file";
    EXPECT_EQ(readFile(keptAside), corrupt);
    // The error output must name the copy, so that a user can find the old settings.
    EXPECT_NE(readFile(waypointerErrors_).find(keptAside.filename().string()), std::string::npos);
    // The first-launch values went into a fresh, valid file.
    const auto fresh = nlohmann::json::parse(readFile(preferencesFile_));
    EXPECT_EQ(fresh.at("reticleFlags"), 0x180000);
}

// A move between file systems that an earlier run was killed in while copying: the hidden,
// unfinished copy goes before this run takes any drop, and the item stays where it was.
TEST_F(Summoning, AMoveInterruptedInAnEarlierRunIsUndoneAtStart) {
    const std::filesystem::path notes = root_ / "Desktop" / "notes.txt";
    const std::filesystem::path unfinished =
        root_ / "Documents" / ".notes.txt.waypointer-00000000000000aa";
    std::filesystem::create_directories(notes.parent_path());
    std::filesystem::create_directories(unfinished.parent_path());
    writeFile(notes, "my notes");
    writeFile(unfinished, "my no");
    const std::filesystem::path journal = root_ / "state" / "waypointer";
    std::filesystem::create_directories(journal);
    writeFile(journal / "00000000000000aa-1.journal",
              nlohmann::json{{"kind", "move"},
                             {"source", notes.string()},
                             {"destination", (root_ / "Documents" / "notes.txt").string()},
                             {"staging", unfinished.string()},
                             {"aside", ""}}
                  .dump());

    startWaypointer();

    EXPECT_FALSE(std::filesystem::exists(unfinished));
    EXPECT_EQ(readFile(notes), "my notes");
    // What the running program keeps there (its lock, space set aside for its records) stays.
    for (const auto& entry : std::filesystem::directory_iterator(journal)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("00000000000000aa"))
            << entry.path();
    }
    EXPECT_NE(readFile(waypointerErrors_).find("Undid the interrupted move of"), std::string::npos);
}

}  // namespace
}  // namespace waypointer::e2e
