/*
 * Launches the app delegate over fake services and compares its status menu, as lines of text,
 * with the cells seeded in the store. Seeds and installed applications come first, then the
 * launch, then the checks. Rebuilds and some actions happen on a later turn of the fake queue, so
 * the tests run that queue before they look at the result. The last test leaves the delegate out
 * and steps a status item through its delays by moving the fake clock.
 */
#include <gtest/gtest.h>

#include "model/ReticleSpecModel.hpp"
#include "shell/AppDelegate.hpp"
#include "shell/StatusItem.hpp"
#include "support/ContextFixture.hpp"

namespace waypointer {
namespace {

using testing::ContextFixture;

class StatusMenuTest : public ContextFixture {
protected:
    // Seed the store before calling this, since the context and the delegate read it from here on.
    // The queue is moved on to the first menu refresh because the cell items are expected only
    // after it.
    void launch() {
        fakes.store.seed("lastVersion", "1");
        delegate_ = context().makeAppDelegate();
        delegate_->finishLaunching();
        fakes.queue.advance(AppDelegate::firstStatusMenuRefresh);
    }

    // Separators as "--" and their identifier, items by title.
    std::vector<std::string> menu() const {
        std::vector<std::string> lines;
        for (const auto& item : delegate_->statusMenu().items()) {
            lines.push_back(item.isSeparator ? "--" + item.identifier : item.title);
        }
        return lines;
    }

    // Takes the first item with the title. A missing title throws, which fails the test with the
    // title in the message instead of handing back something to check for.
    const MenuItem& item(const std::string& title) const {
        for (const auto& item : delegate_->statusMenu().items()) {
            if (item.title == title) {
                return item;
            }
        }
        throw std::runtime_error("no item " + title);
    }

    static nlohmann::json fileCell(const std::string& path) {
        return {{"stringValue", path}, {"type", 1}};
    }

