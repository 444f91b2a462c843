/*
 * Makes real files, folders, links and sockets, and turns a tree into text that two moments can be
 * compared by. A snapshot runs every item through one description, which looks at the item itself
 * and does not follow links. The helpers that return nothing use ASSERT, which marks the test as
 * failed but leaves only the helper, so the caller goes on. Times are set after everything is
 * made, because adding an entry changes the modification time of its folder.
 */
#include "FileTrees.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace waypointer::testing {

namespace fs = std::filesystem;

namespace {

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

// For notes.txt of makeTree this gives "644 1000000000.123456789 file notes
// user.xdg.tags=Red,Work", where the system adds no attributes of its own.
std::string describe(const fs::path& item) {
    struct stat status {};
    if (lstat(item.c_str(), &status) != 0) {
        return "missing";
    }
    std::ostringstream text;
    // The mask keeps the set-user-ID, set-group-ID and sticky bits along with the nine permission
    // bits, and drops the file type.
    text << std::oct << (status.st_mode & 07777) << std::dec << " " << status.st_mtim.tv_sec << "."
         << status.st_mtim.tv_nsec << " ";
    if (S_ISREG(status.st_mode)) {
        text << "file " << readFile(item);
    } else if (S_ISLNK(status.st_mode)) {
        text << "link " << fs::read_symlink(item).string();
    } else if (S_ISDIR(status.st_mode)) {
        text << "folder";
    } else if (S_ISFIFO(status.st_mode)) {
        text << "pipe";
    } else if (S_ISSOCK(status.st_mode)) {
        text << "socket";
    } else {
        text << (S_ISCHR(status.st_mode) ? "character" : "block") << " device "
             << major(status.st_rdev) << "," << minor(status.st_rdev);
    }
    text << extendedAttributes(item);
    return text.str();
}

}  // namespace

void writeFile(const fs::path& file, const std::string& contents, mode_t mode) {
    // The temporary stream is closed at the end of this statement, so the contents are written
    // before a mode that may forbid writing is set.
    std::ofstream(file, std::ios::binary) << contents;
    ASSERT_EQ(chmod(file.c_str(), mode), 0) << file;
}

// A file that cannot be opened reads as empty; no error is reported.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void makeFolder(const fs::path& folder, mode_t mode) {
    ASSERT_EQ(mkdir(folder.c_str(), mode), 0) << folder;
    // mkdir takes the umask off the mode, so it is set again exactly.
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
    // bind creates the socket's item in the file system, and it stays there after the descriptor
    // is closed.
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    close(fd);
}

void agePastTime(const fs::path& item) {
    // symlink_status keeps a link to a folder from being entered, which would age things outside
    // the tree.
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

Snapshot snapshot(const fs::path& item) {
    Snapshot items{{".", describe(item)}};
    if (fs::is_directory(fs::symlink_status(item))) {
        // Keys such as "a/b/deep.md" are relative, so trees at different places compare equal, and
        // the map makes the order of listing irrelevant.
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
    // A folder is listed in no particular order; sorted names can be compared.
    std::sort(names.begin(), names.end());
    return names;
}

// lstat makes a dangling link count as something.
bool somethingAt(const fs::path& item) {
    struct stat status {};
    return lstat(item.c_str(), &status) == 0;
}

dev_t deviceOf(const fs::path& item) {
    struct stat status {};
    stat(item.c_str(), &status);
    return status.st_dev;
}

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
    // Last, since each item made above changed the time of the folder it is in.
    agePastTime(root);
}

fs::path temporaryFolderIn(const fs::path& parent) {
    // mkdtemp replaces the X characters in this string itself, so afterwards `pattern` is the
    // folder's path.
    std::string pattern = (parent / "waypointer-files-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(made, nullptr) << parent;
    // Others may pass, for the test that acts as another user.
    chmod(pattern.c_str(), 0755);
    return pattern;
}

void removeTree(const fs::path& root) {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(root, ignored)) {
        // The folder is opened up before the iterator steps into it, which happens after the loop
        // body. is_directory follows links, so links are excluded lest chmod change a folder
        // outside the tree.
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            chmod(entry.path().c_str(), 0755);
        }
    }
    fs::remove_all(root, ignored);
}

}  // namespace waypointer::testing
