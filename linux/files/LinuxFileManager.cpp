#include "files/LinuxFileManager.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "files/FileOperationError.hpp"
#include "files/FreedesktopTrash.hpp"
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

// An operation that returns is complete, with what it has to say about what stayed behind;
// one that throws has put nothing in place.
FileManager::Outcome attempt(const std::function<FileManager::Error()>& operation,
                             const std::string& failure, const fs::path& item) {
    try {
        return {.problem = operation(), .placed = true};
    } catch (const FileOperationError& error) {
        return {.problem = failure + ": " + reasonFor(error, item), .placed = false};
    } catch (const std::exception& error) {
        return {.problem = failure + ": " + error.what(), .placed = false};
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
        parts.emplace_back("the original stayed because it changed meanwhile");
    } else if (!leftovers.changed.empty()) {
        parts.push_back("of the original, what changed meanwhile stayed: " +
                        listed(leftovers.changed));
    }
    if (leftovers.inUse == itself) {
        parts.emplace_back("the original stayed because another program has it open for writing");
    } else if (!leftovers.inUse.empty()) {
        parts.push_back("of the original, what other programs have open for writing stayed: " +
                        listed(leftovers.inUse));
    }
    if (leftovers.failure) {
        parts.push_back(
            std::string(parts.empty() ? "the original stayed because it couldn’t be removed "
                                        "completely: "
                                      : "the rest of it couldn’t be removed: ") +
            leftovers.failure->what() + " (“" + leftovers.failure->item().string() + "”)");
    }
    std::string report = quoted(item) + " was copied to " + quoted(folder) + "; ";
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
            .trashInfo = {},
            .trashed = {},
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

// In one step, so that at every moment one of the two is in the original's place and the
// original is kept for the trash: the two are exchanged.
Swap takePlaceOf(const fs::path& original, const fs::path& item, const fs::path& aside) {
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

// The replaced item goes from where the swap left it (on its own file system) to the trash.
// The new item is in place by then, so what fails here is said, not thrown.
FileManager::Error trashReplaced(const fs::path& displaced, const fs::path& original,
                                 const FreedesktopTrash::Slot& slot) {
    const int error = FreedesktopTrash::put(displaced, slot);
    if (error == 0) {
        return std::nullopt;
    }
    FreedesktopTrash::release(slot);
    return quoted(original) + " was replaced, but the one it replaced couldn’t be moved to the " +
           "trash (" + FileOperationError(error, displaced).what() + "); it is at “" +
           displaced.string() + "”";
}

PendingOperation replacingOperation(const fs::path& original, const fs::path& item,
                                    const FreedesktopTrash::Slot& slot) {
    return {.kind = PendingOperation::Kind::replace,
            .source = item,
            .destination = original,
            .staging = {},
            .aside = unusedNameBeside(original),
            .replaced = snapshotAt(original),
            .trashInfo = slot.info,
            .trashed = slot.files,
            .placed = snapshotAt(item),
            .copied = std::nullopt};
}

// The replacement is copied beside the original, takes its place, and then leaves its
// source, of which only what was copied goes.
FileManager::Error replaceAcrossFileSystems(const fs::path& original, const fs::path& item,
                                            const FreedesktopTrash::Slot& slot,
                                            OperationJournal& journal, LinkTable& links) {
    PendingOperation operation = replacingOperation(original, item, slot);
    operation.staging = unusedNameBeside(original);
    operation.placed.reset();
    OperationJournal::Record record(journal, operation);
    FreedesktopTrash::claim(slot);
    Swap swap;
    try {
        writeDownCopied(operation, record, copyItemTree(item, operation.staging, links));
        swap = takePlaceOf(original, operation.staging, operation.aside);
    } catch (...) {
        removeOwnCopy(operation.staging);
        FreedesktopTrash::release(slot);
        throw;
    }
    syncFolder(original.parent_path());
    links.moved(operation.staging, original);
    const auto trashProblem = trashReplaced(swap.displaced, original, slot);
    const auto leftovers = reportLeftovers(removeCopiedOriginal(item, *operation.copied), item,
                                           original.parent_path());
    if (trashProblem && leftovers) {
        return *trashProblem + "; " + *leftovers;
    }
    return trashProblem ? trashProblem : leftovers;
}

// None, having changed nothing, when the two are on different file systems; otherwise the
// item is in place, and what is returned is what stayed behind.
std::optional<FileManager::Error> replaceOnOneFileSystem(const fs::path& original,
                                                         const fs::path& item,
                                                         const FreedesktopTrash::Slot& slot,
                                                         OperationJournal& journal) {
    const PendingOperation operation = replacingOperation(original, item, slot);
    const OperationJournal::Record record(journal, operation);
    // Made once the journal names it, so that a crash leaves no information without an item.
    FreedesktopTrash::claim(slot);
    Swap swap;
    try {
        swap = takePlaceOf(original, item, operation.aside);
    } catch (...) {
        FreedesktopTrash::release(slot);
        throw;
    }
    if (swap.acrossFileSystems) {
        FreedesktopTrash::release(slot);
        return std::nullopt;
    }
    syncFolder(original.parent_path());
    return trashReplaced(swap.displaced, original, slot);
}

FileManager::Error replace(const fs::path& original, const fs::path& item,
                           const FreedesktopTrash& trash, OperationJournal& journal,
                           LinkTable& links) {
    if (!somethingAt(original)) {
        return moveTo(item, original, journal, links);
    }
    refuseToReplaceWithItself(original, item);
    checkRemovable(original);
    checkRemovable(item);
    // Before anything changes: an original that cannot go to the trash is not replaced.
    const FreedesktopTrash::Slot slot = trash.find(original);
    if (const auto replaced = replaceOnOneFileSystem(original, item, slot, journal)) {
        return *replaced;
    }
    return replaceAcrossFileSystems(original, item, slot, journal, links);
}

// What the user is told of the operations an earlier run was interrupted in: each with its
// paths, and where one was undone, that its drop did not happen.
std::pair<std::string, std::string> recoveryAlert(const std::vector<Recovered>& recovered) {
    const auto finished = static_cast<std::size_t>(std::count_if(
        recovered.begin(), recovered.end(), [](const Recovered& r) { return r.finished; }));
    const std::size_t undone = recovered.size() - finished;
    const std::string done = undone == 0     ? "finished"
                             : finished == 0 ? "undid"
                                             : "finished or undid";
    const std::string operations = recovered.size() == 1
                                       ? "a file operation"
                                       : std::to_string(recovered.size()) + " file operations";
    std::string message;
    for (const Recovered& each : recovered) {
        message += (message.empty() ? "" : "\n") + each.account + ".";
    }
    if (undone > 0) {
        message +=
            "\nWhat was undone is back where it was before the drop: drop it again to "
            "move or copy it.";
    }
    return {"Waypointer " + done + " " + operations + " it was interrupted in", message};
}

}  // namespace

LinuxFileManager::LinuxFileManager(fs::path journalFolder, fs::path homeTrash)
    : journal_(std::move(journalFolder)), trash_(std::move(homeTrash)) {}

fs::path LinuxFileManager::defaultJournalFolder() {
    return userFolder("XDG_STATE_HOME", ".local/state") / "waypointer";
}

void LinuxFileManager::recoverInterruptedOperations(Log& log, UserAlerts& alerts) {
    std::vector<Recovered> recovered;
    journal_.takeOverInterrupted(
        [&](const PendingOperation& operation) {
            recovered.push_back(finishOrUndo(operation, log));
        },
        // A record that stays would be told of at every start: the log keeps it.
        [&log](const fs::path& record, const std::string& reason) {
            log.write(LogLevel::error, "The record of an interrupted file operation, “" +
                                           record.string() + "”, can’t be read (" + reason +
                                           "); it stays where it is");
        });
    if (!recovered.empty()) {
        const auto [title, message] = recoveryAlert(recovered);
        alerts.show(title, message);
    }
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

FileManager::Outcome LinuxFileManager::moveItem(const std::string& source,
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
               quoted(from) + " couldn’t be copied to " + quoted(to.parent_path()), from)
        .problem;
}

FileManager::Outcome LinuxFileManager::replaceItem(const std::string& original,
                                                   const std::string& replacement) {
    const fs::path target = normalized(original);
    const fs::path item = normalized(replacement);
    return attempt([&] { return replace(target, item, trash_, journal_, links_); },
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

std::optional<ItemSummary> LinuxFileManager::itemSummary(const std::string& path) const {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    ItemSummary summary{.identity = {status.st_dev, status.st_ino},
                        .kind = S_ISDIR(status.st_mode)   ? ItemKind::folder
                                : S_ISLNK(status.st_mode) ? ItemKind::link
                                : S_ISREG(status.st_mode) ? ItemKind::file
                                                          : ItemKind::other,
                        .entryCount = std::nullopt};
    if (summary.kind == ItemKind::folder) {
        if (const auto entries = folderEntries(path)) {
            summary.entryCount = entries->size();
        }
    }
    return summary;
}

std::optional<std::vector<std::string>> LinuxFileManager::folderEntries(
    const std::string& path) const {
    std::error_code error;
    std::vector<std::string> entries;
    for (fs::directory_iterator entry(path, error), end; !error && entry != end;
         entry.increment(error)) {
        entries.push_back(entry->path().string());
    }
    if (error) {
        return std::nullopt;
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

void LinuxFileManager::removeEmptyFolder(const std::string& path) {
    // rmdir removes nothing but an empty folder, and never what a link points to.
    rmdir(normalized(path).c_str());
}

}  // namespace waypointer::linux_platform