    // Null until launch(), so menu() and item() must not be called before it. As a member of the
    // derived class it is destroyed before the context that made it, which belongs to the base.
    std::unique_ptr<AppDelegate> delegate_;
};

TEST_F(StatusMenuTest, ListsTheCellsOfBothSetsBetweenTheMenusOwnItemsAndQuitOneSeparatorPerGroup) {
    install("mail");
    install("notes");
    // The title expected below is "Notes Helper": both ".desktop" endings are dropped, not just
    // the last one.
    fakes.workspace.applicationFiles["/apps/notes.desktop"] = {"notes",
                                                               "Notes.desktop Helper.desktop"};
    // The cells are given out of order on purpose of the comparison: "tl" is listed before "br" in
    // the menu, though "br" comes first both here and alphabetically. The cells at "t" (not
    // installed), "l" (type 2), "r" (type 3) and "c" give no item.
    seedCells("mainReticleSpec", {{"id", 0},
                                  {"br", fileCell("/docs/report.pdf")},
                                  {"tl", appCell("notes")},
                                  {"t", appCell("not-installed")},
                                  {"l", {{"stringValue", ""}, {"type", 2}}},
                                  {"r", {{"stringValue", "mail"}, {"type", 3}}},
                                  {"c", appCell("mail")}});
    // The folder path ends in a slash and is still titled "docs". The cell at "tr" is listed
    // before the one at "b".
    seedCells("farReticleSpec", {{"id", 1}, {"b", appCell("mail")}, {"tr", fileCell("/docs/")}});
    launch();
    const std::vector<std::string> expected{
        "Preferences…",
        "About Waypointer",
        "--mainSpecSeparator",
        "Notes Helper",
        "report.pdf",
        "--farSpecSeparator",
        "docs",
        "mail",
        "--closingSeparator",
        "Quit Waypointer",
    };
    EXPECT_EQ(menu(), expected);
    // An application's icon is taken from its desktop file, a file's icon from its own path.
    EXPECT_EQ(item("Notes Helper").image, IconRef{"/apps/notes.desktop"});
    EXPECT_EQ(item("report.pdf").image, IconRef{"/docs/report.pdf"});

    // A rebuild replaces the cell items rather than adding to them.
    context().notifications().post(Notifications::appsUpdated);
    // The rebuild is put off to the queue; without this run the comparison would see the menu from
    // before the notification.
    fakes.queue.runPending();
    EXPECT_EQ(menu(), expected);
}

TEST_F(StatusMenuTest, AGroupWithoutApplicationsOrFilesGetsNoSeparatorAndRebuildsFollowTheCells) {
    seedCells("mainReticleSpec", {{"id", 0}, {"l", {{"stringValue", ""}, {"type", 2}}}});
    seedCells("farReticleSpec", {{"id", 1}, {"t", fileCell("/docs/a.txt")}});
    launch();
    EXPECT_EQ(menu(),
              (std::vector<std::string>{"Preferences…", "About Waypointer", "--farSpecSeparator",
                                        "a.txt", "--closingSeparator", "Quit Waypointer"}));

    auto& model = context().reticleSpecModel();
    // The two changes swap which group has an item, so the separator has to move from the far
    // group to the main one.
    model.setMainAction(Action{"/docs/b.txt", ActionType::file}, Directional::t);
    model.setFarAction(std::nullopt, Directional::t);
    context().notifications().post(Notifications::appsUpdated);
    EXPECT_EQ(menu().size(), 6u) << "rebuilt on a later turn of the queue";
    fakes.queue.runPending();
    EXPECT_EQ(menu(),
              (std::vector<std::string>{"Preferences…", "About Waypointer", "--mainSpecSeparator",
                                        "b.txt", "--closingSeparator", "Quit Waypointer"}));
}

TEST_F(StatusMenuTest, ACellItemPerformsItsActionAndOtherSendersNothing) {
    install("mail");
    seedCells("mainReticleSpec",
              {{"id", 0}, {"t", appCell("mail")}, {"b", fileCell("/docs/report.pdf")}});
    launch();

    // The recorded calls come in the opposite order to the clicks: the file is opened first,
    // because the application's launch is put off longer.
    item("mail").perform();
    item("report.pdf").perform();
    fakes.queue.runPending();
    EXPECT_EQ(fakes.workspace.calls,
              (std::vector<std::string>{"openPath /docs/report.pdf",
                                        "openApplication /apps/mail.desktop"}));

    // Two senders that must do nothing: one carries a plain string instead of an action, the other
    // an action that is neither an application nor a file. The count of calls stays at the two
    // made above.
    MenuItem stranger;
    stranger.representedObject = std::string("mail");
    StatusMenuCells cells(context().appDelegateServices().statusMenuCells);
    cells.executeActionWithSender(stranger);
    stranger.representedObject = Action{"", ActionType::lastApp};
    cells.executeActionWithSender(stranger);
    fakes.queue.runPending();
    EXPECT_EQ(fakes.workspace.calls.size(), 2u);
}

TEST_F(StatusMenuTest, TheItemIsMadeOnceAndShownUnlessTheUserHidIt) {
    launch();
    EXPECT_EQ(fakes.statusBar.itemsMade, 1);
    EXPECT_EQ(fakes.statusBar.image, "StatusTemplate");
    EXPECT_TRUE(fakes.statusBar.visible);

    context().defaults().hideMenuBarIcon().setValue(true);
    // A second install applies the changed setting to the item already there, so the count of
    // items made stays at 1.
    delegate_->statusItem().installStatusItem();
    EXPECT_EQ(fakes.statusBar.itemsMade, 1);
    EXPECT_FALSE(fakes.statusBar.visible);
}

// The menu opens 0.2 s after the item shows; a hidden item hides again 0.2 s after the menu
// closed.
TEST_F(StatusMenuTest, OpeningTheMenuShowsAHiddenItemForAsLongAsTheMenuIsOpen) {
    for (const bool hidden : {true, false}) {
        // Each round has its own platform, so the counts of items and clicks start at zero. The
        // setting is seeded before the context is made.
        testing::FakePlatform fresh;
        fresh.store.seed("hideMenuBarIcon", hidden);
        AppContext running(fresh.platform());
        StatusItem statusItem(
            StatusItem::Services{fresh.statusBar, running.defaults(), fresh.queue});
        statusItem.openStatusMenu();
        EXPECT_EQ(fresh.statusBar.itemsMade, 0) << "nothing to open before it is installed";

        statusItem.installStatusItem();
        EXPECT_EQ(fresh.statusBar.visible, !hidden);
        statusItem.openStatusMenu();
        EXPECT_TRUE(fresh.statusBar.visible);
        // 0.19 s and then 0.01 s bracket the delay of 0.2 s: no click just before it, an open menu
        // once it is reached.
        fresh.queue.advance(0.19);
        EXPECT_EQ(fresh.statusBar.clicks, 0);
        fresh.queue.advance(0.01);
        EXPECT_TRUE(fresh.statusBar.isMenuOpen());

        // Far longer than the delay, which shows that the time to hide runs from the closing of
        // the menu and not from its opening.
        fresh.queue.advance(5);
        EXPECT_TRUE(fresh.statusBar.visible) << "still open";
        fresh.statusBar.dismissMenu();
        fresh.queue.advance(0.19);
        EXPECT_TRUE(fresh.statusBar.visible);
        fresh.queue.advance(0.01);
        // An item that was visible to begin with has to stay so; hiding applies to the round where
        // the setting is on.
        EXPECT_EQ(fresh.statusBar.visible, !hidden);
        EXPECT_EQ(fresh.statusBar.clicks, 1);
    }
}

}  // namespace
}  // namespace waypointer
