#include "files/LinuxFileManager.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "files/FileOperationError.hpp"
#include "files/ItemTree.hpp"
#include "files/Renames.hpp"

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

namespace {

// What putting an item in another's place on one file system did.
struct Swap {
    // Nothing happened: the two are on different file systems.
    bool acrossFileSystems = false;
    // Where the item that stood there is now; empty when it is gone.
    fs::path displaced;
};

const Swap acrossFileSystems{.acrossFileSystems = true, .displaced = {}};

// Without a trailing separator, so that the last component is the item's name.
fs::path normalized(const std::string& path) {
    fs::path result = fs::path(path).lexically_normal();
    if (!result.has_filename() && result.has_relative_path()) {
        result = result.parent_path();
    }
    return result;
}

bool sameItem(const fs::path& first, const fs::path& second) {
    struct stat a {};
    struct stat b {};
    return lstat(first.c_str(), &a) == 0 && lstat(second.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// `candidate` is `folder` or lies inside it.
bool isWithin(const fs::path& candidate, const fs::path& folder) {
    const fs::path relative = candidate.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

std::string quoted(const fs::path& item) {
    const std::string name = item.filename().string();
    return "“" + (name.empty() ? item.string() : name) + "”";
}

// Names the entry that stopped the operation when it lies inside the item the user chose.
std::string reasonFor(const FileOperationError& error, const fs::path& item) {
    std::string reason = error.what();
    if (error.item() != item && isWithin(error.item(), item)) {
        reason += " (“" + (item.filename() / error.item().lexically_relative(item)).string() + "”)";
    }
    return reason;
}

FileManager::Error attempt(const std::function<void()>& operation, const std::string& failure,
                           const fs::path& item) {
    try {
        operation();
        return std::nullopt;
    } catch (const FileOperationError& error) {
        return failure + ": " + reasonFor(error, item);
    } catch (const std::exception& error) {
        return failure + ": " + error.what();
    }
}

void refuseToNestInItself(const fs::path& source, const fs::path& destination) {
    // The source's own name stays: a link may well go into the folder it points to.
    std::error_code sourceError;
    const fs::path item = fs::canonical(source.parent_path(), sourceError) / source.filename();
    std::error_code destinationError;
    const fs::path folder = fs::weakly_canonical(destination.parent_path(), destinationError);
    if (!sourceError && !destinationError && isFolder(item) && isWithin(folder, item)) {
        throw FileOperationError(EINVAL, source, "a folder can’t be put inside itself");
    }
}

// The copy is made under a hidden name and renamed when complete, so the destination never
// shows a half-made item and a name taken meanwhile is not replaced.
void copyIntoPlace(const fs::path& source, const fs::path& destination) {
    if (somethingAt(destination)) {
        throw FileOperationError(EEXIST, destination);
    }
    const fs::path temporary = unusedNameBeside(destination);
    copyItemTree(source, temporary);
    if (const int error = renameWithoutReplacing(temporary, destination)) {
        removeOwnCopy(temporary);
        throw FileOperationError(error, destination);
    }
    syncFolder(destination.parent_path());
}

// A file that cannot go takes its copy with it, so that the move fails as a whole. Of a
// folder the complete copy stays even when part of the original could not be removed:
// removing the copy as well could lose what is already gone from the original.
void removeMovedOriginal(const fs::path& source, const fs::path& copy) {
    if (!isFolder(source)) {
        if (unlink(source.c_str()) != 0) {
            const int error = errno;
            unlink(copy.c_str());
            throw FileOperationError(error, source);
        }
        return;
    }
    std::error_code error;
    fs::remove_all(source, error);
    if (error) {
        throw FileOperationError(
            error.value(), source,
            "it was copied, but the original couldn’t be removed completely: " + error.message());
    }
}

void moveTo(const fs::path& source, const fs::path& destination) {
    refuseToNestInItself(source, destination);
    const int error = renameWithoutReplacing(source, destination);
    if (error == 0) {
        return;
    }
    if (error != EXDEV) {
        throw FileOperationError(error, source);
    }
    checkRemovable(source);
    copyIntoPlace(source, destination);
    removeMovedOriginal(source, destination);
}

void copyTo(const fs::path& source, const fs::path& destination) {
    refuseToNestInItself(source, destination);
    copyIntoPlace(source, destination);
}

// For file systems that cannot exchange two items: the original steps aside under a hidden
// name and comes back when the item cannot take its place.
fs::path setAsideThenRename(const fs::path& original, const fs::path& item) {
    const fs::path aside = unusedNameBeside(original);
    if (const int error = renameWithoutReplacing(original, aside)) {
        throw FileOperationError(error, original);
    }
    if (const int error = renameWithoutReplacing(item, original)) {
        renameWithoutReplacing(aside, original);
        throw FileOperationError(error, item);
    }
    return aside;
}

// In one step, so that at every moment one of the two is in the original's place: rename(2)
// replaces a file atomically; a folder, or a file and a folder, are exchanged instead.
Swap takePlaceOf(const fs::path& original, const fs::path& item) {
    if (!isFolder(original) && !isFolder(item)) {
        if (std::rename(item.c_str(), original.c_str()) == 0) {
            return {};
        }
        if (errno == EXDEV) {
            return acrossFileSystems;
        }
        throw FileOperationError(errno, item);
    }
    const int error = exchangeItems(item, original);
    if (error == 0) {
        return {.displaced = item};
    }
    if (error == EXDEV) {
        return acrossFileSystems;
    }
    if (error != EINVAL && error != ENOSYS) {
        throw FileOperationError(error, item);
    }
    return {.displaced = setAsideThenRename(original, item)};
}

// Removes what is left over once the new item is in place; `problem` says what failed.
void removeLeftover(const fs::path& item, const std::string& problem) {
    std::error_code error;
    fs::remove_all(item, error);
    if (error) {
        throw FileOperationError(
            error.value(), item,
            "the new item is in place, but " + problem + ": " + error.message());
    }
}

void removeReplaced(const fs::path& displaced) {
    if (!displaced.empty()) {
        removeLeftover(displaced, "the old one couldn’t be removed completely");
    }
}

// The replacement is copied beside the original, takes its place, and then leaves its
// source.
void replaceAcrossFileSystems(const fs::path& original, const fs::path& replacement) {
    const fs::path temporary = unusedNameBeside(original);
    copyItemTree(replacement, temporary);
    Swap swap;
    try {
        swap = takePlaceOf(original, temporary);
    } catch (...) {
        removeOwnCopy(temporary);
        throw;
    }
    syncFolder(original.parent_path());
    removeReplaced(swap.displaced);
    removeLeftover(replacement, "the one it was moved from couldn’t be removed");
}

void replace(const fs::path& original, const fs::path& replacement) {
    if (!somethingAt(original)) {
        moveTo(replacement, original);
        return;
    }
    // One item under two paths: it already is in its place, and removing either path could
    // remove the only copy.
    if (sameItem(original, replacement)) {
        return;
    }
    checkRemovable(original);
    checkRemovable(replacement);
    const Swap swap = takePlaceOf(original, replacement);
    if (swap.acrossFileSystems) {
        replaceAcrossFileSystems(original, replacement);
    } else {
        removeReplaced(swap.displaced);
    }
}

}  // namespace

std::optional<bool> LinuxFileManager::itemExists(const std::string& path) const {
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0) {
        return true;
    }
    if (errno == ENOENT || errno == ENOTDIR) {
        return false;
    }
    return std::nullopt;
}

FileManager::Error LinuxFileManager::moveItem(const std::string& source,
                                              const std::string& destination) {
    const fs::path from = normalized(source);
    const fs::path to = normalized(destination);
    return attempt([&] { moveTo(from, to); },
                   quoted(from) + " couldn’t be moved to " + quoted(to.parent_path()), from);
}

FileManager::Error LinuxFileManager::copyItem(const std::string& source,
                                              const std::string& destination) {
    const fs::path from = normalized(source);
    const fs::path to = normalized(destination);
    return attempt([&] { copyTo(from, to); },
                   quoted(from) + " couldn’t be copied to " + quoted(to.parent_path()), from);
}

FileManager::Error LinuxFileManager::replaceItem(const std::string& original,
                                                 const std::string& replacement) {
    const fs::path target = normalized(original);
    const fs::path item = normalized(replacement);
    return attempt([&] { replace(target, item); },
                   quoted(target) + " in " + quoted(target.parent_path()) + " couldn’t be replaced",
                   item);
}

std::optional<ItemIdentity> LinuxFileManager::itemIdentity(const std::string& path) const {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 && lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return ItemIdentity{status.st_dev, status.st_ino};
}

}  // namespace waypointer::linux_platform
