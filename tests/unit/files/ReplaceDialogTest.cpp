/*
 * Checks how the replace window fills and empties as drops arrive and are answered, along with the
 * files each answer leaves behind. A drop with clashes gets one panel, which goes through its
 * items one question at a time; further drops add panels below it, divided by separators, and the
 * window closes with the last panel. Background work runs at once unless the queue is set to hold
 * it, so tests that need a move still under way set holding and call finishAll before they look at
 * the disk.
 */
#include "files/ReplaceDialog.hpp"

#include <gtest/gtest.h>

#include "FileDropFixture.hpp"

namespace waypointer::testing {
namespace {

using Layout = std::vector<std::string>;

class ReplaceDialogTest : public FileDropFixture {
protected:
    // Three dropped files of which two clash: the free one is moved before anything is asked.
    void dropThreeWithTwoClashes() {
        clash({"a.txt", "c.txt"});
        temp.write("src/b.txt", "new b.txt");
        // Calls moveFiles directly instead of the fixture's drop, which would run the queue at
        // once and leave no moment to check what has happened before the window comes up.
        fileUtil.moveFiles(sources({"a.txt", "b.txt", "c.txt"}), temp.path("dst"), true);
        ASSERT_EQ(temp.contents("dst").at("b.txt"), "new b.txt");
        // The notification goes out during the drop itself, so it comes ahead of the window.
        ASSERT_EQ(alerts, 1);
        // The window comes up only on a later turn of the queue, after the drop has returned.
        ASSERT_EQ(window.presentCount, 0);
        queue.runPending();
    }

