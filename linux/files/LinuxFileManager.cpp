#include "files/LinuxFileManager.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <vector>

#include "files/FileOperationError.hpp"
#include "files/InterruptedOperation.hpp"
#include "files/ItemTree.hpp"
#include "files/OriginalRemoval.hpp"
#include "files/Renames.hpp"
#include "foundation/UserFolders.hpp"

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

FileManager::Error attempt(const std::function<FileManager::Error()>& operation,
                           const std::string& failure, const fs::path& item) {
    try {
        return operation();
    } catch (const FileOperationError& error) {
        return failure + ": " + reasonFor(error, item);
    } catch (const std::exception& error) {
        return failure + ": " + error.what();
    }
}

std::string listed(const std::vector<fs::path>& items) {
    std::string list;
    for (const fs::path& item : items) {
        list += (list.empty() ? "“" : ", “") + item.string() + "”";
    }
    return list;
}

// What stayed of the original of a moved item, in words: the move itself is complete.
FileManager::Error reportLeftovers(const Leftovers& leftovers, const fs::path& item,
                                   const fs::path& folder) {
    if (leftovers.empty()) {
        return std::nullopt;
    }
    const std::vector<fs::path> itself{item.filename()};
    std::vector<std::string> parts;
    if (leftovers.changed == itself) {
        parts.emplace_back("it changed meanwhile and stayed where it was too");
    } else if (!leftovers.changed.empty()) {
        parts.push_back("what changed meanwhile stayed where it was: " + listed(leftovers.changed));
    }
    if (leftovers.inUse == itself) {
        parts.emplace_back(
            "another program has it open for writing, so it stayed where it was too");
    } else if (!leftovers.inUse.empty()) {
        parts.push_back("what other programs have open for writing stayed where it was: " +
                        listed(leftovers.inUse));
    }
    if (leftovers.failure) {
        parts.push_back("its original couldn’t be removed completely: " +
                        std::string(leftovers.failure->what()) + " (“" +
                        leftovers.failure->item().string() + "”)");
    }
    std::string report = quoted(item) + " was moved to " + quoted(folder) + ", but ";
    for (size_t i = 0; i < parts.size(); ++i) {
        report += (i == 0 ? "" : "; ") + parts[i];
    }
    return report;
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

// The item that would be removed is the original itself, not what it may point to; the
// replacement is what it leads to. A link to the original (or to something inside it) would
// otherwise take the original's place and point at nothing, the original gone.
void refuseToReplaceWithItself(const fs::path& original, const fs::path& replacement) {
    struct stat removed {};
    struct stat reached {};
    if (lstat(original.c_str(), &removed) != 0 || stat(replacement.c_str(), &reached) != 0) {
        return;
    }
    if (removed.st_dev == reached.st_dev && removed.st_ino == reached.st_ino) {
        throw FileOperationError(EINVAL, replacement,
                                 "it is that same item, reached through a link");
    }
    std::error_code folderError;
    const fs::path folder =
        fs::canonical(original.parent_path(), folderError) / original.filename();
    std::error_code targetError;
    const fs::path target = fs::canonical(replacement, targetError);
    if (!folderError && !targetError && S_ISDIR(removed.st_mode) && isWithin(target, folder)) {
        throw FileOperationError(
            EINVAL, replacement,
            "it lies inside the item it would replace, reached through a link");
    }
}

void refuseTakenName(const fs::path& destination) {
    if (somethingAt(destination)) {
        throw FileOperationError(EEXIST, destination);
    }
}

PendingOperation stagedCopy(PendingOperation::Kind kind, const fs::path& source,
                            const fs::path& destination) {
    return {.kind = kind,
            .source = source,
            .destination = destination,
            .staging = unusedNameBeside(destination),
            .aside = {},
            .replaced = std::nullopt,
            .placed = std::nullopt,
            .copied = std::nullopt};
}

// The finished copy takes its name; a name taken meanwhile is not replaced.
void placeCopy(const PendingOperation& operation) {
    if (const int error = renameWithoutReplacing(operation.staging, operation.destination)) {
        removeOwnCopy(operation.staging);
        throw FileOperationError(error, operation.destination);
    }
    syncFolder(operation.destination.parent_path());
}

// Writes down that the copy is complete, with what it copied: from here on a crash is
// finished at the next start, by removing what was copied from the source.
void writeDownCopied(PendingOperation& operation, OperationJournal::Record& record,
                     CopiedItem copied) {
    operation.copied = std::move(copied);
    operation.placed = snapshotAt(operation.staging);
    try {
        record.write(operation);
    } catch (...) {
        removeOwnCopy(operation.staging);
        throw;
    }
}

// The copy is made under a hidden name and renamed when complete, so the destination never
// shows a half-made item. A crash before the rename leaves the hidden copy, which the next
// start removes; the source is untouched until then.
// A copy is a file of its own, whatever was copied before: only names within it are linked.
void copyTo(const fs::path& source, const fs::path& destination, OperationJournal& journal) {
    refuseToNestInItself(source, destination);
    refuseTakenName(destination);
    const PendingOperation operation =
        stagedCopy(PendingOperation::Kind::copy, source, destination);
    const OperationJournal::Record record(journal, operation);
    LinkTable links;
    copyItemTree(source, operation.staging, links);
    placeCopy(operation);
}

FileManager::Error moveAcrossFileSystems(const fs::path& source, const fs::path& destination,
                                         OperationJournal& journal, LinkTable& links) {
    checkRemovable(source);
    refuseTakenName(destination);
    PendingOperation operation = stagedCopy(PendingOperation::Kind::move, source, destination);
    OperationJournal::Record record(journal, operation);
    writeDownCopied(operation, record, copyItemTree(source, operation.staging, links));
    placeCopy(operation);
    links.moved(operation.staging, destination);
    return reportLeftovers(removeCopiedOriginal(source, *operation.copied), source,
                           destination.parent_path());
}

FileManager::Error moveTo(const fs::path& source, const fs::path& destination,
                          OperationJournal& journal, LinkTable& links) {
    refuseToNestInItself(source, destination);
    // One rename: there is no step in between to write down.
    const int error = renameWithoutReplacing(source, destination);
    if (error == 0) {
        return std::nullopt;
    }
    if (error != EXDEV) {
        throw FileOperationError(error, source);
    }
    return moveAcrossFileSystems(source, destination, journal, links);
}

// For file systems that cannot exchange two items: the original steps aside under a hidden
// name and comes back when the item cannot take its place.
void setAsideThenRename(const fs::path& original, const fs::path& item, const fs::path& aside) {
    if (const int error = renameWithoutReplacing(original, aside)) {
        throw FileOperationError(error, original);
    }
    if (const int error = renameWithoutReplacing(item, original)) {
        renameWithoutReplacing(aside, original);
        throw FileOperationError(error, item);
    }
}

// In one step, so that at every moment one of the two is in the original's place: rename(2)
// replaces a file atomically; a folder, or a file and a folder, are exchanged instead.
Swap takePlaceOf(const fs::path& original, const fs::path& item, const fs::path& aside) {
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
    setAsideThenRename(original, item, aside);
    return {.displaced = aside};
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

// The replaced item first goes to its hidden name, so that what is left of it should its
// removal be cut short never shows under the name of the item that replaced it.
void removeReplaced(const fs::path& displaced, const fs::path& aside) {
    if (displaced.empty()) {
        return;
    }
    const bool hidden = displaced == aside || renameWithoutReplacing(displaced, aside) == 0;
    removeLeftover(hidden ? aside : displaced, "the old one couldn’t be removed completely");
}

PendingOperation replacingOperation(const fs::path& original, const fs::path& item) {
    return {.kind = PendingOperation::Kind::replace,
            .source = item,
            .destination = original,
            .staging = {},
            .aside = unusedNameBeside(original),
            .replaced = snapshotAt(original),
            .placed = snapshotAt(item),
            .copied = std::nullopt};
}

// The replacement is copied beside the original, takes its place, and then leaves its
// source, of which only what was copied goes.
FileManager::Error replaceAcrossFileSystems(const fs::path& original, const fs::path& item,
                                            OperationJournal& journal, LinkTable& links) {
    PendingOperation operation = replacingOperation(original, item);
    operation.staging = unusedNameBeside(original);
    operation.placed.reset();
    OperationJournal::Record record(journal, operation);
    writeDownCopied(operation, record, copyItemTree(item, operation.staging, links));
    Swap swap;
    try {
        swap = takePlaceOf(original, operation.staging, operation.aside);
    } catch (...) {
        removeOwnCopy(operation.staging);
        throw;
    }
    syncFolder(original.parent_path());
    links.moved(operation.staging, original);
    removeReplaced(swap.displaced, operation.aside);
    return reportLeftovers(removeCopiedOriginal(item, *operation.copied), item,
                           original.parent_path());
}

// Answers false, having changed nothing, when the two are on different file systems.
bool replaceOnOneFileSystem(const fs::path& original, const fs::path& item,
                            OperationJournal& journal) {
    const PendingOperation operation = replacingOperation(original, item);
    const OperationJournal::Record record(journal, operation);
    const Swap swap = takePlaceOf(original, item, operation.aside);
    if (swap.acrossFileSystems) {
        return false;
    }
    removeReplaced(swap.displaced, operation.aside);
    return true;
}

FileManager::Error replace(const fs::path& original, const fs::path& item,
                           OperationJournal& journal, LinkTable& links) {
    if (!somethingAt(original)) {
        return moveTo(item, original, journal, links);
    }
    refuseToReplaceWithItself(original, item);
    checkRemovable(original);
    checkRemovable(item);
    if (!isFolder(original) && !isFolder(item)) {
        // One rename replaces a file with another: there is no step in between to write down.
        if (std::rename(item.c_str(), original.c_str()) == 0) {
            return std::nullopt;
        }
        if (errno != EXDEV) {
            throw FileOperationError(errno, item);
        }
    } else if (replaceOnOneFileSystem(original, item, journal)) {
        return std::nullopt;
    }
    return replaceAcrossFileSystems(original, item, journal, links);
}

}  // namespace

LinuxFileManager::LinuxFileManager(fs::path journalFolder) : journal_(std::move(journalFolder)) {}

fs::path LinuxFileManager::defaultJournalFolder() {
    return userFolder("XDG_STATE_HOME", ".local/state") / "waypointer";
}

void LinuxFileManager::recoverInterruptedOperations(Log& log) {
    journal_.takeOverInterrupted(
        [&log](const PendingOperation& operation) { finishOrUndo(operation, log); },
        [&log](const fs::path& record, const std::string& reason) {
            log.write(LogLevel::error, "The record of an interrupted file operation, “" +
                                           record.string() + "”, can’t be read (" + reason +
                                           "); it stays where it is");
        });
}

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
    return attempt([&] { return moveTo(from, to, journal_, links_); },
                   quoted(from) + " couldn’t be moved to " + quoted(to.parent_path()), from);
}

FileManager::Error LinuxFileManager::copyItem(const std::string& source,
                                              const std::string& destination) {
    const fs::path from = normalized(source);
    const fs::path to = normalized(destination);
    return attempt(
        [&]() -> Error {
            copyTo(from, to, journal_);
            return std::nullopt;
        },
        quoted(from) + " couldn’t be copied to " + quoted(to.parent_path()), from);
}

FileManager::Error LinuxFileManager::replaceItem(const std::string& original,
                                                 const std::string& replacement) {
    const fs::path target = normalized(original);
    const fs::path item = normalized(replacement);
    return attempt([&] { return replace(target, item, journal_, links_); },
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
