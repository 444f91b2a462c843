#include "files/FreedesktopTrash.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "files/FileOperationError.hpp"
#include "files/ItemTree.hpp"
#include "files/Renames.hpp"
#include "foundation/UserFolders.hpp"

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

namespace {

const std::string infoSuffix = ".trashinfo";
// Short enough that the information file's name stays within 255 bytes.
constexpr std::size_t longestName = 200;

[[noreturn]] void noTrash(int error, const fs::path& item, const std::string& why) {
    throw FileOperationError(error, item, "it can’t be moved to the trash: " + why);
}

std::optional<dev_t> deviceOf(const fs::path& item) {
    struct stat status {};
    if (lstat(item.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return status.st_dev;
}

// The device of the folder, or of its nearest ancestor that exists.
dev_t deviceOfPlace(fs::path folder) {
    for (;;) {
        if (const auto device = deviceOf(folder)) {
            return *device;
        }
        if (!folder.has_parent_path() || folder.parent_path() == folder) {
            return 0;
        }
        folder = folder.parent_path();
    }
}

// The top folder of the file system holding `folder`: the last on the way up that is on the
// same device.
fs::path topFolderOf(const fs::path& folder, dev_t device) {
    fs::path top = folder;
    while (top.has_parent_path() && top.parent_path() != top &&
           deviceOf(top.parent_path()) == device) {
        top = top.parent_path();
    }
    return top;
}

// A folder of this user's, made when missing; never a link someone else put there.
void ensureOwnFolder(const fs::path& folder, const fs::path& item) {
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        noTrash(errno, item, std::string("“") + folder.string() + "” can’t be made");
    }
    struct stat status {};
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != getuid()) {
        noTrash(EPERM, item, std::string("“") + folder.string() + "” isn’t a folder of its own");
    }
}

// Where an administrator has made a shared trash folder: sticky, and not a link.
bool isSharedTrash(const fs::path& folder) {
    struct stat status {};
    return lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           (status.st_mode & S_ISVTX) != 0;
}

// Paths are written URL-escaped: every byte but letters, digits, "-._~" and "/" as %XX.
std::string escaped(const std::string& path) {
    std::string text;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
            c == '/') {
            text += c;
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            text += escape;
        }
    }
    return text;
}

std::string localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

void writeAll(int fd, const std::string& text, const fs::path& file, const fs::path& item) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            const int error = errno;
            close(fd);
            unlink(file.c_str());
            noTrash(error, item, std::string("“") + file.string() + "” can’t be written");
        }
        written += static_cast<std::size_t>(count);
    }
}

// The names tried for an item in the trash: its own, then "name.2", "name.3", ...
std::string candidateName(const std::string& name, unsigned attempt) {
    const std::string base = name.substr(0, longestName);
    return attempt == 1 ? base : base + "." + std::to_string(attempt);
}

}  // namespace

FreedesktopTrash::FreedesktopTrash(fs::path homeTrash) : homeTrash_(std::move(homeTrash)) {}

fs::path FreedesktopTrash::defaultHomeTrash() {
    return userFolder("XDG_DATA_HOME", ".local/share") / "Trash";
}

FreedesktopTrash::Slot FreedesktopTrash::find(const fs::path& item) const {
    const fs::path absolute = fs::absolute(item).lexically_normal();
    const auto device = deviceOf(absolute);
    if (!device) {
        noTrash(errno, item, "it can’t be looked at");
    }
    fs::path trash;
    // The home trash takes absolute paths; a trash at the top of a file system paths from
    // there, so that they still hold where the drive is mounted elsewhere.
    std::string recordedPath = absolute.string();
    if (deviceOfPlace(homeTrash_) == *device) {
        std::error_code ignored;
        fs::create_directories(homeTrash_.parent_path(), ignored);
        ensureOwnFolder(homeTrash_, item);
        trash = homeTrash_;
    } else {
        const fs::path top = topFolderOf(absolute.parent_path(), *device);
        const std::string uid = std::to_string(getuid());
        if (isSharedTrash(top / ".Trash")) {
            trash = top / ".Trash" / uid;
        } else {
            trash = top / (".Trash-" + uid);
        }
        ensureOwnFolder(trash, item);
        recordedPath = absolute.lexically_relative(top).string();
    }
    ensureOwnFolder(trash / "files", item);
    ensureOwnFolder(trash / "info", item);
    const std::string contents =
        "[Trash Info]\nPath=" + escaped(recordedPath) + "\nDeletionDate=" + localTimeNow() + "\n";
    const std::string name = absolute.filename().string();
    for (unsigned attempt = 1;; ++attempt) {
        const std::string candidate = candidateName(name, attempt);
        Slot slot{.info = trash / "info" / (candidate + infoSuffix),
                  .files = trash / "files" / candidate,
                  .contents = contents};
        if (!somethingAt(slot.info) && !somethingAt(slot.files)) {
            return slot;
        }
    }
}

void FreedesktopTrash::claim(const Slot& slot) {
    const int fd = open(slot.info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        noTrash(errno, slot.info, std::string("“") + slot.info.string() + "” can’t be made");
    }
    writeAll(fd, slot.contents, slot.info, slot.info);
    const bool synced = fsync(fd) == 0;
    const int error = errno;
    close(fd);
    if (!synced) {
        unlink(slot.info.c_str());
        noTrash(error, slot.info, std::string("“") + slot.info.string() + "” can’t be written");
    }
}

int FreedesktopTrash::put(const fs::path& item, const Slot& slot) {
    const int error = renameWithoutReplacing(item, slot.files);
    if (error == 0) {
        try {
            syncFolder(slot.files.parent_path());
        } catch (const FileOperationError&) {
            // The item is in the trash; only a power cut now could bring it back to its name.
        }
    }
    return error;
}

void FreedesktopTrash::release(const Slot& slot) noexcept {
    unlink(slot.info.c_str());
}

}  // namespace waypointer::linux_platform
