#include "files/LinuxFileManager.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using waypointer::linux_platform::LinuxFileManager;
namespace fs = std::filesystem;

namespace {

// A time long past, so that a copy made now cannot have it by chance.
constexpr timespec pastTime{1'000'000'000, 123'456'789};

void writeFile(const fs::path& file, const std::string& contents, mode_t mode = 0644) {
    std::ofstream(file, std::ios::binary) << contents;
    ASSERT_EQ(chmod(file.c_str(), mode), 0);
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void makeFolder(const fs::path& folder, mode_t mode = 0755) {
    ASSERT_EQ(mkdir(folder.c_str(), mode), 0) << folder;
    ASSERT_EQ(chmod(folder.c_str(), mode), 0);
}

void makeLink(const std::string& target, const fs::path& link) {
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0) << link;
}

void makeSocket(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    close(fd);
}

// Sets the modification time of everything in the tree to `pastTime`, contents first.
void agePastTime(const fs::path& item) {
    if (fs::is_directory(fs::symlink_status(item))) {
        for (const auto& entry : fs::directory_iterator(item)) {
            agePastTime(entry.path());
        }
    }
    const timespec times[2] = {pastTime, pastTime};
    ASSERT_EQ(utimensat(AT_FDCWD, item.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << item;
}

void tag(const fs::path& item, const std::string& tags) {
    ASSERT_EQ(setxattr(item.c_str(), "user.xdg.tags", tags.data(), tags.size(), 0), 0) << item;
}

std::string extendedAttributes(const fs::path& item) {
    char names[4096];
    const ssize_t length = llistxattr(item.c_str(), names, sizeof names);
    std::string attributes;
    for (const char* name = names; name < names + std::max<ssize_t>(length, 0);
         name += std::strlen(name) + 1) {
        char value[4096];
        const ssize_t size = lgetxattr(item.c_str(), name, value, sizeof value);
        attributes +=
            std::string(" ") + name + "=" + std::string(value, std::max<ssize_t>(size, 0));
    }
    return attributes;
}

// Everything that a move or copy must keep, per item of the tree: kind, permissions,
// modification time, extended attributes, and the contents of files or the target of links.
using Snapshot = std::map<std::string, std::string>;

std::string describe(const fs::path& item) {
    struct stat status {};
    if (lstat(item.c_str(), &status) != 0) {
        return "missing";
    }
    std::ostringstream text;
    text << std::oct << (status.st_mode & 07777) << std::dec << " " << status.st_mtim.tv_sec << "."
         << status.st_mtim.tv_nsec << " ";
    if (S_ISREG(status.st_mode)) {
        text << "file " << readFile(item);
    } else if (S_ISLNK(status.st_mode)) {
        text << "link " << fs::read_symlink(item).string();
    } else if (S_ISDIR(status.st_mode)) {
        text << "folder";
    } else {
        text << "special";
    }
    text << extendedAttributes(item);
    return text.str();
}

Snapshot snapshot(const fs::path& item) {
    Snapshot items{{".", describe(item)}};
    if (fs::is_directory(fs::symlink_status(item))) {
        for (const auto& entry : fs::recursive_directory_iterator(item)) {
            items[entry.path().lexically_relative(item).string()] = describe(entry.path());
        }
    }
    return items;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool somethingAt(const fs::path& item) {
    struct stat status {};
    return lstat(item.c_str(), &status) == 0;
}

// A folder tree with every kind of item a move must keep.
void makeTree(const fs::path& root) {
    makeFolder(root, 0750);
    writeFile(root / "notes.txt", "notes");
    tag(root / "notes.txt", "Red,Work");
    writeFile(root / "private.txt", "secret", 0600);
    makeFolder(root / "bin");
    tag(root / "bin", "Blue");
    writeFile(root / "bin" / "run.sh", "#!/bin/sh\n", 0755);
    makeFolder(root / "empty", 0700);
    makeFolder(root / "a");
    makeFolder(root / "a" / "b");
    writeFile(root / "a" / "b" / "deep.md", std::string(3 << 20, 'x'));  // several buffers
    makeLink("notes.txt", root / "link");
    makeLink("/nowhere/at/all", root / "dangling");
    agePastTime(root);
}

fs::path temporaryFolderIn(const fs::path& parent) {
    std::string pattern = (parent / "waypointer-files-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr) << parent;
    // Others may pass, for the test that acts as another user.
    chmod(pattern.c_str(), 0755);
    return pattern;
}

// Also what a test left read-only.
void removeTree(const fs::path& root) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_directory() && !entry.is_symlink()) {
            chmod(entry.path().c_str(), 0755);
        }
    }
    fs::remove_all(root);
}

dev_t deviceOf(const fs::path& item) {
    struct stat status {};
    stat(item.c_str(), &status);
    return status.st_dev;
}

// Where the destination lies relative to the source.
enum class Destination { sameFileSystem, otherFileSystem };

std::string nameOf(Destination destination) {
    return destination == Destination::sameFileSystem ? "SameFileSystem" : "OtherFileSystem";
}

void PrintTo(Destination destination, std::ostream* out) {
    *out << nameOf(destination);
}

// Sources live under /tmp; destinations there too or in /dev/shm, which is usually a file
// system of its own (tmpfs).
class LinuxFileManagerTest : public ::testing::TestWithParam<Destination> {
protected:
    void SetUp() override {
        sourceRoot_ = temporaryFolderIn("/tmp");
        const bool other = GetParam() == Destination::otherFileSystem;
        destinationRoot_ = other ? temporaryFolderIn("/dev/shm") : temporaryFolderIn("/tmp");
        if (other && deviceOf(sourceRoot_) == deviceOf(destinationRoot_)) {
            GTEST_SKIP() << "/tmp and /dev/shm are on the same file system here";
        }
        source_ = sourceRoot_ / "from";
        destination_ = destinationRoot_ / "Docs";
        makeFolder(source_);
        makeFolder(destination_);
    }
    void TearDown() override {
        removeTree(sourceRoot_);
        removeTree(destinationRoot_);
    }

    bool acrossFileSystems() const { return GetParam() == Destination::otherFileSystem; }

    LinuxFileManager files_;
    fs::path sourceRoot_;
    fs::path destinationRoot_;
    fs::path source_;       // the folder items come from
    fs::path destination_;  // the folder they go to
};

INSTANTIATE_TEST_SUITE_P(Both, LinuxFileManagerTest,
                         ::testing::Values(Destination::sameFileSystem,
                                           Destination::otherFileSystem),
                         [](const auto& info) { return nameOf(info.param); });

TEST_P(LinuxFileManagerTest, MovesAFolderTreeWithEverythingInIt) {
    makeTree(source_ / "Project");
    const Snapshot before = snapshot(source_ / "Project");

    const auto error = files_.moveItem(source_ / "Project", destination_ / "Project");

    ASSERT_EQ(error, std::nullopt) << *error;
    EXPECT_EQ(snapshot(destination_ / "Project"), before);
    EXPECT_FALSE(somethingAt(source_ / "Project"));
    EXPECT_EQ(namesIn(destination_), std::vector<std::string>{"Project"});
}

TEST_P(LinuxFileManagerTest, MovesFilesAndLinksNotWhatLinksPointTo) {
    writeFile(source_ / "report.pdf", "report", 0640);
    makeLink("report.pdf", source_ / "shortcut");
    agePastTime(source_);
    const Snapshot file = snapshot(source_ / "report.pdf");
    const Snapshot link = snapshot(source_ / "shortcut");

    EXPECT_EQ(files_.moveItem(source_ / "shortcut", destination_ / "shortcut"), std::nullopt);
    EXPECT_EQ(snapshot(destination_ / "shortcut"), link);
    EXPECT_EQ(snapshot(source_ / "report.pdf"), file) << "the link's target stays";
    EXPECT_FALSE(somethingAt(source_ / "shortcut"));

    EXPECT_EQ(files_.moveItem(source_ / "report.pdf", destination_ / "report.pdf"), std::nullopt);
    EXPECT_EQ(snapshot(destination_ / "report.pdf"), file);
    EXPECT_EQ(namesIn(source_), std::vector<std::string>{});
}

TEST_P(LinuxFileManagerTest, CopyLeavesTheSourceAndKeepsReadOnlyFolders) {
    makeTree(source_ / "Project");
    makeFolder(source_ / "Project" / "locked", 0555);
    writeFile(source_ / "Project" / "locked" / "inside.txt", "inside");
    agePastTime(source_ / "Project");
    const Snapshot before = snapshot(source_ / "Project");

    const auto error = files_.copyItem(source_ / "Project", destination_ / "Project");

    ASSERT_EQ(error, std::nullopt) << *error;
    EXPECT_EQ(snapshot(destination_ / "Project"), before);
    EXPECT_EQ(snapshot(source_ / "Project"), before);
}

TEST_P(LinuxFileManagerTest, NeverTakesTheNameOfAnExistingItem) {
    using Make = std::function<void(const fs::path&)>;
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
    const std::vector<Case> cases = {
        {"file over file", file, file},
        {"folder over empty folder", folder, emptyFolder},
        {"file over empty folder", file, emptyFolder},
        {"folder over file", folder, file},
        {"link over file", link, file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(source_ / "x");
        fs::remove_all(destination_ / "x");
        c.makeSource(source_ / "x");
        c.makeExisting(destination_ / "x");
        const Snapshot source = snapshot(source_ / "x");
        const Snapshot existing = snapshot(destination_ / "x");

        const auto moveError = files_.moveItem(source_ / "x", destination_ / "x");
        const auto copyError = files_.copyItem(source_ / "x", destination_ / "x");

        ASSERT_TRUE(moveError && copyError);
        EXPECT_EQ(*moveError,
                  "“x” couldn’t be moved to “Docs”: an item with that name already "
                  "exists");
        EXPECT_NE(copyError->find("“x” couldn’t be copied to “Docs”"), std::string::npos)
            << *copyError;
        EXPECT_EQ(snapshot(source_ / "x"), source);
        EXPECT_EQ(snapshot(destination_ / "x"), existing);
        EXPECT_EQ(namesIn(destination_), std::vector<std::string>{"x"}) << "no temporary left";
    }
}

TEST_P(LinuxFileManagerTest, ACopyThatFailsHalfWayLeavesTheSourceAndNothingBehind) {
    makeTree(source_ / "Project");
    makeFolder(source_ / "Project" / "run");
    writeFile(source_ / "Project" / "run" / "state", "state");
    makeSocket(source_ / "Project" / "run" / "app.sock");
    const Snapshot before = snapshot(source_ / "Project");

    std::vector<std::optional<std::string>> errors = {
        files_.copyItem(source_ / "Project", destination_ / "Project")};
    // Within one file system a move is a rename, which takes sockets along.
    if (acrossFileSystems()) {
        errors.push_back(files_.moveItem(source_ / "Project", destination_ / "Project"));
    }

    for (const auto& error : errors) {
        ASSERT_TRUE(error);
        EXPECT_NE(
            error->find("sockets, pipes and devices can’t be copied (“Project/run/app.sock”)"),
            std::string::npos)
            << *error;
    }
    EXPECT_EQ(snapshot(source_ / "Project"), before);
    EXPECT_EQ(namesIn(destination_), std::vector<std::string>{});
}

TEST_P(LinuxFileManagerTest, ReplaceLeavesExactlyTheNewItem) {
    using Make = std::function<void(const fs::path&, const std::string&)>;
    const Make file = [](const fs::path& at, const std::string& text) { writeFile(at, text); };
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

        const auto error = files_.replaceItem(destination_ / "x", source_ / "x");

        ASSERT_EQ(error, std::nullopt) << *error;
        EXPECT_EQ(snapshot(destination_ / "x"), replacement);
        EXPECT_EQ(namesIn(destination_), std::vector<std::string>{"x"});
        EXPECT_EQ(namesIn(source_), std::vector<std::string>{});
    }
}

TEST(LinuxFileManager, RefusesToPutAFolderInsideItself) {
    const fs::path root = temporaryFolderIn("/tmp");
    makeTree(root / "Project");
    const Snapshot before = snapshot(root / "Project");
    const fs::path inside = root / "Project" / "a" / "Project";
    LinuxFileManager files;

    const auto moveError = files.moveItem(root / "Project", inside);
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
    bool wasRoot_;
};

// Within one file system a move is a rename, which needs no more than the folders involved.
class LinuxFileManagerAcrossFileSystemsTest : public LinuxFileManagerTest {};

INSTANTIATE_TEST_SUITE_P(Only, LinuxFileManagerAcrossFileSystemsTest,
                         ::testing::Values(Destination::otherFileSystem),
                         [](const auto& info) { return nameOf(info.param); });

TEST_P(LinuxFileManagerAcrossFileSystemsTest, AMoveWhoseOriginalCouldNotBeRemovedDoesNotStart) {
    ASSERT_EQ(chmod(destination_.c_str(), 0777), 0);
    // A file in a folder that does not let entries go, and a folder tree with one such
    // folder inside.
    makeFolder(source_ / "locked");
    writeFile(source_ / "locked" / "report.pdf", "report");
    ASSERT_EQ(chmod((source_ / "locked").c_str(), 0555), 0);
    makeFolder(source_ / "open", 0777);
    makeFolder(source_ / "open" / "Project", 0777);
    makeFolder(source_ / "open" / "Project" / "sealed");
    writeFile(source_ / "open" / "Project" / "sealed" / "inside.txt", "inside");
    ASSERT_EQ(chmod((source_ / "open" / "Project" / "sealed").c_str(), 0555), 0);
    const Snapshot before = snapshot(source_);

    std::optional<std::string> fileError;
    std::optional<std::string> folderError;
    {
        AsUnprivilegedUser unprivileged;
        fileError = files_.moveItem(source_ / "locked" / "report.pdf", destination_ / "report.pdf");
        folderError = files_.moveItem(source_ / "open" / "Project", destination_ / "Project");
    }

    ASSERT_TRUE(fileError && folderError);
    EXPECT_EQ(*fileError,
              "“report.pdf” couldn’t be moved to “Docs”: the original can’t be removed: "
              "Permission denied");
    EXPECT_EQ(*folderError,
              "“Project” couldn’t be moved to “Docs”: the original can’t be removed: Permission "
              "denied (“Project/sealed”)");
    EXPECT_EQ(snapshot(source_), before);
    EXPECT_EQ(namesIn(destination_), std::vector<std::string>{});
}

TEST(LinuxFileManager, TellsWhetherSomethingExists) {
    const fs::path root = temporaryFolderIn("/tmp");
    writeFile(root / "file", "x");
    makeLink("nowhere", root / "dangling");
    makeFolder(root / "closed", 0700);
    writeFile(root / "closed" / "inside", "x");
    LinuxFileManager files;

    EXPECT_EQ(files.itemExists(root / "file"), true);
    EXPECT_EQ(files.itemExists(root / "dangling"), true);
    EXPECT_EQ(files.itemExists(root / "missing"), false);
    EXPECT_EQ(files.itemExists(root / "file" / "below"), false) << "a file has no entries";
    if (geteuid() != 0) {
        chmod((root / "closed").c_str(), 0);
    }
    {
        AsUnprivilegedUser unprivileged;
        EXPECT_EQ(files.itemExists(root / "closed" / "inside"), std::nullopt);
    }
    removeTree(root);
}

}  // namespace
