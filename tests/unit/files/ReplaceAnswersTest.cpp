/*
 * Drops items onto a folder where their names are taken, answers through the fake window and then
 * compares the real files with what the answer should have done. The drop brings up the question,
 * a button press starts the work on the background queue, and finishAll lets that work end before
 * the disk is read. The trash is a folder inside the temporary one, so a test can look into it for
 * what was replaced. Tests that loop over cases reuse the same folder names and therefore clear
 * them at the start of each round.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FileDropFixture.hpp"

namespace waypointer::testing {
namespace {

namespace fs = std::filesystem;
using Question = ReplaceWindow::Question;

// What the answers to the replace window do to the items: nothing that is replaced is lost,
// and nothing is done to an item the question did not name.
class ReplaceAnswersTest : public FileDropFixture {
protected:
    // A folder holding `count` files named "<prefix>1" to "<prefix><count>".
    void makeFolder(const std::string& folder, int count, const std::string& prefix = "") {
        fs::create_directories(temp.path(folder));
        for (int i = 1; i <= count; ++i) {
            temp.write(folder + "/" + prefix + std::to_string(i), "in " + folder);
        }
    }

    // The fixture names the Trash folder but doesn't create it, so a missing one counts as an
    // empty trash.
    Contents trash() const {
        return fs::exists(temp.path("Trash")) ? temp.contents("Trash") : Contents{};
    }
};

TEST_F(ReplaceAnswersTest, TheQuestionSaysWhatEachSideIsAndReturnNeverReplaces) {
    using Make = std::function<void(const std::string&)>;
    const Make file = [this](const std::string& at) { temp.write(at, "file " + at); };
    // The two sides differ in size, 1 file in src and 40 in dst, so a message that mixed them up
    // would fail, and the singular "1 item" is covered as well. The prefix keeps the names apart:
    // "mine 1" against "1" to "40", so a merge finds no name taken and asks nothing further.
    const Make folderOf = [this](const std::string& at) {
        makeFolder(at, at.starts_with("src") ? 1 : 40, at.starts_with("src") ? "mine " : "");
    };
    const Make emptyFolder = [this](const std::string& at) {
        fs::create_directories(temp.path(at));
    };
    // Ends the message whenever a folder is on either side; a file onto a file has a shorter
    // sentence of its own.
    const std::string replaceTrashes =
        " Replace moves the one there, with everything in it, to "
        "the trash.";
    // The last two values of a question go together: true with merge when both sides are folders,
    // false with keepBoth otherwise. No case has replace as its last value, since that is the
    // button Return must not stand for.
    const struct {
        const char* name;
        Make moving;
        Make existing;
        Question expected;
    } cases[] = {
        {"file onto file",
         file,
         file,
         {"A file named “x” already exists in “dst”.", "Replace moves the one there to the trash.",
          false, ReplaceWindow::Button::keepBoth}},
        {"file onto folder",
         file,
         folderOf,
         {"A folder named “x” already exists in “dst”.",
          "The one there is a folder with 40 items; the one you’re moving is a file." +
              replaceTrashes,
          false, ReplaceWindow::Button::keepBoth}},
        {"folder onto file",
         folderOf,
         file,
         {"A file named “x” already exists in “dst”.",
          "The one there is a file; the one you’re moving is a folder with 1 item." +
              replaceTrashes,
          false, ReplaceWindow::Button::keepBoth}},
        {"folder onto folder",
         folderOf,
         folderOf,
         {"A folder named “x” already exists in “dst”.",
          "The one there is a folder with 40 items; the one you’re moving is a folder with 1 "
          "item. Merge moves the items of yours into it and asks about each name taken there." +
              replaceTrashes,
          true, ReplaceWindow::Button::merge}},
        {"folder onto empty folder",
         folderOf,
         emptyFolder,
         {"A folder named “x” already exists in “dst”.",
          "The one there is an empty folder; the one you’re moving is a folder with 1 item. Merge "
          "moves the items of yours into it and asks about each name taken there." +
              replaceTrashes,
          true, ReplaceWindow::Button::merge}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Depending on the case, the earlier round has left things in dst or src, and a leftover
        // there would change the next question or its item count.
        fs::remove_all(temp.path("src/x"));
        fs::remove_all(temp.path("dst"));
        fs::create_directories(temp.path("dst"));
        c.moving("src/x");
        c.existing("dst/x");
        // Taken before the drop, so it describes the item that had the name first, whatever has
        // the name later.
        const auto existingBefore = fileManager.itemSummary(temp.path("dst/x"));

        drop({"x"});
        ASSERT_TRUE(dialog.isShown());
        EXPECT_EQ(window.panel(0).question, c.expected);
        window.pressReturn(0);
        background.finishAll();

        // This has to hold for a merge too, where the folder has gained "mine 1" by now: it is
        // about being the same item, not about having the same contents.
        EXPECT_TRUE(fileManager.itemSummary(temp.path("dst/x"))->isSameItemAs(*existingBefore))
            << "Return leaves the item there in its place";
        EXPECT_TRUE(trash().empty());
        EXPECT_FALSE(dialog.isShown());
    }
    EXPECT_TRUE(userAlerts.shown.empty());
}

// A file dropped onto a folder of 100 pictures, answered Replace: the folder goes to the trash
// whole, not away.
TEST_F(ReplaceAnswersTest, ReplaceMovesTheItemThereToTheTrash) {
    makeFolder("dst/Pictures", 100);
    temp.write("src/Pictures", "a file");
    drop({"Pictures"});
    window.press(0, Button::replace);
    background.finishAll();

    EXPECT_EQ(temp.contents("dst"), (Contents{{"Pictures", "a file"}}));
    // The name the folder gets in the trash is left open, so its only entry is looked up. The
    // assertion comes first because begin() of an empty map must not be dereferenced.
    ASSERT_EQ(trash().size(), 1u);
    EXPECT_EQ(temp.contents("Trash/" + trash().begin()->first).size(), 100u);
    EXPECT_TRUE(userAlerts.shown.empty());
}

// The dropped folder's items move into the folder of its name; a name taken there is asked
// about as a question of its own, and the dropped folder goes once nothing is left in it.
TEST_F(ReplaceAnswersTest, MergeMovesTheItemsInAndAsksAboutEachNameTaken) {
    for (const Button inner : {Button::keepBoth, Button::stop}) {
        SCOPED_TRACE(static_cast<int>(inner));
        fs::remove_all(temp.path("src"));
        fs::remove_all(temp.path("dst"));
        // Of the dropped folder's items, a.jpg and Trip find their names free and only b.jpg
        // clashes; z.jpg exists only in the target and must come through untouched.
        temp.write("src/Photos/a.jpg", "new a");
        temp.write("src/Photos/b.jpg", "new b");
        temp.write("src/Photos/Trip/c.jpg", "new c");
        temp.write("dst/Photos/b.jpg", "old b");
        temp.write("dst/Photos/z.jpg", "old z");

        drop({"Photos"});
        window.press(0, Button::merge);
        // The question about b.jpg arises from the merge itself, so the merge has to run first and
        // the queue has to turn once more before the panel can be read.
        background.finishAll();
        queue.runPending();
        ASSERT_TRUE(dialog.isShown());
        EXPECT_EQ(window.panel(0).question.text, question("b.jpg", "Photos"));
        // The question about the folder has been settled, so the inner one is now at index 0.
        window.press(0, inner);
        background.finishAll();

        const bool keptBoth = inner == Button::keepBoth;
        Contents merged{{"a.jpg", "new a"}, {"b.jpg", "old b"}, {"z.jpg", "old z"}};
        if (keptBoth) {
            merged["b copy.jpg"] = "new b";
        }
        // Contents lists a subfolder as an entry with empty text and doesn't descend into it,
        // which is why the file inside Trip is checked separately.
        merged["Trip"] = "";
        EXPECT_EQ(temp.contents("dst/Photos"), merged);
        EXPECT_EQ(temp.contents("dst/Photos/Trip"), (Contents{{"c.jpg", "new c"}}));
        EXPECT_EQ(fs::exists(temp.path("src/Photos")), !keptBoth);
        if (!keptBoth) {
            // Stop undoes nothing: a.jpg and Trip were moved before the question and stay in the
            // target, so b.jpg alone is left behind.
            EXPECT_EQ(temp.contents("src/Photos"), (Contents{{"b.jpg", "new b"}}));
        }
    }
    EXPECT_TRUE(trash().empty());
    EXPECT_TRUE(userAlerts.shown.empty());
}

// While the question was open, the folder or the item there changed: the answer is not
// carried out on what is there now, and the user is told.
TEST_F(ReplaceAnswersTest, AnAnswerIsRefusedWhenWhatItWasAskedAboutChanged) {
    using Change = std::function<void()>;
    // The path dst still leads to a folder afterwards, but to Elsewhere, which has an x.txt of its
    // own. Checking only that the folder exists would carry the answer out there.
    const Change folderBecomesALink = [this] {
        fs::rename(temp.path("dst"), temp.path("dst moved"));
        temp.write("Elsewhere/x.txt", "elsewhere");
        fs::create_symlink(temp.path("Elsewhere"), temp.path("dst"));
    };
    // Puts a folder of 50 items where the file was. The message has to give that number, so it
    // must describe the item found when the answer is carried out, not the one asked about.
    const Change itemBecomesAFolder = [this] {
        fs::remove(temp.path("dst/x.txt"));
        makeFolder("dst/x.txt", 50);
    };
    const std::string folderMessage =
        "“x.txt” wasn’t moved: “dst” was moved, renamed or replaced while the question was open.";
    const std::string itemMessage =
        "“x.txt” didn’t take the place of the item of that name in “dst”: that item changed "
        "while the question was open (it is a folder with 50 items now). Drop it again to be "
        "asked about what is there now.";
    const struct {
        const char* name;
        Change change;
        Button answer;
        std::string message;
    } cases[] = {
        {"replace into a folder now a link", folderBecomesALink, Button::replace, folderMessage},
        {"keep both into a folder now a link", folderBecomesALink, Button::keepBoth, folderMessage},
        {"replace an item now a folder", itemBecomesAFolder, Button::replace, itemMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All four names are cleared because a link case leaves dst as a link and its old folder
        // under "dst moved". On a link, remove_all removes the link itself and not the folder it
        // points to.
        for (const char* folder : {"src", "dst", "dst moved", "Elsewhere"}) {
            fs::remove_all(temp.path(folder));
        }
        clash({"x.txt"});
        // The alerts are compared as a whole list, so one left from the case before would make
        // this one fail.
        userAlerts.shown.clear();
        drop({"x.txt"});
        // Must come after the question is up and before the answer is given, since that is the
        // span in which changes are to be noticed.
        c.change();
        window.press(0, c.answer);
        background.finishAll();

        EXPECT_EQ(temp.contents("src"), (Contents{{"x.txt", "new x.txt"}}));
        EXPECT_EQ(
            userAlerts.shown,
            (std::vector<FakeUserAlerts::Alert>{{"Nothing was moved into “dst”", c.message}}));
        // Elsewhere exists only in the two link cases, where its own x.txt must be untouched. In
        // the remaining case the new folder must still have its 50 files.
        if (fs::exists(temp.path("Elsewhere"))) {
            EXPECT_EQ(temp.contents("Elsewhere"), (Contents{{"x.txt", "elsewhere"}}));
        } else {
            EXPECT_EQ(temp.contents("dst/x.txt").size(), 50u);
        }
    }
    EXPECT_TRUE(trash().empty());
}

// "Apply to all" carries Replace over only to the items that clash the same way: a folder is
// never replaced by an answer given to a question about a file.
TEST_F(ReplaceAnswersTest, ReplaceAppliedToAllCoversOnlyClashesOfTheSameKind) {
    clash({"a.txt", "b.txt"});
    makeFolder("src/Photos", 1);
    makeFolder("dst/Photos", 40);
    // Photos stands between the two files, so an answer applied to all has to pass over it to
    // reach b.txt.
    drop({"a.txt", "Photos", "b.txt"});
    window.setApplyAll(0, true);
    window.press(0, Button::replace);
    background.finishAll();

    EXPECT_EQ(temp.contents("dst").at("a.txt"), "new a.txt");
    EXPECT_EQ(temp.contents("dst").at("b.txt"), "new b.txt");
    ASSERT_TRUE(dialog.isShown());
    EXPECT_EQ(window.panel(0).question.text, "A folder named “Photos” already exists in “dst”.");
    // Photos is the last clash left, so there is nothing more an answer could be applied to.
    EXPECT_TRUE(window.panel(0).applyAllHidden);
    EXPECT_EQ(temp.contents("dst/Photos").size(), 40u);
}

// An item in its new place whose original stayed (it changed while being copied) is not
// reported as though nothing had moved.
TEST_F(ReplaceAnswersTest, AnItemPlacedWhoseOriginalStayedIsToldAsSuch) {
    temp.write("src/a.txt", "a");
    temp.write("src/b.txt", "b");
    fileManager.originalsThatStay = {temp.path("src/a.txt")};
    drop({"a.txt"});
    // When a single item is dropped, its own message is the headline and the advice is the text
    // below it.
    EXPECT_EQ(userAlerts.shown,
              (std::vector<FakeUserAlerts::Alert>{
                  {FakeFileManager::originalStayed,
                   "Both are there now: check the one in “dst”, then remove the original yourself "
                   "if you no longer need it."}}));

    // Neither b.txt nor c.txt has a name taken in dst, so this drop raises no question and goes
    // straight to the move.
    userAlerts.shown.clear();
    temp.write("src/c.txt", "c");
    fileManager.originalsThatStay = {temp.path("src/b.txt")};
    fileManager.failingSources = {temp.path("src/c.txt")};
    drop({"b.txt", "c.txt"});
    // With two items in trouble, the headline is a general one and the text has a line for each.
    // The failure comes before the original that stayed, although b.txt was dropped first.
    EXPECT_EQ(userAlerts.shown,
              (std::vector<FakeUserAlerts::Alert>{
                  {"Not everything was moved into “dst”",
                   FakeFileManager::scriptedFailure + "\n" + FakeFileManager::originalStayed}}));
}

}  // namespace
}  // namespace waypointer::testing