    // Fits only a test in which the window has closed exactly once, as closeCount adds up over the
    // whole test.
    void expectClosed() {
        EXPECT_TRUE(window.column.empty());
        EXPECT_EQ(window.closeCount, 1);
        EXPECT_FALSE(window.isVisible);
        EXPECT_FALSE(dialog.isShown());
    }
};

TEST_F(ReplaceDialogTest, ClashingItemsShareOnePanelThatAsksAboutTheFirst) {
    dropThreeWithTwoClashes();
    EXPECT_EQ(window.layout(), (Layout{"panel"}));
    EXPECT_TRUE(window.isVisible);
    EXPECT_EQ(window.panel(0).question.text, question("a.txt"));
    // Two clashing items are waiting, so an answer can be applied to more than the one asked
    // about.
    EXPECT_FALSE(window.panel(0).applyAllHidden);
}

TEST_F(ReplaceDialogTest, ReplaceAppliedToAllReplacesEveryClashingItem) {
    dropThreeWithTwoClashes();
    window.setApplyAll(0, true);
    window.press(0, Button::replace);
    EXPECT_EQ(temp.contents("dst"),
              (Contents{{"a.txt", "new a.txt"}, {"b.txt", "new b.txt"}, {"c.txt", "new c.txt"}}));
    EXPECT_TRUE(temp.contents("src").empty());
    expectClosed();
}

// The folder after keeping both of every clashing item of dropThreeWithTwoClashes.
const TemporaryFolder::Contents bothKept{{"a.txt", "old a.txt"},
                                         {"a copy.txt", "new a.txt"},
                                         {"b.txt", "new b.txt"},
                                         {"c.txt", "old c.txt"},
                                         {"c copy.txt", "new c.txt"}};

TEST_F(ReplaceDialogTest, KeepBothAnswersOneItemAtATime) {
    dropThreeWithTwoClashes();
    window.press(0, Button::keepBoth);
    // Only a.txt has been answered; c.txt must wait in src for an answer of its own.
    EXPECT_EQ(temp.contents("src"), (Contents{{"c.txt", "new c.txt"}}));
    EXPECT_EQ(temp.contents("dst").at("a copy.txt"), "new a.txt");
    // The same panel goes on to the next item. As c.txt is the last one, applying to all has no
    // further item to cover and is hidden.
    EXPECT_EQ(window.panel(0).question.text, question("c.txt"));
    EXPECT_TRUE(window.panel(0).applyAllHidden);

    window.press(0, Button::keepBoth);
    EXPECT_EQ(temp.contents("dst"), bothKept);
    expectClosed();
}

TEST_F(ReplaceDialogTest, KeepBothAppliedToAllKeepsEveryClashingItem) {
    dropThreeWithTwoClashes();
    window.setApplyAll(0, true);
    window.press(0, Button::keepBoth);
    EXPECT_EQ(temp.contents("dst"), bothKept);
    expectClosed();
}

TEST_F(ReplaceDialogTest, StopLeavesTheRemainingItemsWhereTheyAre) {
    dropThreeWithTwoClashes();
    // This settles a.txt, after which panel 0 asks about c.txt. Stop then leaves c.txt alone but
    // doesn't take back the replacement already made.
    window.press(0, Button::replace);
    window.press(0, Button::stop);
    EXPECT_EQ(temp.contents("src"), (Contents{{"c.txt", "new c.txt"}}));
    EXPECT_EQ(temp.contents("dst"),
              (Contents{{"a.txt", "new a.txt"}, {"b.txt", "new b.txt"}, {"c.txt", "old c.txt"}}));
    expectClosed();
}

TEST_F(ReplaceDialogTest, LaterDropsGetPanelsOfTheirOwnUnderSeparators) {
    clash({"a", "b"});
    temp.write("src/c", "new c");
    // Gives c a clash in a second folder, so the third drop shows that a panel keeps its own
    // target.
    temp.write("other/c", "old c");
    drop({"a"});
    drop({"b"});
    drop({"c"}, "other");
    EXPECT_EQ(window.layout(), (Layout{"panel", "separator", "panel", "separator", "panel"}));
    EXPECT_EQ(alerts, 3);

    // Each panel answers for its own drop into its own folder.
    window.press(2, Button::replace);
    EXPECT_EQ(temp.contents("other"), (Contents{{"c", "new c"}}));
    // The lowest panel was answered first and took the separator above it along.
    EXPECT_EQ(window.layout(), (Layout{"panel", "separator", "panel"}));

    window.press(0, Button::replace);
    EXPECT_EQ(temp.contents("dst"), (Contents{{"a", "new a"}, {"b", "old b"}}));
    // The top panel has no separator above it, so the one below has to go instead, or the column
    // would start with a separator. The panel for b moves up from index 2 to index 0.
    EXPECT_EQ(window.layout(), (Layout{"panel"}));
    EXPECT_EQ(window.panel(0).question.text, question("b"));
    // The window has to stay open while a panel is still unanswered.
    EXPECT_EQ(window.closeCount, 0);
    EXPECT_TRUE(dialog.isShown());

    window.press(0, Button::stop);
    EXPECT_EQ(temp.contents("dst"), (Contents{{"a", "new a"}, {"b", "old b"}}));
    expectClosed();
}

TEST_F(ReplaceDialogTest, TheMiddlePanelTakesTheSeparatorAboveIt) {
    clash({"a", "b", "c"});
    drop({"a"});
    drop({"b"});
    drop({"c"});
    window.press(1, Button::stop);
    // Panel c moves from index 2 to 1, and exactly one separator remains between the two panels
    // left.
    EXPECT_EQ(window.layout(), (Layout{"panel", "separator", "panel"}));
    EXPECT_EQ(window.panel(1).question.text, question("c"));
}

TEST_F(ReplaceDialogTest, AWindowOpenedAgainAfterClosingStartsEmpty) {
    clash({"a", "b"});
    drop({"a"});
    window.press(0, Button::stop);
    drop({"b"});
    // Neither the answered panel nor a separator may be left over from the first time the window
    // was open.
    EXPECT_EQ(window.layout(), (Layout{"panel"}));
    EXPECT_EQ(window.panel(0).question.text, question("b"));
    EXPECT_TRUE(window.isVisible);
}

// Two cameras number their pictures alike: whatever the answers, and whether the first
// answer's move is still running when the second is given, neither picture takes the other's
// place. The later one is kept under a copy name instead.
TEST_F(ReplaceDialogTest, NoItemOfADropReplacesAnotherItemOfTheSameDrop) {
    // With alreadyInFolder both pictures clash with the old file; without it the first takes the
    // free name and only the second is asked about. With moveStillRunning the first picture has
    // not arrived when the second answer is given.
    const struct {
        const char* name;
        bool alreadyInFolder;
        bool applyToAll;
        bool moveStillRunning;
    } cases[] = {
        {"replacing one at a time", true, false, false},
        {"replacing all at once", true, true, false},
        {"replacing while the first still moves", true, false, true},
        {"a free name: the first moves in, the second is asked", false, false, false},
        {"a free name while the first still moves", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the pictures of one case can't clash with those of
        // another.
        TemporaryFolder scratch;
        scratch.write("camera1/IMG_0001.jpg", "camera1");
        scratch.write("camera2/IMG_0001.jpg", "camera2");
        std::filesystem::create_directories(scratch.path("Pictures"));
        if (c.alreadyInFolder) {
            scratch.write("Pictures/IMG_0001.jpg", "old");
        }
        // Has to be set before the drop, because with a free name the first picture's move starts
        // without any question.
        background.holding = c.moveStillRunning;
        fileUtil.moveFiles(
            {scratch.path("camera1/IMG_0001.jpg"), scratch.path("camera2/IMG_0001.jpg")},
            scratch.path("Pictures"), true);
        queue.runPending();
        ASSERT_TRUE(dialog.isShown());
        window.setApplyAll(0, c.applyToAll);
        // The number of questions depends on the case: two when replacing one at a time with the
        // old file present, one when the answer covers all or the name was free. Pressing until
        // the dialog closes covers them all.
        while (dialog.isShown()) {
            // While the first picture still moves in, what has the name can't be looked at yet.
            EXPECT_TRUE(window.panel(0).question.text.ends_with(
                " named “IMG_0001.jpg” already exists in “Pictures”."))
                << window.panel(0).question.text;
            window.press(0, Button::replace);
        }
        background.finishAll();

        // All cases end alike. The old file, if there was one, gives way to camera1, and Replace
        // for camera2 results in a copy name, because by then the name belongs to an item of the
        // same drop.
        EXPECT_EQ(scratch.contents("Pictures"),
                  (Contents{{"IMG_0001.jpg", "camera1"}, {"IMG_0001 copy.jpg", "camera2"}}));
        EXPECT_TRUE(scratch.contents("camera1").empty());
        EXPECT_TRUE(scratch.contents("camera2").empty());
    }
}

// Each panel's Keep Both takes a name of its own, even while the move that takes the first
// copy name is still under way.
TEST_F(ReplaceDialogTest, KeepBothInTwoPanelsWhileAMoveRunsGivesEachItemItsOwnName) {
    temp.write("dst/a", "old");
    temp.write("one/a", "one");
    temp.write("two/a", "two");
    background.holding = true;
    // Two separate drops, so that each item gets a panel of its own.
    fileUtil.moveFiles({temp.path("one/a")}, temp.path("dst"), true);
    fileUtil.moveFiles({temp.path("two/a")}, temp.path("dst"), true);
    queue.runPending();
    window.press(0, Button::keepBoth);
    // Again index 0: the first panel has gone with its answer, and the second drop's panel has
    // moved up.
    window.press(0, Button::keepBoth);
    background.finishAll();
    // While the first move is held, "a copy" is not on the disk yet. Looking only at the folder
    // would give both items that name, so a name already promised has to count as taken, and the
    // second item gets "a copy 2".
    EXPECT_EQ(temp.contents("dst"),
              (Contents{{"a", "old"}, {"a copy", "one"}, {"a copy 2", "two"}}));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ReplaceDialogTest, WithoutAWindowClashingItemsStayWhereTheyAre) {
    ReplaceDialog noWindow(nullptr);
    // The fixture's fileUtil is tied to the fixture's dialog, so a second one is built around the
    // dialog without a window, sharing the other services.
    FileUtil util(
        {fileManager, background, log, queue, notifications, noWindow, userAlerts, mounts});
    clash({"a"});
    util.moveFiles(sources({"a"}), temp.path("dst"), true);
    queue.runPending();
    EXPECT_FALSE(noWindow.isShown());
    EXPECT_EQ(temp.contents("src"), (Contents{{"a", "new a"}}));
    EXPECT_EQ(temp.contents("dst"), (Contents{{"a", "old a"}}));
    // An assertion rather than an expectation, since the next line reads the first alert.
    ASSERT_EQ(userAlerts.shown.size(), 1u) << "the user learns that the item stayed behind";
    EXPECT_NE(userAlerts.shown[0].message.find("“a”"), std::string::npos);
}

}  // namespace
}  // namespace waypointer::testing
