#include "files/FilesBeingWritten.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace waypointer::linux_platform {

namespace {

std::vector<std::string> numberedEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    if (!directory) {
        return names;
    }
    while (const dirent* entry = readdir(directory)) {
        if (std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(directory);
    return names;
}

// The "flags:" line of /proc/<pid>/fdinfo/<fd>: the open flags, in octal.
bool openForWriting(const std::string& fdinfo) {
    std::ifstream in(fdinfo);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("flags:")) {
            const int flags = static_cast<int>(std::stol(line.substr(6), nullptr, 8));
            return (flags & O_ACCMODE) != O_RDONLY;
        }
    }
    return false;
}

// Lines of /proc/<pid>/maps: address, permissions ("rw-s" for a shared mapping that may be
// written), offset, device (major:minor in hexadecimal), inode, path.
void addWritableMappings(const std::string& maps, std::set<std::pair<dev_t, ino_t>>& files) {
    std::ifstream in(maps);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string range;
        std::string permissions;
        std::string offset;
        std::string device;
        unsigned long long inode = 0;
        if (!(fields >> range >> permissions >> offset >> device >> inode) || inode == 0 ||
            permissions.size() < 4 || permissions[1] != 'w' || permissions[3] != 's') {
            continue;
        }
        unsigned int major = 0;
        unsigned int minor = 0;
        if (std::sscanf(device.c_str(), "%x:%x", &major, &minor) == 2) {
            files.insert({makedev(major, minor), static_cast<ino_t>(inode)});
        }
    }
}

}  // namespace

FilesBeingWritten FilesBeingWritten::now() {
    FilesBeingWritten found;
    for (const std::string& process : numberedEntries("/proc")) {
        const std::string base = "/proc/" + process;
        for (const std::string& fd : numberedEntries(base + "/fd")) {
            struct stat status {};
            if (stat((base + "/fd/" + fd).c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                openForWriting(base + "/fdinfo/" + fd)) {
                found.files_.insert({status.st_dev, status.st_ino});
            }
        }
        addWritableMappings(base + "/maps", found.files_);
    }
    return found;
}

}  // namespace waypointer::linux_platform
