#include <gtest/gtest.h>

#include <regex>

#include "WaypointerDesktop.hpp"

namespace waypointer::e2e {
namespace {

// Pictures are 70 points wide and 90 points apart; the panel is 286 points wide.
constexpr int step = 90;
constexpr int halfPanel = 143;

nlohmann::json appCell(const std::string& bundleId) {
    return {{"stringValue", bundleId}, {"type", 0}};
}

// Where the panel shows on the screen and what lies beneath it.
class Panel : public WaypointerDesktop {
protected:
    // The pointer's position in X's pixels (origin top left).
    std::pair<int, int> pointer() const {
        const std::string text = run("xdotool getmouselocation").output;
        std::smatch match;
        if (!std::regex_search(text, match, std::regex("x:(-?\\d+) y:(-?\\d+)"))) {
            ADD_FAILURE() << "no pointer location in: " << text;
            return {-1, -1};
        }
        return {std::stoi(match[1]), std::stoi(match[2])};
    }

    // Whether the picture centred at (x, y) is drawn: every picture of these tests is white.
    bool pictureShownAt(const std::string& shot, int x, int y) const {
        return brightnessAt(shot, x, y) > 150;
    }
};

TEST_F(Panel, TheAppLeftBehindShowsInTheCentreAfterAHover) {
    installFixtureApp("page-app", "PageApp", "text-x-generic");
    installFixtureApp("terminal-app", "TerminalApp", "utilities-terminal");
    writePreferences(
        {{"mainReticleSpec", nlohmann::json{{"id", 0}, {"r", appCell("terminal-app")}}.dump()},
         {"hoverMillis", 300}});
    startWaypointer();
    const auto page = startWindow("PageApp");
    xdotool("search --class PageApp windowmove 900 40");

    summonAndMove(step, 0);  // onto the right cell's picture, and resting there
    waitFor([&] { return reticleVisible(); }, 10, "the reticle to show");
    // The panel showed with that move; the next one finds the pointer over the picture.
    xdotool("mousemove_relative -- 1 0");
    waitFor([&] { return startsOf("terminal-app") == 1; }, 10, "the hover to start the app");
    // The page app, in front when the panel showed, is one move away: its white page fills the
    // centre, which an empty centre leaves black.
    std::string shot;
    waitFor(
        [&] {
            shot = screenshot("centre-after-hover");
            return pictureShownAt(shot, 640, 512);
        },
        10, "the page app's picture in the centre cell");
    xdotool("mousemove_relative -- -" + std::to_string(step + 1) + " 0");
    releaseModifiers();
}

TEST_F(Panel, ASummoningDuringTheFadeElsewhereShowsWhatLiesBeneathItsNewPlace) {
    installFixtureApp("page-app", "PageApp", "text-x-generic");
    writePreferences(
        {{"mainReticleSpec", nlohmann::json{{"id", 0}, {"l", appCell("page-app")}}.dump()}});
    startWaypointer();
    const auto backdrop = startWindow("Backdrop");
    // A white window under the first place; the second place has only the black desktop.
    xdotool("search --class Backdrop windowsize 600 500 windowmove 340 262");

    summonAndMove(10, 0);
    waitFor([&] { return pictureShownAt(screenshot("fade-first-place"), 640, 512); }, 10,
            "the white window to show through the empty centre");
    // Let go and summon again at once elsewhere, while the first panel is still fading out.
    xdotool("keyup alt+super mousemove 200 850 keydown alt+super");
    settle();
    xdotool("mousemove_relative -- 10 0");
    // The left picture shows the panel's new place; its empty centre must show the black
    // desktop there, not the white window beneath the first place.
    std::string shot;
    waitFor(
        [&] {
            shot = screenshot("fade-second-place");
            return pictureShownAt(shot, 200 - step, 850) && brightnessAt(shot, 200, 850) < 40;
        },
        10, "the desktop beneath the new place to show through the empty centre");
    releaseModifiers();
}

TEST_F(Panel, AtAScreenCornerThePanelStaysOnScreenAndEveryCellCanBeReached) {
    std::map<std::string, std::string> cells;
    nlohmann::json set = {{"id", 0}};
    for (const std::string position : {"tl", "t", "tr", "l", "r", "bl", "b", "br"}) {
        installFixtureApp("page-" + position, "Page", "text-x-generic");
        set[position] = appCell("page-" + position);
    }
    writePreferences({{"mainReticleSpec", set.dump()}});
    startWaypointer();

    xdotool("mousemove 3 3");
    xdotool("keydown alt+super");
    settle();
    xdotool("mousemove_relative -- 10 10");
    waitFor([&] { return reticleVisible(); }, 10, "the reticle to show");
    // The panel lies in the screen's top-left corner; the pointer moved along with it and keeps
    // its offset from the panel's centre.
    std::string shot;
    waitFor(
        [&] {
            shot = screenshot("panel-at-corner");
            return pictureShownAt(shot, halfPanel - step, halfPanel - step);
        },
        10, "the top-left picture on the screen");
    for (const int row : {-1, 0, 1}) {
        for (const int column : {-1, 0, 1}) {
            if (row != 0 || column != 0) {
                EXPECT_TRUE(pictureShownAt(shot, halfPanel + column * step, halfPanel + row * step))
                    << "cell at column " << column << ", row " << row;
            }
        }
    }
    EXPECT_EQ(pointer(), std::make_pair(halfPanel + 10, halfPanel + 10));

    xdotool("mousemove_relative -- -100 -100");
    releaseModifiers();
    waitFor([&] { return startsOf("page-tl") == 1; }, 10, "the top-left cell's app to start");
}

}  // namespace
}  // namespace waypointer::e2e
