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
        fileUtil.moveFiles(sources({"a.txt", "b.txt", "c.txt"}), temp.path("dst"), true);
        ASSERT_EQ(temp.contents("dst").at("b.txt"), "new b.txt");
        ASSERT_EQ(alerts, 1);
        // The window comes up only on a later turn of the queue, after the drop has returned.
        ASSERT_EQ(window.presentCount, 0);
        queue.runPending();
    }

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
    EXPECT_EQ(window.panel(0).question, question("a.txt"));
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
    EXPECT_EQ(temp.contents("src"), (Contents{{"c.txt", "new c.txt"}}));
    EXPECT_EQ(temp.contents("dst").at("a copy.txt"), "new a.txt");
    EXPECT_EQ(window.panel(0).question, question("c.txt"));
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
    temp.write("other/c", "old c");
    drop({"a"});
    drop({"b"});
    drop({"c"}, "other");
    EXPECT_EQ(window.layout(), (Layout{"panel", "separator", "panel", "separator", "panel"}));
    EXPECT_EQ(alerts, 3);

    // Each panel answers for its own drop into its own folder.
    window.press(2, Button::replace);
    EXPECT_EQ(temp.contents("other"), (Contents{{"c", "new c"}}));
    EXPECT_EQ(window.layout(), (Layout{"panel", "separator", "panel"}));

    window.press(0, Button::replace);
    EXPECT_EQ(temp.contents("dst"), (Contents{{"a", "new a"}, {"b", "old b"}}));
    EXPECT_EQ(window.layout(), (Layout{"panel"}));
    EXPECT_EQ(window.panel(0).question, question("b"));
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
    EXPECT_EQ(window.layout(), (Layout{"panel", "separator", "panel"}));
    EXPECT_EQ(window.panel(1).question, question("c"));
}

TEST_F(ReplaceDialogTest, AWindowOpenedAgainAfterClosingStartsEmpty) {
    clash({"a", "b"});
    drop({"a"});
    window.press(0, Button::stop);
    drop({"b"});
    EXPECT_EQ(window.layout(), (Layout{"panel"}));
    EXPECT_EQ(window.panel(0).question, question("b"));
    EXPECT_TRUE(window.isVisible);
}

TEST_F(ReplaceDialogTest, WithoutAWindowClashingItemsStayWhereTheyAre) {
    ReplaceDialog noWindow(nullptr);
    FileUtil util(fileManager, background, log, queue, notifications, noWindow);
    clash({"a"});
    util.moveFiles(sources({"a"}), temp.path("dst"), true);
    queue.runPending();
    EXPECT_FALSE(noWindow.isShown());
    EXPECT_EQ(temp.contents("src"), (Contents{{"a", "new a"}}));
    EXPECT_EQ(temp.contents("dst"), (Contents{{"a", "old a"}}));
}

}  // namespace
}  // namespace waypointer::testing
