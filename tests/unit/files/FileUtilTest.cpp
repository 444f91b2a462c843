#include "files/FileUtil.hpp"

#include <gtest/gtest.h>

#include "FileDropFixture.hpp"

namespace waypointer::testing {
namespace {

class FileUtilTest : public FileDropFixture {};

TEST_F(FileUtilTest, UniqueDestinationCountsOnFromAnEarlierCopySuffix) {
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
    fileManager.undeterminable = {temp.path("dst/a copy.txt")};
    EXPECT_EQ(fileUtil.uniqueDestination("a.txt", temp.path("dst")), temp.path("dst/a copy.txt"));
}

TEST_F(FileUtilTest, DroppingOntoTheFolderTheItemIsInDoesNothing) {
    temp.write("src/a.txt", "a");
    for (const std::string folder : {"src", "src/", "src/.", "dst/../src"}) {
        SCOPED_TRACE(folder);
        fileUtil.moveFiles(sources({"a.txt"}), temp.path(folder), true);
        queue.runPending();
    }
    EXPECT_EQ(temp.contents("src"), (Contents{{"a.txt", "a"}}));
    EXPECT_EQ(alerts, 0);
    EXPECT_EQ(window.presentCount, 0);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(FileUtilTest, FreeNamesAreMovedOrCopiedAtOnce) {
    temp.write("src/a.txt", "a");
    temp.write("src/b.txt", "b");
    temp.write("dst/keep.txt", "keep");
    fileUtil.moveFiles(sources({"a.txt"}), temp.path("dst"), true);
    fileUtil.moveFiles(sources({"b.txt"}), temp.path("dst"), false);
    EXPECT_EQ(temp.contents("src"), (Contents{{"b.txt", "b"}}));
    EXPECT_EQ(temp.contents("dst"),
              (Contents{{"a.txt", "a"}, {"b.txt", "b"}, {"keep.txt", "keep"}}));
    EXPECT_EQ(alerts, 0);
    EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST_F(FileUtilTest, AFailedMoveIsLoggedAndNeitherRetriedNorOffered) {
    temp.write("src/a.txt", "a");
    temp.write("src/b.txt", "b");
    fileManager.failingSources = {temp.path("src/a.txt")};
    drop({"a.txt", "b.txt"});
    EXPECT_EQ(temp.contents("src"), (Contents{{"a.txt", "a"}}));
    EXPECT_EQ(temp.contents("dst"), (Contents{{"b.txt", "b"}}));
    EXPECT_EQ(log.lines, (std::vector<FakeLog::Line>{
                             {LogLevel::error, "com-quillbyte-Waypointer Move/copy error:\n" +
                                                   FakeFileManager::scriptedFailure}}));
    EXPECT_EQ(window.presentCount, 0);
}

TEST_F(FileUtilTest, ATargetThatMayExistIsTriedButNeverOverwritten) {
    clash({"a.txt"});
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
    EXPECT_EQ(temp.contents("src").count("free"), 1u) << "the drop returns before the move";
    background.finishAll();
    EXPECT_EQ(temp.contents("dst").count("free"), 1u);

    fileUtil.handleReplaceResponse(ReplaceResponse::keepBoth, sources({"a", "b"}),
                                   temp.path("dst"));
    EXPECT_EQ(background.heldCount(), 1u) << "the second item waits for the first";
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
        TemporaryFolder scratch;
        const std::vector<std::string> names{"a", "b", "c", "d"};
        std::vector<std::string> files;
        for (const auto& name : names) {
            scratch.write("src/" + name, "new");
            scratch.write("dst/" + name, "old");
            files.push_back(scratch.path("src/" + name));
        }
        fileManager.failingSources = {scratch.path("src/b")};
        log.lines.clear();

        fileUtil.handleReplaceResponse(response, files, scratch.path("dst"));

        EXPECT_EQ(scratch.contents("src"), (Contents{{"b", "new"}, {"c", "new"}, {"d", "new"}}));
        const Contents replaced{{"a", "new"}, {"b", "old"}, {"c", "old"}, {"d", "old"}};
        const Contents keptBoth{
            {"a", "old"}, {"a copy", "new"}, {"b", "old"}, {"c", "old"}, {"d", "old"}};
        EXPECT_EQ(scratch.contents("dst"),
                  response == ReplaceResponse::replace ? replaced : keptBoth);
        EXPECT_EQ(
            log.lines,
            (std::vector<FakeLog::Line>{{LogLevel::error, "com-quillbyte-Waypointer Move error:\n" +
                                                              FakeFileManager::scriptedFailure}}));
    }
}

}  // namespace
}  // namespace waypointer::testing
