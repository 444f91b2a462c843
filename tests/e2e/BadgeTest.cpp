#include <gtest/gtest.h>
#include <signal.h>

#include "WaypointerDesktop.hpp"

namespace waypointer::e2e {
namespace {

// The right cell's 70-pixel picture is centred 90 pixels right of the panel's centre, at
// (730, 512). Its badge is a red circle of about 25 pixels centred 21 pixels right of and 21
// above the picture's centre; the spot lies in its left half, clear of the white digit.
constexpr int badgeX = 730 + 21 - 9;
constexpr int badgeY = 512 - 21 - 2;
constexpr int badgeSpot = 4;

class Badges : public WaypointerDesktop {
protected:
    // The fixture app in the right cell, with badges on.
    void placeMailApp() {
        installFixtureApp("mail-app", "MailApp", "text-x-generic");
        writePreferences(
            {{"mainReticleSpec",
              nlohmann::json{{"id", 0}, {"r", {{"stringValue", "mail-app"}, {"type", 0}}}}.dump()},
             {"showBadges", 1}});
    }

    std::filesystem::path record() const { return root_ / "publisher.record"; }

    // Starts publishing the count 3 for the fixture app.
    std::unique_ptr<ChildProcess> startPublisher() {
        auto publisher = std::make_unique<ChildProcess>(
            std::vector<std::string>{WAYPOINTER_FIXTURE_BADGE_PUBLISHER, "--app", "mail-app",
                                     "--count", "3", "--record", record().string()},
            environment(), root_ / "publisher.stderr");
        waitFor([&] { return countLines(record(), "shown 3") == 1; }, 10,
                "the count to be published");
        return publisher;
    }

    bool badgeShown(const std::string& shot) const {
        const Rgb color = meanColor(shot, badgeX, badgeY, badgeSpot, badgeSpot);
        return color.red > 180 && color.green < 110 && color.blue < 110;
    }
    // The white page of the fixture app's icon, where no badge covers it.
    bool pictureShown(const std::string& shot) const { return brightnessAt(shot, 730, 530) > 150; }

    // Summons the panel without selecting a cell and waits until the screen shows what is asked.
    void summonUntil(const std::function<bool(const std::string&)>& shows,
                     const std::string& screenshotName, const std::string& what) {
        summonAndMove(10, 0);
        waitFor([&] { return reticleVisible(); }, 10, "the reticle to show");
        waitFor([&] { return shows(screenshot(screenshotName)); }, 10, what);
        releaseModifiers();
        waitFor([&] { return !reticleVisible(); }, 10, "the reticle to close");
    }
};

TEST_F(Badges, ACountPublishedForACellsAppShowsOnTheCellWhileItIsShown) {
    placeMailApp();
    startWaypointer();
    const auto publisher = startPublisher();
    summonUntil([&](const std::string& shot) { return badgeShown(shot) && pictureShown(shot); },
                "badge-shown", "the red badge on the right cell");

    ::kill(publisher->pid(), SIGUSR1);
    waitFor([&] { return countLines(record(), "hidden") == 1; }, 10, "the count to be hidden");
    summonUntil([&](const std::string& shot) { return !badgeShown(shot) && pictureShown(shot); },
                "badge-hidden", "the right cell without its badge");
}

TEST_F(Badges, ACountPublishedBeforeTheStartShowsToo) {
    placeMailApp();
    const auto publisher = startPublisher();
    startWaypointer();
    summonUntil([&](const std::string& shot) { return badgeShown(shot) && pictureShown(shot); },
                "badge-published-before", "the red badge on the right cell");
}

}  // namespace
}  // namespace waypointer::e2e
