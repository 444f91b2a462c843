/*
 * Checks what a new start of the file manager makes of operations that an earlier run left
 * unfinished. The fixture lays out items on two file systems and records how they look, a separate
 * mover process works on them and is killed or stopped, and recovery then runs here with the same
 * journal folder and home trash. Afterwards the disk is compared with the recorded state.
 * makeItems has to come first in each round, because the mover's arguments and the expectations
 * are both taken from the operations it fills in. One test writes the journal by hand instead of
 * running the mover, to fix exactly how far each move got.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FileTrees.hpp"
#include "FixtureProcess.hpp"
#include "files/LinuxFileManager.hpp"
#include "files/PendingOperation.hpp"
#include "testing/FakeUserAlerts.hpp"

using waypointer::linux_platform::LinuxFileManager;
using waypointer::linux_platform::PendingOperation;
using namespace waypointer::testing;
namespace fs = std::filesystem;

namespace {

// Keeps the messages of failures, and counts the operations finished and undone.
class RecoveryLog : public waypointer::Log {
public:
    // Only errors are kept as text. The two counters go by how a message begins, whatever its
    // level, and add up for as long as the log lives.
    void write(waypointer::LogLevel level, const std::string& message) override {
        if (level == waypointer::LogLevel::error) {
            errors.push_back(message);
        }
        finished += message.starts_with("Finished") ? 1 : 0;
        undone += message.starts_with("Undid") ? 1 : 0;
    }

    std::vector<std::string> errors;
    int finished = 0;
    int undone = 0;
};

// The file mover's command line.
std::vector<std::string> moverCommand(const fs::path& journal, const fs::path& homeTrash,
                                      const std::vector<std::string>& operations) {
    // The program, the journal folder and the home trash come first, then three arguments for each
    // operation, as moverArguments lays them out.
    std::vector<std::string> arguments = {WAYPOINTER_FIXTURE_FILE_MOVER, journal.string(),
                                          homeTrash.string()};
    arguments.insert(arguments.end(), operations.begin(), operations.end());
    return arguments;
}

// Looks at the last part of the path only, and anywhere in it, so
// ".Project.waypointer-0123456789abcdef" matches whatever folder it is in. The test's own folders,
// "waypointer-files-" and six characters, lack the dot and do not match.
bool hasStagingName(const fs::path& item) {
    return item.filename().string().find(".waypointer-") != std::string::npos;
}

// Items are dropped from the Desktop (in /tmp) into Documents (in /tmp too, one file system)
// and Docs (in /dev/shm, another one); each is small, so that a round takes milliseconds.
class InterruptedOperationsTest : public ::testing::Test {
protected:
    // What one operation does to one item, and what must hold afterwards.
    struct Operation {
        // Passed to the mover as it is, and it also decides the order of the two paths there.
        std::string kind;  // move, copy, replace
        fs::path source;
        fs::path destination;
        Snapshot sourceBefore;
        // For a move or a copy nothing is at the destination yet, so this is {".": "missing"}.
        Snapshot destinationBefore;
    };

    void SetUp() override {
        // On a single file system the moves into Docs would not cross from one to another, which
        // is what most operations here are for.
        if (deviceOf(tmp_) == deviceOf(shm_)) {
            GTEST_SKIP() << "/tmp and /dev/shm are on the same file system here";
        }
    }
    void TearDown() override {
        // The trash in /dev/shm lies outside both folders, so removing them would leave this
        // test's items in it.
        removeOwnTrashed();
        removeTree(tmp_);
        removeTree(shm_);
    }

    // The items this test's operations put in the trashes, with their information files: all
    // of the home trash, and of the other only those that were in this test's folder there.
    std::vector<std::pair<fs::path, fs::path>> ownTrashed() const {
        std::vector<std::pair<fs::path, fs::path>> trashed;
        for (const fs::path& trash : {trash_, shmTrash_}) {
            // A trash that nothing has been put in yet may not exist, and listing it would throw.
            if (!somethingAt(trash / "info")) {
                continue;
            }
            for (const std::string& name : namesIn(trash / "info")) {
                const std::string info = readFile(trash / "info" / name);
                // That trash is shared with other programs of the user, so an item counts only
                // when its recorded path, relative to the top of the file system, starts with this
                // test's folder, as in "Path=waypointer-files-AbC123/Docs/Report". The line break
                // before it ties the match to the start of a line.
                const bool own = trash == trash_ || info.find("\nPath=" + shm_.filename().string() +
                                                              "/") != std::string::npos;
                if (own) {
                    // Takes off the 10 characters of ".trashinfo": the 16 of "Report.trashinfo"
                    // become "Report", the item's name under files.
                    trashed.emplace_back(trash / "files" / name.substr(0, name.size() - 10),
                                         trash / "info" / name);
                }
            }
        }
        return trashed;
    }

    void removeOwnTrashed() const {
        for (const auto& [item, info] : ownTrashed()) {
            removeTree(item);
            fs::remove(info);
        }
    }

    // Fresh items for a round, and the operations on them.
    void makeItems() {
        // What earlier rounds replaced goes first, so that the trashes hold only this round's
        // items when they are counted. The journal folder is not cleared here: a round relies on
        // the recovery before it having emptied it.
        removeOwnTrashed();
        for (const fs::path& folder : {desktop_, documents_, docs_}) {
            removeTree(folder);
            makeFolder(folder);
        }
        makeFolder(desktop_ / "Album");
        makeFolder(desktop_ / "Album" / "2024");
        writeFile(desktop_ / "Album" / "a.jpg", "picture a");
        // A second name for the same file; both names must come out with its contents.
        ASSERT_EQ(link((desktop_ / "Album" / "a.jpg").c_str(),
                       (desktop_ / "Album" / "same a.jpg").c_str()),
                  0);
        writeFile(desktop_ / "Album" / "2024" / "b.jpg", "picture b");
        makeLink("a.jpg", desktop_ / "Album" / "cover");
        writeFile(desktop_ / "notes.txt", "notes");
        makeFolder(desktop_ / "Report");
        writeFile(desktop_ / "Report" / "report.odt", "new report");
        makeFolder(desktop_ / "Report" / "figures");
        writeFile(desktop_ / "Report" / "figures" / "plot.svg", "plot");
        // A folder to be replaced from another file system; Project below is replaced within one,
        // and letter.txt is the same case as this one for a single file.
        makeFolder(docs_ / "Report");
        writeFile(docs_ / "Report" / "old.odt", "old report");
        makeFolder(desktop_ / "Project");
        writeFile(desktop_ / "Project" / "main.c", "new main");
        makeFolder(documents_ / "Project");
        makeFolder(documents_ / "Project" / "old");
        writeFile(documents_ / "Project" / "old" / "main.c", "old main");
        writeFile(desktop_ / "letter.txt", "new letter");
        writeFile(docs_ / "letter.txt", "old letter");
        writeFile(desktop_ / "keep.txt", "keep");
        // Named like the program's hidden copies, but no operation's.
        writeFile(documents_ / ".Project.waypointer-0123456789abcdef", "someone else's");
        writeFile(docs_ / ".Album.waypointer-fedcba9876543210", "someone else's");
        // Only the sources get the old time. An item at its destination must have brought it
        // along, as one written during the round would have the present time.
        agePastTime(desktop_);
        decoys_ = snapshot(documents_ / ".Project.waypointer-0123456789abcdef");
        decoys_.merge(snapshot(docs_ / ".Album.waypointer-fedcba9876543210"));

        // Project is the only item that stays in /tmp; the other five cross to /dev/shm.
        operations_ = {
            {"move", desktop_ / "Album", docs_ / "Album", {}, {}},
            {"move", desktop_ / "notes.txt", docs_ / "notes.txt", {}, {}},
            {"replace", desktop_ / "Report", docs_ / "Report", {}, {}},
            {"replace", desktop_ / "Project", documents_ / "Project", {}, {}},
            {"replace", desktop_ / "letter.txt", docs_ / "letter.txt", {}, {}},
            {"copy", desktop_ / "keep.txt", docs_ / "keep.txt", {}, {}},
        };
        // Taken after the times were set, since a snapshot includes them and would otherwise match
        // nothing later.
        for (Operation& operation : operations_) {
            operation.sourceBefore = snapshot(operation.source);
            operation.destinationBefore = snapshot(operation.destination);
        }
    }

    std::vector<std::string> moverArguments() const {
        std::vector<std::string> arguments;
        for (const Operation& operation : operations_) {
            // A replace names the item to be replaced first and the new one second: "replace",
            // Docs/Report, Desktop/Report. Move and copy name the source first.
            const bool replace = operation.kind == "replace";
            arguments.push_back(operation.kind);
            arguments.push_back((replace ? operation.destination : operation.source).string());
            arguments.push_back((replace ? operation.source : operation.destination).string());
        }
        return arguments;
    }

    // Every item once, whole, at its source or its destination; nothing hidden left over;
    // what no operation names untouched. `completed`: every operation done.
    void expectEveryItemOnce(bool completed) const {
        // Nothing is ever made at this path, so its snapshot is the one an absent item has.
        const Snapshot missing = snapshot(tmp_ / "nothing here");
        for (const Operation& operation : operations_) {
            SCOPED_TRACE(operation.kind + " " + operation.source.string());
            const Snapshot source = snapshot(operation.source);
            const Snapshot destination = snapshot(operation.destination);
            const Snapshot& itemBefore = operation.sourceBefore;
            // A copy is done when the item is at both places, a move or replace when it is only at
            // the destination. A moved item found at both places or at neither is neither done nor
            // not done, and fails.
            const bool done = operation.kind == "copy"
                                  ? source == itemBefore && destination == itemBefore
                                  : source == missing && destination == itemBefore;
            // Not done means exactly as before, the old item at the destination included. Half a
            // copy there would differ from the recorded snapshot and fail.
            const bool notDone = source == itemBefore && destination == operation.destinationBefore;
            EXPECT_TRUE(done || (notDone && !completed))
                << "source:\n"
                << ::testing::PrintToString(source) << "\ndestination:\n"
                << ::testing::PrintToString(destination);
            if (operation.kind == "replace") {
                // With the replace done the old item must be in a trash, and with it undone it
                // must be back in its place and not in the trash as well.
                EXPECT_EQ(trashedLike(operation.destinationBefore), done ? 1 : 0)
                    << "the replaced item is whole in the trash once, and only when replaced";
            }
        }
        for (const auto& [item, info] : ownTrashed()) {
            EXPECT_TRUE(somethingAt(item)) << "no information without its item: " << info;
        }
        Snapshot decoys = snapshot(documents_ / ".Project.waypointer-0123456789abcdef");
        decoys.merge(snapshot(docs_ / ".Album.waypointer-fedcba9876543210"));
        EXPECT_EQ(decoys, decoys_);
        // Any further name of this kind would be a hidden copy that the operations or the recovery
        // left behind.
        EXPECT_EQ(hiddenEntries(), 2u) << "the two that are not the program's";
    }

    int trashedLike(const Snapshot& item) const {
        int count = 0;
        for (const auto& [trashed, info] : ownTrashed()) {
            // The whole tree is compared, times included, so an item that reached the trash only
            // in part does not count.
            count += snapshot(trashed) == item ? 1 : 0;
        }
        return count;
    }

    size_t hiddenEntries() const {
        size_t count = 0;
        for (const fs::path& root : {desktop_, documents_, docs_}) {
            // Subfolders are searched too, but not the trashes.
            for (const auto& entry : fs::recursive_directory_iterator(root)) {
                count += hasStagingName(entry.path()) ? 1 : 0;
            }
        }
        return count;
    }

    // What is written down in the journal folder, if there is one.
    std::vector<std::string> journalFiles() const {
        // No journal folder and an empty one both give an empty list, so callers need not tell
        // them apart.
        return fs::exists(journal_) ? namesIn(journal_) : std::vector<std::string>{};
    }

    void recover(RecoveryLog& log, FakeUserAlerts& alerts) const {
        // A new file manager for each call stands for a new start of the program; it must get the
        // same two folders as the mover did to find its records.
        LinuxFileManager files(journal_, trash_);
        files.recoverInterruptedOperations(log, alerts);
    }

    // The paths below are built from these two, so they have to be declared first.
    const fs::path tmp_ = temporaryFolderIn("/tmp");
    const fs::path shm_ = temporaryFolderIn("/dev/shm");
    // Outside both /tmp and Docs, so snapshots of those do not change with the journal.
    const fs::path journal_ = shm_ / "journal";
    const fs::path desktop_ = tmp_ / "Desktop";
    const fs::path documents_ = tmp_ / "Documents";
    const fs::path docs_ = shm_ / "Docs";
    // The home trash, on the file system of /tmp; what is replaced in /dev/shm goes to the
    // trash at the top of that file system.
    const fs::path trash_ = tmp_ / "Trash";
    // One trash for each user at the top of the file system, which is why ownTrashed has to pick
    // out this test's items.
    const fs::path shmTrash_ = fs::path("/dev/shm") / (".Trash-" + std::to_string(getuid()));
    std::vector<Operation> operations_;
    Snapshot decoys_;
};

TEST_F(InterruptedOperationsTest, AfterAKillAtAnyMomentTheNextStartFindsEveryItemOnce) {
    // How long the operations take when nothing stops them, so that the kills fall within.
    makeItems();
    // The clock starts before the process does, while the kills are timed from its "started". The
    // longest delays may therefore fall after the last operation, and such a round simply finds
    // everything done.
    const auto start = std::chrono::steady_clock::now();
    {
        FixtureProcess mover(moverCommand(journal_, trash_, moverArguments()));
        mover.waitUntilStarted();
        const int status = mover.wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    expectEveryItemOnce(true);
    ASSERT_EQ(journalFiles(), std::vector<std::string>{}) << "nothing left to recover";

    // The seed is in the trace of each round, so the delays of a failed run can be drawn again.
    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, duration.count());
    int interrupted = 0;
    RecoveryLog log;
    FakeUserAlerts alerts;
    // Ends at the first failure, so later rounds do not start from what a failed one left.
    for (int round = 0; round < 200 && !HasFailure(); ++round) {
        makeItems();
        const std::chrono::microseconds killAfter(delay(random));
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " +
                     std::to_string(killAfter.count()) + " µs (seed " + std::to_string(seed) + ")");
        {
            FixtureProcess mover(moverCommand(journal_, trash_, moverArguments()));
            mover.waitUntilStarted();
            std::this_thread::sleep_for(killAfter);
            // SIGKILL cannot be caught, so the mover has no chance to tidy up or to complete a
            // record.
            mover.signal(SIGKILL);
            // A mover that had already ended by itself gives a normal exit status and is not
            // counted as interrupted.
            interrupted += WIFSIGNALED(mover.wait()) ? 1 : 0;
        }
        // The log lives through all the rounds, so only the difference tells whether this round
        // had anything to recover; with no difference there must be no alert.
        const int recoveredBefore = log.finished + log.undone;
        alerts.shown.clear();
        recover(log, alerts);

        // Whatever was finished or undone, the user hears of it in one alert.
        EXPECT_EQ(alerts.shown.size(), log.finished + log.undone > recoveredBefore ? 1u : 0u);
        EXPECT_EQ(log.errors, std::vector<std::string>{});
        // Undone operations are as good as finished ones here, as long as each item is whole and
        // in one state.
        expectEveryItemOnce(false);
        EXPECT_EQ(journalFiles(), std::vector<std::string>{});
    }
    std::cout << interrupted << " of 200 rounds were killed before the end of " << duration.count()
              << " µs of operations; " << log.finished << " interrupted operations were finished, "
              << log.undone << " undone\n";
}

// Another session of the same user runs the program too, with the same journal folder: its
// operations in flight are not interrupted ones.
TEST_F(InterruptedOperationsTest, LeavesTheOperationsOfARunningProgramAlone) {
    makeItems();
    // A watch needs an existing folder, and it is set before the mover starts so that its first
    // record cannot be missed.
    makeFolder(journal_);
    const int watch = inotify_init1(IN_CLOEXEC);
    // The event comes when a file is renamed into the folder.
    ASSERT_GE(inotify_add_watch(watch, journal_.c_str(), IN_MOVED_TO), 0);
    FixtureProcess mover(moverCommand(journal_, trash_, moverArguments()));
    mover.waitUntilStarted();
    // Stopped as soon as it has written down its first operation.
    pollfd written{.fd = watch, .events = POLLIN, .revents = 0};
    // poll returns 0 if no record appears within a minute, and the test then fails instead of
    // hanging.
    ASSERT_EQ(poll(&written, 1, 60'000), 1);
    mover.signal(SIGSTOP);
    // The signal takes effect only some time after it is sent; snapshots taken before the mover
    // really stands still could change by themselves.
    mover.waitUntilStopped();
    close(watch);
    const Snapshot files = snapshot(tmp_);
    const Snapshot otherFiles = snapshot(docs_);
    const std::vector<std::string> records = journalFiles();

    RecoveryLog log;
    FakeUserAlerts alerts;
    recover(log, alerts);

    EXPECT_EQ(snapshot(tmp_), files);
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(snapshot(docs_), otherFiles);
    EXPECT_EQ(journalFiles(), records) << "the journal folder holds what the running one wrote";
    mover.signal(SIGCONT);
    const int status = mover.wait();
    // A normal exit shows that the recovery took nothing away that the resumed mover still needed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    expectEveryItemOnce(true);
}

// An earlier run ended in a move that had not yet placed its item, and in one that had: the
// next start undoes the first and finishes the second, and tells the user once, naming what
// was undone and finished and where.
TEST_F(InterruptedOperationsTest, TheUserIsToldOnceWhatWasFinishedAndWhatUndone) {
    makeItems();
    makeFolder(journal_);
    // `placed` is left unset, which is how a record says that the item had not reached its
    // destination. notes.txt is still at its source, in agreement with that.
    PendingOperation undone;
    undone.kind = PendingOperation::Kind::move;
    undone.source = desktop_ / "notes.txt";
    undone.destination = docs_ / "notes.txt";
    writeFile(journal_ / "0123456789abcdef-1.journal", undone.toText());
    // The copy takes over the kind and the unset `placed`; what differs is filled in below.
    PendingOperation finished = undone;
    finished.source = desktop_ / "keep.txt";
    finished.destination = documents_ / "keep.txt";
    // Does what the interrupted move would have done. Both folders are in /tmp, so a plain rename
    // is enough.
    ASSERT_EQ(rename(finished.source.c_str(), finished.destination.c_str()), 0);
    struct stat placed {};
    ASSERT_EQ(lstat(finished.destination.c_str(), &placed), 0);
    // Taken from the item at its destination, after the rename, so that it describes the item as
    // the recovery will find it.
    finished.placed = waypointer::linux_platform::ItemSnapshot::of(placed);
    writeFile(journal_ / "0123456789abcdef-2.journal", finished.toText());

    RecoveryLog log;
    FakeUserAlerts alerts;
    recover(log, alerts);
    // One undone and one finished operation make a single alert, and its title counts both: 2.
    ASSERT_EQ(alerts.shown.size(), 1u);
    const auto& alert = alerts.shown.front();
    EXPECT_EQ(alert.title, "Waypointer finished or undid 2 file operations it was interrupted in");
    for (const fs::path& path : {undone.source, undone.destination, finished.destination}) {
        EXPECT_NE(alert.message.find("“" + path.string() + "”"), std::string::npos)
            << path << " in " << alert.message;
    }
    EXPECT_NE(alert.message.find("Undid the interrupted move"), std::string::npos);
    EXPECT_NE(alert.message.find("Finished the interrupted move"), std::string::npos);
    EXPECT_NE(alert.message.find("drop it again"), std::string::npos) << alert.message;
    EXPECT_TRUE(fs::exists(undone.source));

    // The list of shown alerts is not cleared in between, so a second start that told the user
    // again would make it 2.
    recover(log, alerts);
    EXPECT_EQ(alerts.shown.size(), 1u) << "told once";
}

}  // namespace
