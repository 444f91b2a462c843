/*
 * Turns a drop into file operations in two stages. moveInto opens a FileDrop through startDrop and
 * hands each item to moveOrCopyItem: a free name goes straight to transfer, a taken one is
 * collected for askAbout. The dialog's answers come back through answer, which works through the
 * items with moveEach or calls merge, and merge enters moveInto again for the folder's contents.
 * The closures share the FileDrop and so keep it alive, while reservedNames_ tells every drop
 * which names unfinished transfers will take.
 */
#include "files/FileUtil.hpp"

#include <filesystem>

#include "files/CopyNames.hpp"
#include "files/PathNames.hpp"

namespace waypointer {

namespace fs = std::filesystem;

namespace {

const std::string logPrefix = "com-quillbyte-Waypointer ";
const std::string moveOrCopyFailed = "Move/copy error";
const std::string answerFailed = "Move error";

FileManager::Outcome refused(const std::string& reason) {
    return {.problem = reason, .placed = false};
}

// Why an answer can no longer be carried out: the folder is not the one the items were dropped
// on (moved away, or a link to elsewhere put in its place).
FileManager::Error folderChanged(const FileManager& fileManager, const std::string& folder,
                                 const ItemIdentity& identity, const std::string& file) {
    // The identity comes back as an optional, so a folder that can no longer be identified
    // compares unequal and counts as changed too.
    if (fileManager.itemIdentity(folder) == identity) {
        return std::nullopt;
    }
    return quotedName(file) + " wasn’t moved: " + quotedName(folder) +
           " was moved, renamed or replaced while the question was open.";
}

// Why the item there may no longer take the answer: it is not the one the question named.
// Where nothing is left, nothing can be lost.
FileManager::Error itemChanged(const FileManager& fileManager, const Clash& seen,
                               const std::string& target) {
    const auto now = fileManager.itemSummary(target);
    // An item that turned up where the question saw none also counts as changed: seen.existing is
    // empty then, and the answer was not given with that item in view.
    if (!now || (seen.existing && now->isSameItemAs(*seen.existing))) {
        return std::nullopt;
    }
    return quotedName(seen.file) + " didn’t take the place of the item of that name in " +
           quotedName(seen.folder) + ": that item changed while the question was open (it is " +
           describedItem(now) + " now). Drop it again to be asked about what is there now.";
}

}  // namespace

FileUtil::FileUtil(Services services) : services_(services) {}

FileUtil::DropOutcome FileUtil::moveFiles(const std::vector<std::string>& files,
                                          const std::string& folder, bool move) {
    return moveInto(files, folder, move, [] {});
}

// An empty list runs `settled` at once; otherwise the drop gets it. When startDrop refuses, it is
// not called at all, so a merge into a refused folder leaves the source folder standing.
FileUtil::DropOutcome FileUtil::moveInto(const std::vector<std::string>& files,
                                         const std::string& folder, bool move,
                                         std::function<void()> settled) {
    if (files.empty()) {
        settled();
        return {};
    }
    const Drop drop = startDrop(folder);
    if (!drop) {
        return {};
    }
    // Registered before the first transfer starts, so that no move can finish ahead of it.
    drop->whenSettled(std::move(settled));
    std::vector<std::string> pending;
    for (const auto& file : files) {
        if (moveOrCopyItem(file, drop, move)) {
            pending.push_back(file);
        }
    }
    // Comes before the counts are read, since DropOutcome::underWay is to include the items
    // waiting for an answer.
    if (!pending.empty()) {
        askAbout(std::move(pending), drop);
    }
    const DropOutcome outcome{drop->placedCount(), drop->underWayCount()};
    drop->planned();
    return outcome;
}

bool FileUtil::isGone(const std::string& path) const {
    // An undeterminable state is an empty optional, which is not equal to false, so it does not
    // pass for gone. Writing `!itemExists(path)` instead would report it as gone.
    return services_.fileManager.itemExists(path) == false;
}

std::string FileUtil::uniqueDestination(const std::string& fileName,
                                        const std::string& folder) const {
    // A folder without an identity is looked up under a default one; the check on disk goes by
    // path and works the same either way.
    const ItemIdentity identity =
        services_.fileManager.itemIdentity(folder).value_or(ItemIdentity{});
    return targetIn(folder, freeName(identity, folder, fileName));
}

void FileUtil::handleReplaceResponse(ReplaceResponse response,
                                     const std::vector<std::string>& files,
                                     const std::string& folder) {
    if (const Drop drop = startDrop(folder)) {
        answer(drop, response, files);
        drop->planned();
    }
}

// The mount check comes first because the mount point of an unmounted drive can still exist as a
// plain folder, and would then yield an identity. The identity stored in the drop is what
// folderChanged later compares against. Callers must check for null; the user has been told by
// then.
FileUtil::Drop FileUtil::startDrop(const std::string& folder) {
    if (const auto reason = refusalFor(folder)) {
        refuse(folder, *reason);
        return nullptr;
    }
    const auto identity = services_.fileManager.itemIdentity(folder);
    if (!identity) {
        refuse(folder, quotedName(folder) +
                           " can’t be found: it was moved, renamed or removed. "
                           "Choose it again for its cell in the preferences.");
        return nullptr;
    }
    return std::make_shared<FileDrop>(folder, *identity, services_.alerts);
}

// Writing into the mount point of a drive that is not mounted puts the items where they are
// hidden, and seem lost, once the drive is mounted again.
std::optional<std::string> FileUtil::refusalFor(const std::string& folder) const {
    if (const auto mountPoint = services_.mounts.unmountedMountPointOf(folder)) {
        return "The drive of " + quotedName(folder) + " isn’t mounted at " + *mountPoint +
               ", so nothing was moved there.";
    }
    return std::nullopt;
}

void FileUtil::refuse(const std::string& folder, const std::string& reason) {
    services_.log.write(LogLevel::error, logPrefix + moveOrCopyFailed + ":\n" + reason);
    // Shown straight away, since there is no drop yet that could collect the reason for a later
    // alert.
    services_.alerts.show("Nothing was moved into " + quotedName(folder), reason);
}

void FileUtil::fail(FileDrop& drop, const std::string& logTitle, const std::string& reason) {
    services_.log.write(LogLevel::error, logPrefix + logTitle + ":\n" + reason);
    drop.fail(reason);
}

bool FileUtil::moveOrCopyItem(const std::string& file, const Drop& drop, bool move) {
    const std::string name = lastPathComponent(file);
    if (name.empty()) {
        fail(*drop, moveOrCopyFailed, quotedName(file) + " can’t be moved: it has no name.");
        return false;
    }
    const std::string target = targetIn(drop->folder(), name);
    // The item is already where it would go, so there is nothing to move or ask. Comparing paths
    // settles the plain case, such as "/a/x" dropped on "/a/"; comparing identities also catches a
    // folder reached by another path, for instance through a link.
    if (normalisedPath(target) == normalisedPath(file) || isSameItem(file, target)) {
        return false;
    }
    // Names reserved by earlier items of the same drop count here. With "/a/x.txt" and "/b/x.txt"
    // dropped on a folder that has no "x.txt", the first reserves the name in transfer and the
    // second becomes a question instead of a second move to the same target.
    if (isTaken(drop->folderIdentity(), drop->folder(), name)) {
        drop->saw(clashOf(drop, file));
        return true;
    }
    // Runs later on the background queue, so it holds copies of the paths; only the file manager
    // is captured by reference.
    Operation operation = [&fileManager = services_.fileManager, file, target,
                           move]() -> FileManager::Outcome {
        if (move) {
            return fileManager.moveItem(file, target);
        }
        const auto error = fileManager.copyItem(file, target);
        return {.problem = error, .placed = !error};
    };
    // Nothing hangs on the result, so one failed item does not hold back the others, unlike in
    // moveEach.
    transfer(drop, {name, std::move(operation)}, moveOrCopyFailed, [](bool) {});
    return false;
}

void FileUtil::answer(const Drop& drop, ReplaceResponse response,
                      const std::vector<std::string>& files) {
    if (response == ReplaceResponse::stop) {
        drop->stopAsking();
        return;
    }
    // Checked again because the drive may have been unmounted while the question was open.
    if (const auto reason = refusalFor(drop->folder())) {
        fail(*drop, answerFailed, *reason);
    } else if (response == ReplaceResponse::keepBoth) {
        moveEach(drop, files,
                 [this, drop](const std::string& file) { return keepBoth(drop, file); });
    } else if (response == ReplaceResponse::merge) {
        for (const auto& file : files) {
            merge(drop, file);
        }
    } else {
        moveEach(drop, files,
                 [this, drop](const std::string& file) { return replace(drop, file); });
    }
    // Reported last, and after a refusal too: by now the first move has begun or the failure has
    // been noted. The count makes up for what askAbout announced through expectAnswers; the stop
    // branch calls stopAsking instead.
    drop->answered(files.size());
}

// The name is chosen on the main thread, where transfer reserves it right afterwards. The folder
// is checked inside the operation, just before the move, because time may pass before the
// background queue gets to it.
FileUtil::Placement FileUtil::keepBoth(const Drop& drop, const std::string& file) const {
    const std::string name =
        freeName(drop->folderIdentity(), drop->folder(), lastPathComponent(file));
    return {name,
            [&fileManager = services_.fileManager, file, folder = drop->folder(),
             identity = drop->folderIdentity(), destination = targetIn(drop->folder(), name)] {
                if (const auto problem = folderChanged(fileManager, folder, identity, file)) {
                    return refused(*problem);
                }
                return fileManager.moveItem(file, destination);
            }};
}

// Takes the place of the item of the same name, unless an item of this drop took the name:
// that one, which the user has just moved in, stays, and this one goes beside it.
FileUtil::Placement FileUtil::replace(const Drop& drop, const std::string& file) const {
    const std::string name = lastPathComponent(file);
    // With "/a/x.txt" and "/b/x.txt" both answered with Replace, the first takes the place of the
    // existing "x.txt" and claims the name, and the second lands beside it as "x copy.txt" if that
    // is free.
    if (drop->hasClaimed(name)) {
        return keepBoth(drop, file);
    }
    const std::string original = targetIn(drop->folder(), name);
    // Replacing an item with itself would put the only one at risk. Without an operation, transfer
    // reports success and moveEach goes on to the next item.
    if (isSameItem(file, original)) {
        return {name, nullptr};
    }
    // What the question saw is captured here, on the main thread, so the operation does not touch
    // the drop from the background.
    return {name, [&fileManager = services_.fileManager, original, file, folder = drop->folder(),
                   identity = drop->folderIdentity(), seen = clashSeen(drop, file)] {
                if (const auto problem = folderChanged(fileManager, folder, identity, file)) {
                    return refused(*problem);
                }
                if (const auto problem = itemChanged(fileManager, seen, original)) {
                    return refused(*problem);
                }
                return fileManager.replaceItem(original, file);
            }};
}

// The folder's items go in as a drop of their own, which asks about the names taken there;
// the folder itself goes once they have all left it.
void FileUtil::merge(const Drop& drop, const std::string& file) {
    FileManager& fileManager = services_.fileManager;
    const std::string target = targetIn(drop->folder(), lastPathComponent(file));
    const Clash seen = clashSeen(drop, file);
    auto problem = folderChanged(fileManager, drop->folder(), drop->folderIdentity(), file);
    if (!problem) {
        problem = itemChanged(fileManager, seen, target);
    }
    // The kinds are read afresh rather than taken from `seen`, because the source item may have
    // changed since the question.
    if (!problem && clashOf(drop, file).kind() != ClashKind::bothFolders) {
        problem = quotedName(file) + " wasn’t merged: only a folder can be merged into a folder.";
    }
    // The folder is read only once the checks have passed. An unreadable folder gives no list and
    // is a failure, whereas an empty list is valid and makes moveInto run the removal at once.
    const auto entries = problem ? std::nullopt : fileManager.folderEntries(file);
    if (!problem && !entries) {
        problem = quotedName(file) + " wasn’t merged: what it holds can’t be read.";
    }
    if (problem) {
        fail(*drop, answerFailed, *problem);
        return;
    }
    moveInto(*entries, target, true, [&fileManager, file] { fileManager.removeEmptyFolder(file); });
}

void FileUtil::askAbout(std::vector<std::string> pending, const Drop& drop) {
    // The number must match what the answers will report through answered(), or be cancelled by
    // stopAsking().
    drop->expectAnswers(pending.size());
    services_.notifications.post(Notifications::alertWillDisplay);
    // The dialog comes up after the drop has returned, so the reticle has closed by then.
    services_.queue.async([this, pending = std::move(pending), drop] {
        const bool asked = services_.dialog.presentReplaceDialog(
            pending,
            [this, drop](const std::string& file) {
                Clash clash = clashOf(drop, file);
                // Whatever is described to the dialog is recorded in the drop, because replace and
                // merge compare the item there with this record before they touch it.
                drop->saw(clash);
                return clash;
            },
            [this, drop](ReplaceResponse response, const std::vector<std::string>& files) {
                answer(drop, response, files);
            });
        if (!asked) {
            // The dialog was given a copy of `pending`, so the list is still whole here.
            for (const auto& file : pending) {
                drop->fail(quotedName(file) +
                           " wasn’t moved: its name is taken, and there was no window to ask in.");
            }
            // No answer will come any more, so the drop must not go on waiting for the ones
            // announced above.
            drop->stopAsking();
        }
    });
}

Clash FileUtil::clashOf(const Drop& drop, const std::string& file) const {
    const FileManager& fileManager = services_.fileManager;
    return {.file = file,
            .folder = drop->folder(),
            .moving = fileManager.itemSummary(file),
            .existing = fileManager.itemSummary(targetIn(drop->folder(), lastPathComponent(file)))};
}

Clash FileUtil::clashSeen(const Drop& drop, const std::string& file) const {
    const Clash* seen = drop->clashSeen(file);
    return seen ? *seen : clashOf(drop, file);
}

std::string FileUtil::targetIn(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

bool FileUtil::isSameItem(const std::string& first, const std::string& second) const {
    const auto identity = services_.fileManager.itemIdentity(first);
    // Two items that both lack an identity would compare equal, so the first must have one.
    return identity && identity == services_.fileManager.itemIdentity(second);
}

bool FileUtil::isTaken(const ItemIdentity& folder, const std::string& folderPath,
                       const std::string& name) const {
    // Reservations go by the folder's identity, so drops that reach the same folder by different
    // paths see each other's names.
    return reservedNames_.contains({folder, name}) ||
           services_.fileManager.itemExists(targetIn(folderPath, name)).value_or(false);
}

std::string FileUtil::freeName(const ItemIdentity& folder, const std::string& folderPath,
                               const std::string& fileName) const {
    if (!isTaken(folder, folderPath, fileName)) {
        return fileName;
    }
    // There is no upper limit: the loop ends with the first candidate that is neither reserved nor
    // on disk.
    for (CopyNames names(fileName);;) {
        std::string candidate = names.next();
        if (!isTaken(folder, folderPath, candidate)) {
            return candidate;
        }
    }
}

// The name is reserved before the work is queued, so that decisions made meanwhile count it as
// taken. The background part only runs the operation and stores its outcome; the drop and
// reservedNames_ are touched only here and in the completion, both on the main thread.
void FileUtil::transfer(const Drop& drop, Placement placement, const std::string& logTitle,
                        std::function<void(bool placed)> finished) {
    if (!placement.operation) {
        finished(true);
        return;
    }
    // Keeps the iterator so that the completion erases exactly this entry. Erasing by value would
    // also remove the entry of another move to the same name, and a multiset iterator stays valid
    // while other entries come and go.
    const auto reservation = reservedNames_.insert({drop->folderIdentity(), placement.name});
    drop->claim(placement.name);
    drop->begin();
    auto outcome = std::make_shared<FileManager::Outcome>();
    services_.background.run(
        [operation = std::move(placement.operation), outcome] { *outcome = operation(); },
        [this, drop, reservation, name = placement.name, logTitle, outcome,
         finished = std::move(finished)] {
            reservedNames_.erase(reservation);
            // An operation may fail without giving a reason; the fallback text then stands in for
            // it.
            const std::string problem =
                outcome->problem.value_or(quotedName(name) + " couldn’t be moved.");
            if (!outcome->placed) {
                drop->giveUp(name);
                fail(*drop, logTitle, problem);
            } else {
                drop->placed();
                // An item can be in its place and still have a problem to report. That is logged
                // and noted, but does not count as a failure and does not stop a chain.
                if (outcome->problem) {
                    services_.log.write(LogLevel::error, logPrefix + logTitle + ":\n" + problem);
                    drop->note(problem);
                }
            }
            // Must run before end(): in moveEach it begins the next transfer, so the drop has that
            // one under way before this one is over.
            finished(outcome->placed);
            drop->end();
        });
}

// Each placement is decided only when the item before it is done, so names claimed or freed by
// earlier moves are taken into account. For files a, b and c, a failure of b leaves c behind,
// while a stays moved.
void FileUtil::moveEach(const Drop& drop, std::vector<std::string> files, PlaceOne placeOne) {
    if (files.empty()) {
        return;
    }
    const std::string file = files.front();
    files.erase(files.begin());
    transfer(drop, placeOne(file), answerFailed,
             [this, drop, files = std::move(files), placeOne](bool placed) mutable {
                 if (!placed) {
                     drop->leaveBehind(files);
                     return;
                 }
                 moveEach(drop, std::move(files), std::move(placeOne));
             });
}

}  // namespace waypointer
