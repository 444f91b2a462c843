/*
 * Runs the file manager's moves, copies, replacements and existence checks against real folders
 * and compares the outcome with snapshots or expected names and contents. The main fixture runs
 * its tests twice, with source and destination on one file system, where a move can be a rename,
 * and on two, where it has to copy and then remove the original; its teardown also checks that no
 * operation record stays in the journal folder. Scoped helpers create the hard conditions: reduced
 * rights, another user, a file changed or held open during a move, a full disk. Their destructors
 * undo the condition, so results are gathered inside the scope and mostly checked after it.
 */
#include "files/LinuxFileManager.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "FileTrees.hpp"
#include "RecordingLog.hpp"
#include "files/ItemTree.hpp"
#include "files/OriginalRemoval.hpp"
#include "testing/FakeUserAlerts.hpp"

using waypointer::linux_platform::CopiedItem;
using waypointer::linux_platform::copyItemTree;
using waypointer::linux_platform::Leftovers;
using waypointer::linux_platform::LinkTable;
using waypointer::linux_platform::LinuxFileManager;
using waypointer::linux_platform::removeCopiedOriginal;
using namespace waypointer::testing;
namespace fs = std::filesystem;

namespace {

// The records of operations in flight in a journal folder.
std::vector<std::string> journalsIn(const fs::path& folder) {
    std::vector<std::string> journals;
    // A journal folder that was never made counts as holding no records, so the teardown check
    // also works after a test that was skipped or refused before writing anything.
    if (fs::exists(folder)) {
        for (const std::string& name : namesIn(folder)) {
            // The marker may stand anywhere in the name, so a record with something added before
            // or after ".journal" is still counted.
            if (name.find(".journal") != std::string::npos) {
                journals.push_back(name);
            }
        }
    }
    return journals;
}

// Where the destination lies relative to the source.
enum class Destination { sameFileSystem, otherFileSystem };

// The text becomes the last part of a test's name, where GoogleTest accepts letters, digits and
// underscores but no spaces.
std::string nameOf(Destination destination) {
    return destination == Destination::sameFileSystem ? "SameFileSystem" : "OtherFileSystem";
}

// GoogleTest finds this by the enum's namespace and uses it to show the parameter in its output,
// so it has to stay beside the enum.
void PrintTo(Destination destination, std::ostream* out) {
    *out << nameOf(destination);
}

// Sources live under /tmp; destinations there too or in /dev/shm, which is usually a file
// system of its own (tmpfs).
class LinuxFileManagerTest : public ::testing::TestWithParam<Destination> {
protected:
    // The two root folders exist before this runs, as member initialisers make them; here come the
    // skip check and the folders inside. After a skip source_ and destination_ stay empty, and the
    // test body doesn't run.
    void SetUp() override {
        const bool other = GetParam() == Destination::otherFileSystem;
        // If both roots are on one device, the second parameter would repeat the rename case under
        // the name of the copying one, so the test is skipped instead of passing without having
        // tested that path.
        if (other && deviceOf(sourceRoot_) == deviceOf(destinationRoot_)) {
            GTEST_SKIP() << "/tmp and /dev/shm are on the same file system here";
        }
        source_ = sourceRoot_ / "from";
        destination_ = destinationRoot_ / "Docs";
        makeFolder(source_);
        makeFolder(destination_);
    }
    void TearDown() override {
        // This has to come before the trees are removed: the journal lies under sourceRoot_ and
        // would be gone with it. The manager itself still exists at this point, so a record can't
        // have been cleared by its destructor.
        EXPECT_EQ(journalsIn(sourceRoot_ / "journal"), std::vector<std::string>{})
            << "what is written down for a crash goes once the operation is over";
        // The trash lies under destinationRoot_, so removing the two roots takes away what the
        // replacements put there as well.
        removeTree(sourceRoot_);
        removeTree(destinationRoot_);
    }

    bool acrossFileSystems() const { return GetParam() == Destination::otherFileSystem; }

