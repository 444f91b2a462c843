/*
 * Checks how FileUtil names, moves and refuses dropped items, using real files in temporary
 * folders. A drop goes through moveFiles, which places free names straight away and leaves
 * clashing ones to a dialog that comes up on the main queue; answers come back through
 * handleReplaceResponse, which some tests call directly. Moves run on a fake background queue:
 * they are finished when the call returns, unless a test sets holding and ends them with
 * finishAll. Failures are read from the log and from the alerts shown to the user.
 */
#include "files/FileUtil.hpp"

#include <gtest/gtest.h>

#include "FileDropFixture.hpp"

namespace waypointer::testing {
namespace {

class FileUtilTest : public FileDropFixture {};

TEST_F(FileUtilTest, UniqueDestinationCountsOnFromAnEarlierCopySuffix) {
    // A free name is returned as it is; a taken one gets " copy" before its last extension, then a
    // number from 2 up. Counting goes on from a suffix already there, so "report copy 7.pdf"
    // becomes "report copy 8.pdf" even though lower numbers are free. The suffix is matched by
    // case, and the leading dot of ".bashrc" starts no extension. A number that is missing after
    // the space, or too large to count on from, is dropped, which gives "a copy.txt".
    const struct {
        std::vector<std::string> taken;
        std::string name;
        std::string expected;
    } cases[] = {
        {{}, "report.pdf", "report.pdf"},
        {{"report.pdf"}, "report.pdf", "report copy.pdf"},
        {{"report.pdf", "report copy.pdf"}, "report.pdf", "report copy 2.pdf"},
        {{"report.pdf", "report copy.pdf", "report copy 2.pdf"}, "report.pdf", "report copy 3.pdf"},
        {{"report copy.pdf"}, "report copy.pdf", "report copy 2.pdf"},
        {{"report copy 7.pdf"}, "report copy 7.pdf", "report copy 8.pdf"},
        {{"a copy 9.txt"}, "a copy 9.txt", "a copy 10.txt"},
        {{"notes"}, "notes", "notes copy"},
        {{".bashrc"}, ".bashrc", ".bashrc copy"},
        {{"archive.tar.gz"}, "archive.tar.gz", "archive.tar copy.gz"},
        {{"Report Copy.pdf"}, "Report Copy.pdf", "Report Copy copy.pdf"},
        {{"a copy .txt"}, "a copy .txt", "a copy.txt"},
        {{"a copy 99999999999999999999.txt"}, "a copy 99999999999999999999.txt", "a copy.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, so names taken in one cannot push another to a
        // higher number.
        TemporaryFolder folder;
        for (const auto& name : c.taken) {
            folder.write(name, "");
        }
        EXPECT_EQ(fileUtil.uniqueDestination(c.name, folder.path("")), folder.path(c.expected));
    }
}

TEST_F(FileUtilTest, ANameWhoseExistenceCannotBeDeterminedCountsAsFree) {
    temp.write("dst/a.txt", "");
    temp.write("dst/a copy.txt", "");
    // The file is there, but the check on it gives no answer. Taken for existing, it would have
    // led to "a copy 2.txt".
    fileManager.undeterminable = {temp.path("dst/a copy.txt")};
    EXPECT_EQ(fileUtil.uniqueDestination("a.txt", temp.path("dst")), temp.path("dst/a copy.txt"));
}

TEST_F(FileUtilTest, DroppingOntoTheFolderTheItemIsInDoesNothing) {
    temp.write("src/a.txt", "a");
    // Four spellings of the same folder: comparing the paths as plain text would recognise only
    // the first.
    for (const std::string folder : {"src", "src/", "src/.", "dst/../src"}) {
        SCOPED_TRACE(folder);
        fileUtil.moveFiles(sources({"a.txt"}), temp.path(folder), true);
        queue.runPending();
    }
    EXPECT_EQ(temp.contents("src"), (Contents{{"a.txt", "a"}}));
    EXPECT_EQ(alerts, 0);
    // No question and no log line either: the item is not treated as clashing with itself.
    EXPECT_EQ(window.presentCount, 0);
    EXPECT_TRUE(log.lines.empty());
}

// The item at the destination is the dropped item itself, reached by another path: through a
// symbolic link among the dropped items, or through the cell's folder path. There is nothing
// to do, and replacing would delete the only copy.
TEST_F(FileUtilTest, AnItemAlreadyInTheFolderUnderAnotherPathIsLeftAlone) {
    namespace fs = std::filesystem;
    temp.write("Documents/thesis.odt", "thesis");
    temp.write("Documents/Thesis/chapter.odt", "chapter");
    fs::create_directories(temp.path("Desktop"));
    fs::create_symlink(temp.path("Documents/thesis.odt"), temp.path("Desktop/thesis.odt"));
    fs::create_symlink(temp.path("Documents/Thesis"), temp.path("Desktop/Thesis"));
    // Here the folder is the link and the item is named by its real path; in the first two cases
    // it is the other way round.
    fs::create_symlink(temp.path("Documents"), temp.path("Docs"));
    const struct {
        const char* name;
        std::string dropped;
        std::string folder;
    } cases[] = {
        {"a link to a file in the folder", "Desktop/thesis.odt", "Documents"},
        {"a link to a folder in the folder", "Desktop/Thesis", "Documents"},
        {"the folder reached through a link", "Documents/thesis.odt", "Docs"},
        {"a folder in the folder reached through a link", "Documents/Thesis", "Docs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileUtil.moveFiles({temp.path(c.dropped)}, temp.path(c.folder), true);
        queue.runPending();
        // If a dialog does come up, Replace is pressed so that the harm is really done and the
        // checks on the contents show it too.
        if (window.presentCount > 0) {
            window.press(0, Button::replace);
        }
        EXPECT_EQ(window.presentCount, 0);
        EXPECT_EQ(temp.contents("Documents/Thesis"), (Contents{{"chapter.odt", "chapter"}}));
        EXPECT_EQ(temp.contents("Documents").at("thesis.odt"), "thesis");
        // The dropped links must stay on the desktop as well: they are neither moved nor replaced.
        EXPECT_TRUE(fs::is_symlink(temp.path("Desktop/thesis.odt")));
        EXPECT_TRUE(fs::is_symlink(temp.path("Desktop/Thesis")));
    }
    EXPECT_EQ(alerts, 0);
    EXPECT_TRUE(log.lines.empty());
}

// " copy" and its number must fit in the 255 bytes a name may have: the stem gives way, on a
// character's boundary where the name is UTF-8, and the extension stays.
TEST_F(FileUtilTest, CopyNamesOfLongNamesStayWithinTheNameLimit) {
    const auto times = [](const std::string& part, std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) {
            text += part;
        }
        return text;
    };
    // 251 bytes and the 4 of ".txt" make exactly 255. " copy.txt" needs 9, which leaves 246 for
    // the stem, and " copy 2.txt" needs 11, which leaves 244. In the UTF-8 case "a" and 122
    // two-byte characters take 245 of the 246 bytes; one more character would need 247, so the
    // name ends up a byte short of the limit. Bytes that are not UTF-8 have no such boundaries and
    // are cut at 246.
    const std::string longest = times("a", 251) + ".txt";
    const struct {
        const char* name;
        std::vector<std::string> taken;
        std::string expected;
    } cases[] = {
        {"plain", {longest}, times("a", 246) + " copy.txt"},
        {"numbered", {longest, times("a", 246) + " copy.txt"}, times("a", 244) + " copy 2.txt"},
        {"UTF-8", {"a" + times("\u00e9", 124) + ".txt"}, "a" + times("\u00e9", 122) + " copy.txt"},
        {"not UTF-8", {times("\xe9", 251) + ".txt"}, times("\xe9", 246) + " copy.txt"},
        {"no extension", {times("b", 255)}, times("b", 250) + " copy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        for (const auto& name : c.taken) {
            folder.write(name, "");
        }
        // The first taken name is also the one asked for; a second one only occupies the shortened
        // copy name, to force a number.
        EXPECT_EQ(fileUtil.uniqueDestination(c.taken.front(), folder.path("")),
                  folder.path(c.expected));
    }

    // The same limit has to hold when a file is really moved, not just when a name is worked out.
    temp.write("src/" + longest, "new");
    temp.write("dst/" + longest, "old");
    fileUtil.handleReplaceResponse(ReplaceResponse::keepBoth, sources({longest}), temp.path("dst"));
    EXPECT_EQ(temp.contents("dst"),
              (Contents{{longest, "old"}, {times("a", 246) + " copy.txt", "new"}}));
}

TEST_F(FileUtilTest, FreeNamesAreMovedOrCopiedAtOnce) {
    temp.write("src/a.txt", "a");
    temp.write("src/b.txt", "b");
    temp.write("dst/keep.txt", "keep");
    fileUtil.moveFiles(sources({"a.txt"}), temp.path("dst"), true);
    // The last argument chooses between moving and copying: with false, b.txt stays in "src" as
    // well.
    fileUtil.moveFiles(sources({"b.txt"}), temp.path("dst"), false);
    EXPECT_EQ(temp.contents("src"), (Contents{{"b.txt", "b"}}));
    EXPECT_EQ(temp.contents("dst"),
              (Contents{{"a.txt", "a"}, {"b.txt", "b"}, {"keep.txt", "keep"}}));
    EXPECT_EQ(alerts, 0);
    // Nothing clashed, so no dialog was queued.
    EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST_F(FileUtilTest, AFailedMoveIsLoggedAndNeitherRetriedNorOffered) {
    temp.write("src/a.txt", "a");
    temp.write("src/b.txt", "b");
    // Only a.txt fails. Free names do not depend on one another, so b.txt is still moved, unlike
    // the items after a failed answer.
    fileManager.failingSources = {temp.path("src/a.txt")};
    drop({"a.txt", "b.txt"});
    EXPECT_EQ(temp.contents("src"), (Contents{{"a.txt", "a"}}));
    EXPECT_EQ(temp.contents("dst"), (Contents{{"b.txt", "b"}}));
    EXPECT_EQ(log.lines, (std::vector<FakeLog::Line>{
                             {LogLevel::error, "com-quillbyte-Waypointer Move/copy error:\n" +
                                                   FakeFileManager::scriptedFailure}}));
    EXPECT_EQ(window.presentCount, 0);
    EXPECT_EQ(userAlerts.shown,
              (std::vector<FakeUserAlerts::Alert>{
                  {"Not everything was moved into “dst”", FakeFileManager::scriptedFailure}}));
}

// The user learns of every item that stayed behind, in one alert per drop, once the drop has
// settled: its moves have ended and its questions are answered.
TEST_F(FileUtilTest, TheFailuresOfADropAreShownInOneAlertOnceItHasSettled) {
    // Held moves let the test look at the drop between its stages.
    background.holding = true;
    temp.write("src/a", "a");
    temp.write("src/b", "b");
    clash({"c"});
    fileManager.failingSources = {temp.path("src/a"), temp.path("src/b")};
    // This also brings up the question about c, while the moves of a and b are still held.
    drop({"a", "b", "c"});
    background.finishAll();
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(userAlerts.shown.empty()) << "c still waits for an answer";

    // The answer only starts another move, so the drop is not settled until that one has ended
    // too.
    window.press(0, Button::keepBoth);
    EXPECT_TRUE(userAlerts.shown.empty()) << "c is still moving";
    background.finishAll();
    EXPECT_EQ(temp.contents("dst").at("c copy"), "new c");
    // Both failures share one message, a line for each, and the title says "Not everything"
    // because c did arrive.
    EXPECT_EQ(userAlerts.shown,
              (std::vector<FakeUserAlerts::Alert>{
                  {"Not everything was moved into “dst”",
                   FakeFileManager::scriptedFailure + "\n" + FakeFileManager::scriptedFailure}}));
}

// A drop that cannot go anywhere: an item with no name, or a folder on a drive that is not
// mounted, whose items would go into the bare mount point and be hidden by the drive.
TEST_F(FileUtilTest, DropsThatCannotBePlacedAreRefusedWithAReason) {
    temp.write("src/a", "a");
    mounts.unmountedFolders[temp.path("Backup/2024")] = temp.path("Backup");
    // The folder exists on disk, so the refusal can only come from the mount table and not from a
    // missing folder.
    std::filesystem::create_directories(temp.path("Backup/2024"));
    const struct {
        const char* name;
        std::string item;
        std::string folder;
        std::string title;
        std::string message;
    } cases[] = {
        {"the root folder", "/", "dst", "Nothing was moved into “dst”",
         "“/” can’t be moved: it has no name."},
        {"a drive that is not mounted", temp.path("src/a"), "Backup/2024",
         "Nothing was moved into “2024”",
         "The drive of “2024” isn’t mounted at " + temp.path("Backup") +
             ", so nothing was moved there."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fakes are shared by the cases; without clearing them the second case would also see
        // the alert and log line of the first.
        userAlerts.shown.clear();
        log.lines.clear();
        fileUtil.moveFiles({c.item}, temp.path(c.folder), true);
        queue.runPending();
        EXPECT_EQ(userAlerts.shown, (std::vector<FakeUserAlerts::Alert>{{c.title, c.message}}));
        EXPECT_EQ(
            log.lines,
            (std::vector<FakeLog::Line>{
                {LogLevel::error, "com-quillbyte-Waypointer Move/copy error:\n" + c.message}}));
        EXPECT_EQ(window.presentCount, 0);
    }
    EXPECT_EQ(temp.contents("src"), (Contents{{"a", "a"}}));
    // Refusing with a message is not enough: nothing may have been written into the bare mount
    // point.
    EXPECT_TRUE(temp.contents("Backup/2024").empty());
}

TEST_F(FileUtilTest, ATargetThatMayExistIsTriedButNeverOverwritten) {
    clash({"a.txt"});
    // With no answer about the target, the item is not taken for a clash and its move is tried at
    // once. The file that is there makes the move fail, so both files keep their contents and one
    // error is logged.
    fileManager.undeterminable = {temp.path("dst/a.txt")};
    drop({"a.txt"});
    EXPECT_EQ(temp.contents("dst"), (Contents{{"a.txt", "old a.txt"}}));
    EXPECT_EQ(temp.contents("src"), (Contents{{"a.txt", "new a.txt"}}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::error);
    EXPECT_EQ(window.presentCount, 0);
}

TEST_F(FileUtilTest, KeepingBothTwiceNumbersTheCopies) {
    temp.write("dst/a.txt", "first");
    // Each round moves "src/a.txt" away, so the file is written anew. The first round takes "a
    // copy.txt", and the second finds that name used and goes on to "a copy 2.txt".
    for (const std::string text : {"second", "third"}) {
        temp.write("src/a.txt", text);
        fileUtil.handleReplaceResponse(ReplaceResponse::keepBoth, sources({"a.txt"}),
                                       temp.path("dst"));
    }
    EXPECT_EQ(temp.contents("dst"),
              (Contents{{"a.txt", "first"}, {"a copy.txt", "second"}, {"a copy 2.txt", "third"}}));
}

// Copies between file systems take as long as the data is large, so they must not hold up
// the main thread; one item is placed after the other.
TEST_F(FileUtilTest, ItemsAreMovedInTheBackgroundOneAfterTheOther) {
    background.holding = true;
    temp.write("src/free", "free");
    clash({"a", "b"});
    drop({"free"});
    // The move is still held at this point, so the file has to be in its old place.
    EXPECT_EQ(temp.contents("src").count("free"), 1u) << "the drop returns before the move";
    background.finishAll();
    EXPECT_EQ(temp.contents("dst").count("free"), 1u);

    fileUtil.handleReplaceResponse(ReplaceResponse::keepBoth, sources({"a", "b"}),
                                   temp.path("dst"));
    EXPECT_EQ(background.heldCount(), 1u) << "the second item waits for the first";
    // The second move is queued only when the first ends, so finishAll has to run work that is
    // added while it is finishing.
    background.finishAll();
    EXPECT_EQ(temp.contents("dst"), (Contents{{"free", "free"},
                                              {"a", "old a"},
                                              {"a copy", "new a"},
                                              {"b", "old b"},
                                              {"b copy", "new b"}}));
}

TEST_F(FileUtilTest, AnswersStopAtTheFirstFailureAndLeaveTheRestInPlace) {
    for (const auto response : {ReplaceResponse::keepBoth, ReplaceResponse::replace}) {
        SCOPED_TRACE(static_cast<int>(response));
        // A new folder for each answer, since the round before has already moved a away and left
        // its results behind.
        TemporaryFolder scratch;
        const std::vector<std::string> names{"a", "b", "c", "d"};
        std::vector<std::string> files;
        for (const auto& name : names) {
            scratch.write("src/" + name, "new");
            scratch.write("dst/" + name, "old");
            files.push_back(scratch.path("src/" + name));
        }
        // The second of four items fails, so there is one before it that succeeds and two after it
        // that must not be tried.
        fileManager.failingSources = {scratch.path("src/b")};
        log.lines.clear();

        fileUtil.handleReplaceResponse(response, files, scratch.path("dst"));

        EXPECT_EQ(scratch.contents("src"), (Contents{{"b", "new"}, {"c", "new"}, {"d", "new"}}));
        // Only a has changed in either result: b keeps its old contents, and there is no "b copy".
        const Contents replaced{{"a", "new"}, {"b", "old"}, {"c", "old"}, {"d", "old"}};
        const Contents keptBoth{
            {"a", "old"}, {"a copy", "new"}, {"b", "old"}, {"c", "old"}, {"d", "old"}};
        EXPECT_EQ(scratch.contents("dst"),
                  response == ReplaceResponse::replace ? replaced : keptBoth);
        EXPECT_EQ(
            log.lines,
            (std::vector<FakeLog::Line>{{LogLevel::error, "com-quillbyte-Waypointer Move error:\n" +
                                                              FakeFileManager::scriptedFailure}}));
        // Alerts are not cleared between the rounds, so the latest one is read, and back() needs a
        // list that is not empty. Its message gives the failure of b first and then names the
        // items that were not tried.
        ASSERT_FALSE(userAlerts.shown.empty());
        EXPECT_EQ(userAlerts.shown.back().message,
                  FakeFileManager::scriptedFailure + "\nLeft where they were after that: “c”, “d”");
    }
}

}  // namespace
}  // namespace waypointer::testing