    // Members are initialised in the order they are declared, and trash_ and files_ are built from
    // the two roots, so the roots have to stay above them.
    fs::path sourceRoot_ = temporaryFolderIn("/tmp");
    fs::path destinationRoot_ =
        temporaryFolderIn(GetParam() == Destination::otherFileSystem ? "/dev/shm" : "/tmp");
    // The home trash on the destination's file system, where the replaced items are.
    fs::path trash_ = destinationRoot_ / "Trash";
    // Journal and trash lie beside source_ and destination_, not inside them. Tests that list
    // those two folders therefore see just the items and any temporary a failed operation left.
    LinuxFileManager files_{sourceRoot_ / "journal", trash_};
    fs::path source_;       // the folder items come from
    fs::path destination_;  // the folder they go to
};

// Runs each TEST_P of the fixture once per value, for example as
// Both/LinuxFileManagerTest.MovesAFolderTreeWithEverythingInIt/OtherFileSystem.
INSTANTIATE_TEST_SUITE_P(Both, LinuxFileManagerTest,
                         ::testing::Values(Destination::sameFileSystem,
                                           Destination::otherFileSystem),
                         [](const auto& test) { return nameOf(test.param); });

// The expectations are the same for both parameters: as far as a snapshot can tell, a move that
// had to copy must give the same result as a rename.
TEST_P(LinuxFileManagerTest, MovesAFolderTreeWithEverythingInIt) {
    makeTree(source_ / "Project");
    const Snapshot before = snapshot(source_ / "Project");

    const auto error = files_.moveItem(source_ / "Project", destination_ / "Project").problem;

    // The message is evaluated only when the assertion fails, which is when error holds a text, so
    // dereferencing it there is valid.
    ASSERT_EQ(error, std::nullopt) << *error;
    EXPECT_EQ(snapshot(destination_ / "Project"), before);
    EXPECT_FALSE(somethingAt(source_ / "Project"));
    EXPECT_EQ(namesIn(destination_), std::vector<std::string>{"Project"});
}

TEST_P(LinuxFileManagerTest, MovesFilesAndLinksNotWhatLinksPointTo) {
    writeFile(source_ / "report.pdf", "report", 0640);
    // The link's text is relative and the link is moved first, so on arrival it points to a name
    // that isn't in the destination yet. A move that followed the link would take the report or
    // fail instead.
    makeLink("report.pdf", source_ / "shortcut");
    agePastTime(source_);
    const Snapshot file = snapshot(source_ / "report.pdf");
    const Snapshot link = snapshot(source_ / "shortcut");

    EXPECT_EQ(files_.moveItem(source_ / "shortcut", destination_ / "shortcut").problem,
              std::nullopt);
    EXPECT_EQ(snapshot(destination_ / "shortcut"), link);
    EXPECT_EQ(snapshot(source_ / "report.pdf"), file) << "the link's target stays";
    EXPECT_FALSE(somethingAt(source_ / "shortcut"));

    EXPECT_EQ(files_.moveItem(source_ / "report.pdf", destination_ / "report.pdf").problem,
              std::nullopt);
    EXPECT_EQ(snapshot(destination_ / "report.pdf"), file);
    EXPECT_EQ(namesIn(source_), std::vector<std::string>{});
}

TEST_P(LinuxFileManagerTest, CopyLeavesTheSourceAndKeepsReadOnlyFolders) {
    makeTree(source_ / "Project");
    // Mode 0555 lets an ordinary user add no entries. A copy that gave the new folder this mode
    // before filling it would fail at inside.txt, so the mode has to come last.
    makeFolder(source_ / "Project" / "locked", 0555);
    writeFile(source_ / "Project" / "locked" / "inside.txt", "inside");
    agePastTime(source_ / "Project");
    const Snapshot before = snapshot(source_ / "Project");

    const auto error = files_.copyItem(source_ / "Project", destination_ / "Project");

    ASSERT_EQ(error, std::nullopt) << *error;
    EXPECT_EQ(snapshot(destination_ / "Project"), before);
    // Compared after the copy, so a copy that altered modes or contents in the source to get its
    // work done would show here.
    EXPECT_EQ(snapshot(source_ / "Project"), before);
}

TEST_P(LinuxFileManagerTest, NeverTakesTheNameOfAnExistingItem) {
    using Make = std::function<void(const fs::path&)>;
    // The contents name the path they were written to, so source and existing item differ and a
    // mix-up of the two can't go unnoticed.
    const Make file = [](const fs::path& at) { writeFile(at, "contents of " + at.string()); };
    const Make folder = [](const fs::path& at) {
        makeFolder(at);
        writeFile(at / "inside.txt", "inside " + at.string());
    };
    const Make emptyFolder = [](const fs::path& at) { makeFolder(at); };
    const Make link = [](const fs::path& at) { makeLink("elsewhere", at); };
    struct Case {
        const char* name;
        Make makeSource;
        Make makeExisting;
    };
    // The first two cases are those where a plain rename would succeed and destroy the existing
    // item: rename replaces a file with a file and an empty folder with a folder. The others check
    // that the refusal doesn't depend on the kinds involved.
    const std::vector<Case> cases = {
        {"file over file", file, file},
        {"folder over empty folder", folder, emptyFolder},
        {"file over empty folder", file, emptyFolder},
        {"folder over file", folder, file},
        {"link over file", link, file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture and the name "x", so what the previous case left has to go
        // first; remove_all accepts a path where nothing is.
        fs::remove_all(source_ / "x");
        fs::remove_all(destination_ / "x");
        c.makeSource(source_ / "x");
        c.makeExisting(destination_ / "x");
        const Snapshot source = snapshot(source_ / "x");
        const Snapshot existing = snapshot(destination_ / "x");

        const auto moveError = files_.moveItem(source_ / "x", destination_ / "x").problem;
        const auto copyError = files_.copyItem(source_ / "x", destination_ / "x");

        // Both errors must be present before they are dereferenced below. An operation that went
        // through would have no text to compare.
        ASSERT_TRUE(moveError && copyError);
        EXPECT_EQ(*moveError,
                  "“x” couldn’t be moved to “Docs”: an item with that name already "
                  "exists");
        EXPECT_NE(copyError->find("“x” couldn’t be copied to “Docs”"), std::string::npos)
            << *copyError;
        EXPECT_EQ(snapshot(source_ / "x"), source);
        EXPECT_EQ(snapshot(destination_ / "x"), existing);
        // A copy may be built under a temporary name before it is given its own, so the listing
        // has to show that a refusal took such an entry away again.
        EXPECT_EQ(namesIn(destination_), std::vector<std::string>{"x"}) << "no temporary left";
    }
}

// Permission checks apply to this thread as to anyone's, even when it runs as root.
class WithoutOverridingPermissions {
public:
    // Saves the thread's capability sets and then clears two bits in the effective set. The
    // permitted set is left alone, which is what allows the destructor to raise the same bits
    // again.
    WithoutOverridingPermissions() {
        if (capget(&header_, saved_) != 0) {
            return;
        }
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        // On Linux the two capabilities have the numbers 1 and 2, so the mask is 2 | 4 = 6. Both
        // are below 32 and therefore lie in the first of the two words.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        EXPECT_EQ(capset(&header_, reduced), 0);
    }
    ~WithoutOverridingPermissions() { capset(&header_, saved_); }

private:
    // The kernel is called directly because the C library's headers declare no wrapper for it;
    // this spares the tests a dependency on libcap.
    static int capget(__user_cap_header_struct* header, __user_cap_data_struct* data) {
        return static_cast<int>(syscall(SYS_capget, header, data));
    }
    static int capset(__user_cap_header_struct* header, const __user_cap_data_struct* data) {
        return static_cast<int>(syscall(SYS_capset, header, data));
    }

    // Version 3 of the interface has 64-bit sets split over two 32-bit structures, so the arrays
    // passed with this header need two elements. Process id 0 stands for the calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

TEST_P(LinuxFileManagerTest, ACopyThatFailsHalfWayLeavesTheSourceAndNothingBehind) {
    makeTree(source_ / "Project");
    makeFolder(source_ / "Project" / "run");
    writeFile(source_ / "Project" / "run" / "app.state", "state");
    // Mode 0 stops the owner too, once the overriding capabilities are gone. It lies two folders
    // deep, so the copy may already have made folders when it fails.
    writeFile(source_ / "Project" / "run" / "unreadable", "secret", 0);
    // Taken with the test's normal rights, as is the snapshot compared with it at the end; both
    // need to look at the unreadable file as well.
    const Snapshot before = snapshot(source_ / "Project");

    // Declared outside the scope so the checks run after the rights are back. It ends up with one
    // entry within one file system and two across them.
    std::vector<std::optional<std::string>> errors;
    {
        WithoutOverridingPermissions permissionsApply;
        errors.push_back(files_.copyItem(source_ / "Project", destination_ / "Project"));
        // Within one file system a move is a rename, which reads nothing.
        if (acrossFileSystems()) {
            errors.push_back(
                files_.moveItem(source_ / "Project", destination_ / "Project").problem);
        }
    }

    for (const auto& error : errors) {
        ASSERT_TRUE(error);
        // The path in the message starts at the item's own name, not at the root of the file
        // system, so it reads the same wherever the test's folders are.
        EXPECT_NE(error->find("Permission denied (“Project/run/unreadable”)"), std::string::npos)
            << *error;
    }
    EXPECT_EQ(snapshot(source_ / "Project"), before);
    EXPECT_EQ(namesIn(destination_), std::vector<std::string>{});
}

// A music player's control pipe, a program's socket and a device node: made anew where they go.
TEST_P(LinuxFileManagerTest, MovesAndCopiesPipesSocketsAndDevices) {
    const fs::path project = source_ / "Project";
    makeFolder(project);
    // Opening a pipe to read waits until some program opens it to write. Copying it like a plain
    // file would hang here, so it has to be recognised by its type first.
    ASSERT_EQ(mkfifo((project / "control").c_str(), 0620), 0);
    makeSocket(project / "app.sock");
    // Making a device node needs root's rights, so other users run the test without it. Major 1
    // with minor 3 is the null device on Linux.
    if (geteuid() == 0) {
        ASSERT_EQ(mknod((project / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    writeFile(project / "notes.txt", "notes");
    ASSERT_EQ(mkfifo((source_ / "fifo").c_str(), 0600), 0);
    agePastTime(source_);
    const Snapshot folder = snapshot(project);
    const Snapshot fifo = snapshot(source_ / "fifo");

    // The copy has to come first, since the move takes the project away. Both results are compared
    // with the one snapshot taken before either.
    ASSERT_EQ(files_.copyItem(project, destination_ / "Copy"), std::nullopt);
    ASSERT_EQ(files_.moveItem(project, destination_ / "Project").problem, std::nullopt);
    ASSERT_EQ(files_.moveItem(source_ / "fifo", destination_ / "fifo").problem, std::nullopt);

    EXPECT_EQ(snapshot(destination_ / "Copy"), folder);
    EXPECT_EQ(snapshot(destination_ / "Project"), folder);
    EXPECT_EQ(snapshot(destination_ / "fifo"), fifo);
    EXPECT_EQ(namesIn(source_), std::vector<std::string>{});
}

TEST_P(LinuxFileManagerTest, ReplaceLeavesExactlyTheNewItem) {
    using Make = std::function<void(const fs::path&, const std::string&)>;
    const Make file = [](const fs::path& at, const std::string& text) { writeFile(at, text); };
    // The text appears in the entry names as well as in the contents: "new" gives new.txt and
    // new/deeper.txt, "old" gives old.txt and old/deeper.txt. If a replacement were merged into
    // the original, the old names would still be there.
    const Make folder = [](const fs::path& at, const std::string& text) {
        makeFolder(at);
        writeFile(at / (text + ".txt"), text);
        makeFolder(at / text);
        writeFile(at / text / "deeper.txt", text);
    };
    const Make link = [](const fs::path& at, const std::string& text) { makeLink(text, at); };
    const Make nothing = [](const fs::path&, const std::string&) {};
    struct Case {
        const char* name;
        Make makeReplacement;
        Make makeOriginal;
    };
    const std::vector<Case> cases = {
        {"file replaces file", file, file},       {"folder replaces folder", folder, folder},
        {"file replaces folder", file, folder},   {"folder replaces file", folder, file},
        {"link replaces file", link, file},       {"file replaces link", file, link},
        {"file where nothing is", file, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(source_ / "x");
        fs::remove_all(destination_ / "x");
        c.makeReplacement(source_ / "x", "new");
        c.makeOriginal(destination_ / "x", "old");
        agePastTime(source_ / "x");
        const Snapshot replacement = snapshot(source_ / "x");

        const Snapshot original = snapshot(destination_ / "x");
        // The replaced item is looked for in the trash under the plain name "x". An item left from
        // the previous case would already hold that name, so each case starts without a trash.
        removeTree(trash_);

        const auto error = files_.replaceItem(destination_ / "x", source_ / "x").problem;

        ASSERT_EQ(error, std::nullopt) << *error;
        EXPECT_EQ(snapshot(destination_ / "x"), replacement);
        EXPECT_EQ(namesIn(destination_), std::vector<std::string>{"x"});
        EXPECT_EQ(namesIn(source_), std::vector<std::string>{});
        // A snapshot of a path where nothing is consists of this single entry, so only the last
        // case, where nothing was replaced, gives false.
        const bool replacedSomething = original != Snapshot{{".", "missing"}};
        // Compared in both directions: a replaced item must be in the trash, and nothing may
        // appear there when there was nothing to replace.
        EXPECT_EQ(somethingAt(trash_ / "files" / "x"), replacedSomething);
        if (replacedSomething) {
            EXPECT_EQ(snapshot(trash_ / "files" / "x"), original) << "whole, in the trash";
            const std::string info = readFile(trash_ / "info" / "x.trashinfo");
            // The home trash records the absolute path the item came from. The date depends on
            // when the test runs, so the comparison ends where it starts.
            EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=" + (destination_ / "x").string() +
                                         "\nDeletionDate="))
                << info;
        }
    }
}

// Desktop/thesis.odt is a link to Documents/thesis.odt, dropped on Documents and answered
// with Replace: the link would take the document's place and point at nothing.
TEST_P(LinuxFileManagerTest, NeverReplacesAnItemWithALinkToItself) {
    using Make = std::function<void(const fs::path&)>;
    const Make document = [](const fs::path& at) { writeFile(at, "my thesis"); };
    const Make folder = [](const fs::path& at) {
        makeFolder(at);
        writeFile(at / "chapter 1.odt", "chapter 1");
        makeFolder(at / "figures");
        writeFile(at / "figures" / "plot.svg", "plot");
    };
    struct Case {
        const char* name;
        Make makeOriginal;
        const char* linkedInside;  // what the link points to, inside the original
        const char* reason;
    };
    // The last case differs from a link to the item itself: putting Thesis in the trash would take
    // figures along with it, and the link left in its place would lead nowhere.
    const std::vector<Case> cases = {
        {"thesis.odt", document, "", "it is that same item, reached through a link"},
        {"Thesis", folder, "", "it is that same item, reached through a link"},
        {"Thesis", folder, "figures",
         "it lies inside the item it would replace, reached through a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.linkedInside);
        const fs::path original = destination_ / c.name;
        const fs::path link = source_ / c.name;
        fs::remove_all(original);
        fs::remove_all(link);
        c.makeOriginal(original);
        // An empty linkedInside makes the link point to the original itself, otherwise to the
        // entry below it: "figures" gives a link named Thesis to Docs/Thesis/figures.
        makeLink(*c.linkedInside ? (original / c.linkedInside).string() : original.string(), link);
        // Whole folders are compared rather than the two items, so a temporary entry left on
        // either side by the refusal would show up too.
        const Snapshot documents = snapshot(destination_);
        const Snapshot desktop = snapshot(source_);

        const auto error = files_.replaceItem(original, link).problem;

        ASSERT_TRUE(error);
        EXPECT_EQ(*error,
                  "“" + std::string(c.name) + "” in “Docs” couldn’t be replaced: " + c.reason);
        EXPECT_EQ(snapshot(destination_), documents);
        EXPECT_EQ(snapshot(source_), desktop);
    }
}

// A photo album whose pictures have several names, and a disk image that is mostly hole.
TEST_P(LinuxFileManagerTest, KeepsHardLinksAndHolesInWhatItCopies) {
    const fs::path album = source_ / "Album";
    makeFolder(album);
    makeFolder(album / "2024");
    writeFile(album / "photo.jpg", "photo");
    // Together with the next line this gives one file three names, one of them in a subfolder, so
    // the copy has to remember files it has met across folders.
    ASSERT_EQ(link((album / "photo.jpg").c_str(), (album / "same photo.jpg").c_str()), 0);
    ASSERT_EQ(link((album / "photo.jpg").c_str(), (album / "2024" / "photo.jpg").c_str()), 0);
    // The same contents in a file of its own: a copy that recognised repeated files by their bytes
    // instead of their identity would wrongly join it to the others.
    writeFile(album / "other.jpg", "photo");
    // The image is 1 GiB long, but 8 bytes are written to it, 5 at the start and 3 at the very
    // end. Writing past the end leaves a hole between them, which takes up no space.
    constexpr off_t imageSize = off_t{1} << 30;
    {
        const int fd = open((album / "disk.img").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_EQ(pwrite(fd, "start", 5, 0), 5);
        ASSERT_EQ(pwrite(fd, "end", 3, imageSize - 3), 3);
        close(fd);
    }

    ASSERT_EQ(files_.copyItem(album, destination_ / "Copy"), std::nullopt);
    ASSERT_EQ(files_.moveItem(album, destination_ / "Moved").problem, std::nullopt);

    for (const fs::path& copy : {destination_ / "Copy", destination_ / "Moved"}) {
        SCOPED_TRACE(copy.filename());
        struct stat photo {};
        struct stat samePhoto {};
        struct stat inFolder {};
        struct stat other {};
        struct stat image {};
        ASSERT_EQ(lstat((copy / "photo.jpg").c_str(), &photo), 0);
        ASSERT_EQ(lstat((copy / "same photo.jpg").c_str(), &samePhoto), 0);
        ASSERT_EQ(lstat((copy / "2024" / "photo.jpg").c_str(), &inFolder), 0);
        ASSERT_EQ(lstat((copy / "other.jpg").c_str(), &other), 0);
        EXPECT_EQ(photo.st_ino, samePhoto.st_ino);
        EXPECT_EQ(photo.st_ino, inFolder.st_ino);
        // The count must be exactly three. Had the copy been linked to the source's file within
        // one file system, the two sets of names would add up to six.
        EXPECT_EQ(photo.st_nlink, 3u);
        EXPECT_NE(other.st_ino, photo.st_ino) << "equal contents are not the same file";
        EXPECT_EQ(readFile(copy / "2024" / "photo.jpg"), "photo");

        ASSERT_EQ(lstat((copy / "disk.img").c_str(), &image), 0);
        EXPECT_EQ(image.st_size, imageSize);
        // st_blocks counts units of 512 bytes whatever the file system's block size. Without its
        // holes the image would have 2^30 / 512 = 2097152 of them; the limit of 1 MiB leaves room
        // for large allocation blocks around the two written ends.
        EXPECT_LT(image.st_blocks * 512, 1 << 20) << "the holes are kept";
        const int fd = open((copy / "disk.img").c_str(), O_RDONLY);
        char start[5]{};
        char end[3]{};
        // Filled with ones so that the zeros expected below can only come from reading the hole,
        // not from a buffer left as it was.
        char middle[4]{1, 1, 1, 1};
        EXPECT_EQ(pread(fd, start, 5, 0), 5);
        EXPECT_EQ(pread(fd, end, 3, imageSize - 3), 3);
        EXPECT_EQ(pread(fd, middle, 4, imageSize / 2), 4);
        close(fd);
        EXPECT_EQ(std::string(start, 5), "start");
        EXPECT_EQ(std::string(end, 3), "end");
        EXPECT_EQ(std::string(middle, 4), std::string(4, '\0'));
    }
}

TEST(LinuxFileManager, RefusesToPutAFolderInsideItself) {
    const fs::path root = temporaryFolderIn("/tmp");
    makeTree(root / "Project");
    const Snapshot before = snapshot(root / "Project");
    // The target lies below the item itself, so a recursive copy could run into its own output.
    // The message calls the folder "a" because that is the last part of the target's parent path.
    const fs::path inside = root / "Project" / "a" / "Project";
    LinuxFileManager files{root / "journal"};

    const auto moveError = files.moveItem(root / "Project", inside).problem;
    const auto copyError = files.copyItem(root / "Project", inside);

    ASSERT_TRUE(moveError && copyError);
    EXPECT_EQ(*moveError,
              "“Project” couldn’t be moved to “a”: a folder can’t be put inside itself");
    EXPECT_NE(copyError->find("inside itself"), std::string::npos) << *copyError;
    EXPECT_EQ(snapshot(root / "Project"), before);
    removeTree(root);
}

// As root the test takes another user's identity: root may delete anything.
class AsUnprivilegedUser {
public:
    // Only the effective user changes. The real user stays root, which is what permits the
    // destructor to switch back.
    AsUnprivilegedUser() : wasRoot_(geteuid() == 0) {
        if (wasRoot_) {
            EXPECT_EQ(seteuid(65534), 0);
        }
    }
    ~AsUnprivilegedUser() {
        if (wasRoot_) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }

private:
    // Remembered from before the switch, because afterwards geteuid() no longer tells that the
    // test started as root.
    bool wasRoot_;
};

// Within one file system a move is a rename, which needs no more than the folders involved.
class LinuxFileManagerAcrossFileSystemsTest : public LinuxFileManagerTest {};

// Tests of the derived fixture don't run with the base's instantiation and need one of their own.
// The check in SetUp still applies, so they are skipped where both roots are on one device.
INSTANTIATE_TEST_SUITE_P(Only, LinuxFileManagerAcrossFileSystemsTest,
                         ::testing::Values(Destination::otherFileSystem),
                         [](const auto& test) { return nameOf(test.param); });

TEST_P(LinuxFileManagerAcrossFileSystemsTest, AMoveWhoseOriginalCouldNotBeRemovedDoesNotStart) {
    // The unprivileged user must be able to write to the destination, or the moves would fail
    // there and not for the reason under test.
    ASSERT_EQ(chmod(destination_.c_str(), 0777), 0);
    // A file in a folder that does not let entries go, and a folder tree with one such
    // folder inside.
    makeFolder(source_ / "locked");
    writeFile(source_ / "locked" / "report.pdf", "report");
    // Removing an entry needs write permission on its folder, not on the file. The mode is set
    // after the file is written, since the folder takes no new entries from an ordinary user
    // afterwards.
    ASSERT_EQ(chmod((source_ / "locked").c_str(), 0555), 0);
    makeFolder(source_ / "open", 0777);
    // Project and the folder around it let everything go, so the sealed folder inside is the one
    // obstacle. To name it, the manager has to examine the tree below the item and not just the
    // item's own folder.
    makeFolder(source_ / "open" / "Project", 0777);
    makeFolder(source_ / "open" / "Project" / "sealed");
    writeFile(source_ / "open" / "Project" / "sealed" / "inside.txt", "inside");
    ASSERT_EQ(chmod((source_ / "open" / "Project" / "sealed").c_str(), 0555), 0);
    const Snapshot before = snapshot(source_);

    std::optional<std::string> fileError;
    std::optional<std::string> folderError;
    {
        AsUnprivilegedUser unprivileged;
        fileError =
            files_.moveItem(source_ / "locked" / "report.pdf", destination_ / "report.pdf").problem;
        folderError =
            files_.moveItem(source_ / "open" / "Project", destination_ / "Project").problem;
    }

    ASSERT_TRUE(fileError && folderError);
    EXPECT_EQ(*fileError,
              "“report.pdf” couldn’t be moved to “Docs”: the original can’t be removed: "
              "Permission denied");
    EXPECT_EQ(*folderError,
              "“Project” couldn’t be moved to “Docs”: the original can’t be removed: Permission "
              "denied (“Project/sealed”)");
    EXPECT_EQ(snapshot(source_), before);
    // Nothing was placed, not even a copy: whether the original can go has to be settled before
    // the move leaves a result in the destination.
    EXPECT_EQ(namesIn(destination_), std::vector<std::string>{});
}

// What an editor does to save: the new version is written beside the document and renamed
// over it.
void saveAsEditorsDo(const fs::path& document, const std::string& contents) {
    // The draft lies in the document's own folder, so the rename stays within one file system and
    // swaps the file in one step; video.mkv gets .video.mkv.swp. The name then stands for a new
    // file, while a program that has the old one open goes on reading the old contents.
    const fs::path draft = document.parent_path() / ("." + document.filename().string() + ".swp");
    writeFile(draft, contents);
    ASSERT_EQ(rename(draft.c_str(), document.c_str()), 0);
}

// An entry with this marker in its name is taken as a sign that a copy is still being built and
// hasn't received its final name.
bool holdsStagingCopy(const fs::path& folder) {
    const std::vector<std::string> names = namesIn(folder);
    return std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return name.find(".waypointer-") != std::string::npos;
    });
}

// Makes a change on a thread of its own as soon as a file is first read, as another program
// might while the file is being copied.
class ChangeWhenRead {
public:
    // The watch is set before the thread starts and before the caller begins the operation. The
    // kernel queues events, so a read that comes before the thread waits isn't lost.
    ChangeWhenRead(const fs::path& file, const fs::path& destination, std::function<void()> change)
        : inotify_(inotify_init1(IN_CLOEXEC)) {
        EXPECT_GE(inotify_add_watch(inotify_, file.c_str(), IN_ACCESS), 0) << file;
        thread_ = std::thread([this, destination, change = std::move(change)] {
            pollfd read{.fd = inotify_, .events = POLLIN, .revents = 0};
            // Waits for a minute at most. If the file is never read, the change isn't made and the
            // flag stays false, so the test's assertion fails instead of the test hanging.
            if (poll(&read, 1, 60'000) != 1) {
                return;
            }
            change();
            // Looked at after the change, not before: if the unfinished copy is still there now,
            // the entire change happened while copying was going on.
            stagingWhenChanged_ = holdsStagingCopy(destination);
        });
    }
    ~ChangeWhenRead() {
        // After changedDuringCopy() the thread has already been joined, and joining it again would
        // throw. The descriptor is closed last because the thread waits on it.
        if (thread_.joinable()) {
            thread_.join();
        }
        close(inotify_);
    }

    // Whether the copy was still being made after the change.
    bool changedDuringCopy() {
        // Joining makes the thread's write to the flag visible here, so a plain bool is enough. It
        // also means this can be called just once per object.
        thread_.join();
        return stagingWhenChanged_;
    }

private:
    int inotify_;
    std::thread thread_;
    bool stagingWhenChanged_ = false;
};

// Copying this takes long enough for the other thread's change to come while it lasts.
const std::string& largeContents() {
    // 256 << 20 is 268435456 bytes, or 256 MiB. They are built on first use and handed out by
    // reference, so the tests share one buffer.
    static const std::string contents(256 << 20, 'v');
    return contents;
}

TEST_P(LinuxFileManagerAcrossFileSystemsTest, LeavesWhatChangedDuringTheCopyWhereItWas) {
    const fs::path project = source_ / "Project";
    makeFolder(project);
    writeFile(project / "video.mkv", largeContents());
    writeFile(project / "notes.txt", "notes");
    makeFolder(project / "sub");
    writeFile(project / "sub" / "inner.txt", "inner");
    waypointer::FileManager::Outcome outcome;
    {
        // The first read of the video triggers two changes: a file the project didn't have, and a
        // new version saved over the one being copied.
        ChangeWhenRead change(project / "video.mkv", destination_, [&] {
            writeFile(project / "new.txt", "new");
            saveAsEditorsDo(project / "video.mkv", "edited");
        });
        outcome = files_.moveItem(project, destination_ / "Project");
        // This checks the test's own premise. Had the change come after the copy was in place, the
        // expectations below would say nothing about changes during copying.
        ASSERT_TRUE(change.changedDuringCopy());
    }

    EXPECT_TRUE(outcome.placed);
    EXPECT_EQ(outcome.problem,
              "“Project” was copied to “Docs”; of the original, what changed meanwhile stayed: "
              "“Project/new.txt”, “Project/video.mkv”");
    // The unchanged notes.txt and sub have gone from the original. What stayed is what the copy
    // doesn't have: the new file and the edited version of the video.
    EXPECT_EQ(namesIn(project), (std::vector<std::string>{"new.txt", "video.mkv"}));
    EXPECT_EQ(readFile(project / "video.mkv"), "edited");
    EXPECT_EQ(readFile(project / "new.txt"), "new");
    const fs::path moved = destination_ / "Project";
    EXPECT_EQ(namesIn(moved), (std::vector<std::string>{"notes.txt", "sub", "video.mkv"}));
    // Compared with == inside EXPECT_TRUE so that a failure doesn't print two texts of 256 MiB.
    // The copy holds the bytes from before the save.
    EXPECT_TRUE(readFile(moved / "video.mkv") == largeContents());
    EXPECT_EQ(readFile(moved / "sub" / "inner.txt"), "inner");
    EXPECT_FALSE(holdsStagingCopy(destination_));

    // One file saved while it is being moved.
    writeFile(source_ / "film.mkv", largeContents());
    {
        ChangeWhenRead change(source_ / "film.mkv", destination_,
                              [&] { saveAsEditorsDo(source_ / "film.mkv", "edited"); });
        outcome = files_.moveItem(source_ / "film.mkv", destination_ / "film.mkv");
        ASSERT_TRUE(change.changedDuringCopy());
    }

    EXPECT_TRUE(outcome.placed);
    // An item that is a single file gets a sentence about itself, without the list of paths a
    // folder gets.
    EXPECT_EQ(outcome.problem,
              "“film.mkv” was copied to “Docs”; the original stayed because it changed "
              "meanwhile");
    EXPECT_EQ(readFile(source_ / "film.mkv"), "edited");
    EXPECT_TRUE(readFile(destination_ / "film.mkv") == largeContents());
}

TEST(LinuxFileManager, TellsWhetherSomethingExists) {
    const fs::path root = temporaryFolderIn("/tmp");
    writeFile(root / "file", "x");
    makeLink("nowhere", root / "dangling");
    makeFolder(root / "closed", 0700);
    writeFile(root / "closed" / "inside", "x");
    LinuxFileManager files{root / "journal"};

    EXPECT_EQ(files.itemExists(root / "file"), true);
    // A link counts as an item even when it leads nowhere; following it would report the name as
    // free although it is taken.
    EXPECT_EQ(files.itemExists(root / "dangling"), true);
    EXPECT_EQ(files.itemExists(root / "missing"), false);
    EXPECT_EQ(files.itemExists(root / "file" / "below"), false) << "a file has no entries";
    // An ordinary user owns the folder, so its mode has to drop to 0 to shut the test out. As
    // root, 0700 is enough, because the lookup runs as another user.
    if (geteuid() != 0) {
        chmod((root / "closed").c_str(), 0);
    }
    {
        AsUnprivilegedUser unprivileged;
        // No value means that it can't be told, which callers must keep apart from false: here an
        // item does exist behind the closed folder.
        EXPECT_EQ(files.itemExists(root / "closed" / "inside"), std::nullopt);
    }
    removeTree(root);
}

}  // namespace

namespace {

// Another program with the file open (for writing, or mapped to write to through memory) in a
// process of its own, until it is dropped.
class Writer {
public:
    enum class Way { openForWriting, sharedMap };

    // Starts a child process that takes hold of the file and returns once the child reports that
    // it has. A move that follows is therefore certain to meet the file open or mapped.
    Writer(const fs::path& file, Way way) {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        child_ = fork();
        if (child_ == 0) {
            const int fd = open(file.c_str(), way == Way::sharedMap ? O_RDWR : O_WRONLY);
            if (way == Way::sharedMap) {
                // The descriptor goes; the mapping stays, and writes through it change neither
                // size nor time.
                void* memory = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
                close(fd);
                // Touching the page makes the mapping one that has been written to. The file must
                // hold at least one byte, since access to a page wholly beyond its end raises
                // SIGBUS.
                static_cast<char*>(memory)[0] = 'W';
            }
            const char done = 1;
            (void)!::write(ready[1], &done, 1);
            // Keeps the file held until the destructor's signal comes. _exit would leave without
            // running the test program's exit handlers a second time in the child.
            pause();
            _exit(0);
        }
        // The parent gives up its own writing end, so if the child dies early the read below
        // returns 0 and the expectation fails, where it would otherwise wait forever.
        close(ready[1]);
        char done = 0;
        EXPECT_EQ(read(ready[0], &done, 1), 1);
        close(ready[0]);
    }
    ~Writer() {
        // Waiting after the kill makes sure the process has ended, and with it its descriptors and
        // mappings, before the test goes on. It also leaves no zombie behind.
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    // Two objects with the same child would kill and wait for it twice, the second time possibly
    // hitting a process that had been given the same id.
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

private:
    pid_t child_ = -1;
};

}  // namespace

TEST_P(LinuxFileManagerAcrossFileSystemsTest, LeavesWhatAnotherProgramIsWritingToWhereItWas) {
    struct Case {
        const char* name;
        Writer::Way way;
    };
    for (const Case& c : {Case{"open for writing", Writer::Way::openForWriting},
                          Case{"mapped to be written to", Writer::Way::sharedMap}}) {
        SCOPED_TRACE(c.name);
        const fs::path project = source_ / c.name;
        makeFolder(project);
        writeFile(project / "database", std::string(8192, 'd'));
        writeFile(project / "notes.txt", "notes");
        writeFile(source_ / "log", "log");
        std::optional<std::string> folderError;
        std::optional<std::string> fileError;
        {
            // Both writers live until the two moves are over, so the file inside the folder and
            // the single file are each in use while they are handled.
            const Writer database(project / "database", c.way);
            const Writer log(source_ / "log", c.way);
            folderError = files_.moveItem(project, destination_ / c.name).problem;
            fileError = files_.moveItem(source_ / "log", destination_ / "log").problem;
        }

        EXPECT_EQ(folderError, "“" + std::string(c.name) +
                                   "” was copied to “Docs”; of the original, what other programs "
                                   "have open for writing stayed: “" +
                                   c.name + "/database”");
        EXPECT_EQ(fileError,
                  "“log” was copied to “Docs”; the original stayed because another program has "
                  "it open for writing");
        // The copy is complete, yet the original is only partly removed: notes.txt was nobody's
        // and went, while database stayed for the program that writes to it.
        EXPECT_EQ(namesIn(project), std::vector<std::string>{"database"});
        EXPECT_TRUE(somethingAt(source_ / "log"));
        EXPECT_TRUE(somethingAt(destination_ / c.name / "database"));
        // The next case uses the name log again and would be refused if one were left in the
        // destination. The folders are named after the case and don't collide there.
        fs::remove_all(project);
        fs::remove(source_ / "log");
        fs::remove(destination_ / "log");
    }
}

// Bytes written through a memory map after the file was copied, the writer gone before the
// original is to be removed: size and time are those of the copy, the bytes are not.
TEST(OriginalRemoval, KeepsAFileWhoseBytesAloneChanged) {
    const fs::path root = temporaryFolderIn("/tmp");
    makeFolder(root / "VM");
    writeFile(root / "VM" / "disk.qcow2", std::string(1 << 20, 'o'));
    writeFile(root / "VM" / "notes.txt", "notes");
    LinkTable links;
    // The copy and the removal are called separately here, without the manager, so that a change
    // can be placed exactly between them. The copy's result tells the removal what was copied.
    const CopiedItem copied = copyItemTree(root / "VM", root / "Copy", links);
    {
        struct stat before {};
        ASSERT_EQ(stat((root / "VM" / "disk.qcow2").c_str(), &before), 0);
        const int fd = open((root / "VM" / "disk.qcow2").c_str(), O_WRONLY);
        ASSERT_EQ(pwrite(fd, "new", 3, 0), 3);
        // Overwriting 3 bytes at the start leaves the size at 1 MiB, but moves the modification
        // time, so the earlier times are put back. Comparing size and modification time alone
        // would then miss the change.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(futimens(fd, times), 0);
        close(fd);
    }

    const Leftovers leftovers = removeCopiedOriginal(root / "VM", copied);

    // The paths reported start with the item's own name, VM, and not with the folder it lies in.
    EXPECT_EQ(leftovers.changed, std::vector<fs::path>{"VM/disk.qcow2"});
    EXPECT_EQ(namesIn(root / "VM"), std::vector<std::string>{"disk.qcow2"});
    // Three new bytes followed by the first of the old ones, which shows that the file left in
    // place is the changed one.
    EXPECT_EQ(readFile(root / "VM" / "disk.qcow2").substr(0, 4), "newo");
    removeTree(root);
}

// Two names of one file, dropped together, arrive as two names of one file.
TEST_P(LinuxFileManagerAcrossFileSystemsTest, ItemsThatAreNamesOfOneFileStaySo) {
    writeFile(source_ / "photo.jpg", "photo");
    ASSERT_EQ(link((source_ / "photo.jpg").c_str(), (source_ / "same photo.jpg").c_str()), 0);
    makeFolder(source_ / "Album");
    ASSERT_EQ(link((source_ / "photo.jpg").c_str(), (source_ / "Album" / "photo.jpg").c_str()), 0);
    writeFile(source_ / "kept.txt", "kept");
    ASSERT_EQ(link((source_ / "kept.txt").c_str(), (source_ / "kept link.txt").c_str()), 0);

    // Three separate moves, the second of a folder that holds another name of the file. The
    // manager has to remember across operations which copy a source file became, so the moves go
    // through the same files_ object.
    for (const char* name : {"photo.jpg", "Album", "same photo.jpg"}) {
        ASSERT_EQ(files_.moveItem(source_ / name, destination_ / name).problem, std::nullopt)
            << name;
    }
    ASSERT_EQ(files_.moveItem(source_ / "kept.txt", destination_ / "kept.txt").problem,
              std::nullopt);
    // Editing the first copy before the second name is moved: linking that name to the copy would
    // make it read "edited" instead of the contents it had at the source.
    writeFile(destination_ / "kept.txt", "edited");
    ASSERT_EQ(files_.moveItem(source_ / "kept link.txt", destination_ / "kept link.txt").problem,
              std::nullopt);
    // Copies are treated differently from moves: the two names are copied in separate operations
    // and must not end up sharing a file.
    ASSERT_EQ(files_.copyItem(destination_ / "photo.jpg", source_ / "copy.jpg"), std::nullopt);
    ASSERT_EQ(files_.copyItem(destination_ / "same photo.jpg", source_ / "same copy.jpg"),
              std::nullopt);

    struct stat photo {};
    struct stat samePhoto {};
    struct stat inAlbum {};
    ASSERT_EQ(lstat((destination_ / "photo.jpg").c_str(), &photo), 0);
    ASSERT_EQ(lstat((destination_ / "same photo.jpg").c_str(), &samePhoto), 0);
    ASSERT_EQ(lstat((destination_ / "Album" / "photo.jpg").c_str(), &inAlbum), 0);
    EXPECT_EQ(samePhoto.st_ino, photo.st_ino);
    EXPECT_EQ(inAlbum.st_ino, photo.st_ino);
    EXPECT_EQ(photo.st_nlink, 3u);
    EXPECT_EQ(readFile(destination_ / "same photo.jpg"), "photo");
    EXPECT_EQ(readFile(destination_ / "kept link.txt"), "kept")
        << "a copy changed since is another file";
    struct stat copy {};
    ASSERT_EQ(lstat((source_ / "copy.jpg").c_str(), &copy), 0);
    EXPECT_EQ(copy.st_nlink, 1u) << "copies made one by one are files of their own";
    // The originals and the emptied names are gone; what remains in the source are the two copies
    // just made there.
    EXPECT_EQ(namesIn(source_), (std::vector<std::string>{"copy.jpg", "same copy.jpg"}));
}

// A small disk of its own for the journal, mounted for the test (as root only).
class SmallDisk {
public:
    SmallDisk() {
        makeFolder(mountPoint_);
        // The option limits the file system to 16 MiB, so filling it is quick. Mounting needs
        // privileges; a failure is remembered, and the test that uses the disk then skips itself.
        mounted_ = mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=16m") == 0;
    }
    ~SmallDisk() {
        // A mount point can't be removed while something is mounted on it, so the unmount has to
        // come before the folders go.
        if (mounted_) {
            umount(mountPoint_.c_str());
        }
        removeTree(root_);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const fs::path& path() const { return mountPoint_; }

    // Writes until nothing more fits.
    void fill() const {
        // Appending lets a second call continue with the same file and take up whatever room has
        // become free since the first.
        const int fd = open((mountPoint_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const std::string block(1 << 16, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        // Blocks of 64 KiB stop fitting while some room may be left. Single bytes use up the rest,
        // so that not even a short record finds space.
        while (::write(fd, block.data(), 1) > 0) {
        }
        close(fd);
    }

private:
    fs::path root_ = temporaryFolderIn("/tmp");
    fs::path mountPoint_ = root_ / "home";
    bool mounted_ = false;
};

TEST_P(LinuxFileManagerAcrossFileSystemsTest, AFullDiskForTheJournalStopsNoMoveToAnotherDrive) {
    // Declared first and so destroyed last: the managers that keep their journals on this disk are
    // gone before it is unmounted.
    SmallDisk home;
    if (!home.mounted()) {
        GTEST_SKIP() << "a small file system can't be mounted here: " << std::strerror(errno);
    }
    RecordingLog log;
    waypointer::testing::FakeUserAlerts alerts;
    {
        LinuxFileManager files(home.path() / "journal");
        // Called while the disk still has room, and before it is filled. The move below depends on
        // this order; the second manager, which makes the same call on a full disk, has to refuse.
        files.recoverInterruptedOperations(log, alerts);
        home.fill();
        makeTree(source_ / "Project");
        const Snapshot before = snapshot(source_ / "Project");

        EXPECT_EQ(files.moveItem(source_ / "Project", destination_ / "Project").problem,
                  std::nullopt);
        EXPECT_EQ(snapshot(destination_ / "Project"), before);
    }

    // Full before the program started: nothing could be set aside.
    home.fill();
    LinuxFileManager files(home.path() / "later");
    files.recoverInterruptedOperations(log, alerts);
    writeFile(source_ / "notes.txt", "notes");
    EXPECT_EQ(files.moveItem(source_ / "notes.txt", destination_ / "notes.txt").problem,
              "“notes.txt” couldn’t be moved to “Docs”: what it does can’t be written down to be "
              "carried on after a crash: the disk at “" +
                  home.path().string() + "”, which holds “" + (home.path() / "later").string() +
                  "”, is full");
    // The refusal comes before anything is done to the file: an operation that can't be recorded
    // doesn't begin.
    EXPECT_EQ(readFile(source_ / "notes.txt"), "notes");
}

// Outside the home's file system, what is replaced goes to the trash at the top of its own
// file system, with its path from there; where no trash can be made, nothing is replaced.
TEST(LinuxFileManagerTrash, ReplacedItemsGoToTheTrashOfTheirFileSystemOrStay) {
    const fs::path home = temporaryFolderIn("/tmp");
    const fs::path elsewhere = temporaryFolderIn("/dev/shm");
    if (deviceOf(home) == deviceOf(elsewhere)) {
        GTEST_SKIP() << "/tmp and /dev/shm are on the same file system here";
    }
    // For a file system other than the home's, the trash is a folder at its top named after the
    // user's id, for example .Trash-1000 for user 1000.
    const fs::path topTrash = fs::path("/dev/shm") / (".Trash-" + std::to_string(getuid()));
    // This trash is shared with whatever else the user has deleted on that file system, so the
    // name includes that of the temporary folder to avoid a clash. The space in it is there to
    // test the encoding in the record.
    const std::string name = "report " + elsewhere.filename().string() + ".odt";
    writeFile(elsewhere / name, "old");
    writeFile(elsewhere / "new.odt", "new");
    LinuxFileManager files{home / "journal", home / "Trash"};

    ASSERT_EQ(files.replaceItem(elsewhere / name, elsewhere / "new.odt").problem, std::nullopt);

    EXPECT_EQ(readFile(elsewhere / name), "new");
    EXPECT_EQ(readFile(topTrash / "files" / name), "old");
    const std::string info = readFile(topTrash / "info" / (name + ".trashinfo"));
    // The path is relative to the top of the file system, unlike in the home trash, and the space
    // is written as %20. With a temporary folder named abc it reads abc/report%20abc.odt.
    EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=" + elsewhere.filename().string() +
                                 "/report%20" + elsewhere.filename().string() +
                                 ".odt\nDeletionDate="))
        << info;
    // Just the test's own two entries are taken out, as the trash itself may hold other items of
    // the user.
    fs::remove(topTrash / "files" / name);
    fs::remove(topTrash / "info" / (name + ".trashinfo"));

    // The home trash can't be made: a file has its name.
    writeFile(home / "Trash", "in the way");
    writeFile(home / "old.txt", "old");
    writeFile(home / "new.txt", "new");
    const auto refused = files.replaceItem(home / "old.txt", home / "new.txt");
    EXPECT_FALSE(refused.placed);
    ASSERT_TRUE(refused.problem);
    EXPECT_TRUE(
        refused.problem->starts_with("“old.txt” in “" + home.filename().string() +
                                     "” couldn’t be replaced: it can’t be moved to the trash"))
        << *refused.problem;
    // Both files keep their contents, so the old one must not be touched until its place in the
    // trash is certain.
    EXPECT_EQ(readFile(home / "old.txt"), "old");
    EXPECT_EQ(readFile(home / "new.txt"), "new");
    removeTree(home);
    removeTree(elsewhere);
}
