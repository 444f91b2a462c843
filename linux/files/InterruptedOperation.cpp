#include "files/InterruptedOperation.hpp"

#include <string>
#include <vector>

#include "files/FileOperationError.hpp"
#include "files/FreedesktopTrash.hpp"
#include "files/ItemTree.hpp"
#include "files/OriginalRemoval.hpp"
#include "files/Renames.hpp"

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& path) {
    return "“" + path.string() + "”";
}

std::string described(const PendingOperation& operation) {
    switch (operation.kind) {
        case PendingOperation::Kind::copy:
            return "copy of " + quoted(operation.source) + " to " + quoted(operation.destination);
        case PendingOperation::Kind::move:
            return "move of " + quoted(operation.source) + " to " + quoted(operation.destination);
        case PendingOperation::Kind::replace:
            return "replacement of " + quoted(operation.destination) + " with " +
                   quoted(operation.source);
    }
    return "operation";
}

// Which way is safe depends on one fact: whether what was to take the destination has it.
//
// Until then the source is whole (nothing is removed from it before) and the destination is
// as it was, or empty while the replaced item waits aside: undoing loses nothing, whereas
// finishing would have to trust a copy that may be incomplete. So the hidden copy goes and
// the replaced item comes back.
//
// From then on the new item is in place and complete (it was synced before it was given the
// name): finishing is safe, whereas undoing would have to put back a replaced item that may
// be half removed already. So the replaced item goes (to the trash, where the operation was
// to send it), and of the source whatever is still exactly as it was copied.
class Recovery {
public:
    Recovery(const PendingOperation& operation, Log& log) : operation_(operation), log_(log) {}

    Recovered run() {
        const bool placed = operation_.placed && holds(operation_.destination, *operation_.placed);
        if (placed) {
            finish();
        } else {
            undo();
        }
        return {placed, report(placed ? "Finished" : "Undid")};
    }

private:
    void undo() {
        const fs::path& staging = operation_.staging;
        if (!staging.empty() && somethingAt(staging)) {
            if (isReplacedItem(staging)) {
                problems_.push_back("the replaced item is still at " + quoted(staging));
            } else {
                removeOwnCopy(staging);
                if (somethingAt(staging)) {
                    problems_.push_back("its unfinished copy couldn’t be removed completely: " +
                                        quoted(staging));
                }
            }
        }
        if (isReplacedItem(operation_.aside)) {
            if (const int error =
                    renameWithoutReplacing(operation_.aside, operation_.destination)) {
                problems_.push_back(std::string("the replaced item couldn’t be put back (") +
                                    FileOperationError(error, operation_.aside).what() +
                                    "); it is at " + quoted(operation_.aside));
            }
        }
        releaseUnusedTrashSlot();
    }

    // The information file written for the trash stays only with the item it tells of.
    void releaseUnusedTrashSlot() {
        if (!operation_.trashed.empty() && !somethingAt(operation_.trashed)) {
            FreedesktopTrash::release(
                {.info = operation_.trashInfo, .files = operation_.trashed, .contents = {}});
        }
    }

    void finish() {
        // The replaced item waits aside, or, right after an exchange, is where the new one
        // was: at the source path, or under the hidden copy's name.
        for (const fs::path& place : {operation_.aside, operation_.staging, operation_.source}) {
            if (isReplacedItem(place)) {
                discardReplacedAt(place);
            }
        }
        releaseUnusedTrashSlot();
        if (operation_.copied) {
            removeSource();
        }
    }

    bool isReplacedItem(const fs::path& place) const {
        return !place.empty() && operation_.replaced && holds(place, *operation_.replaced);
    }

    // To the trash where the operation was to send it; records written before there was a
    // trash name no place there, and the item is removed.
    void discardReplacedAt(const fs::path& place) {
        if (operation_.trashed.empty()) {
            removeReplacedAt(place);
            return;
        }
        const FreedesktopTrash::Slot slot{
            .info = operation_.trashInfo, .files = operation_.trashed, .contents = {}};
        if (const int error = FreedesktopTrash::put(place, slot)) {
            problems_.push_back(std::string("the replaced item couldn’t be moved to the trash (") +
                                FileOperationError(error, place).what() + "); it is at " +
                                quoted(place));
        }
    }

    void removeReplacedAt(const fs::path& place) {
        try {
            removeItemTree(place);
        } catch (const FileOperationError& error) {
            problems_.push_back("the replaced item couldn’t be removed completely (" +
                                std::string(error.what()) + "); what is left of it is at " +
                                quoted(place));
        }
    }

    void removeSource() {
        const Leftovers leftovers = removeCopiedOriginal(operation_.source, *operation_.copied);
        const fs::path folder = operation_.source.parent_path();
        const auto names = [&folder](const std::vector<fs::path>& items) {
            std::string list;
            for (const fs::path& item : items) {
                list += (list.empty() ? "" : ", ") + quoted(folder / item);
            }
            return list;
        };
        if (!leftovers.changed.empty()) {
            problems_.push_back("what changed meanwhile stayed where it was: " +
                                names(leftovers.changed));
        }
        if (!leftovers.inUse.empty()) {
            problems_.push_back("what other programs have open for writing stayed where it was: " +
                                names(leftovers.inUse));
        }
        if (leftovers.failure) {
            problems_.push_back(quoted(folder / leftovers.failure->item()) +
                                " couldn’t be removed: " + leftovers.failure->what());
        }
    }

    std::string report(const std::string& done) {
        std::string message = done + " the interrupted " + described(operation_);
        if (problems_.empty()) {
            log_.write(LogLevel::info, message);
            return message;
        }
        for (size_t i = 0; i < problems_.size(); ++i) {
            message += (i == 0 ? ", but " : "; ") + problems_[i];
        }
        log_.write(LogLevel::error, message);
        return message;
    }

    const PendingOperation& operation_;
    Log& log_;
    std::vector<std::string> problems_;
};

}  // namespace

Recovered finishOrUndo(const PendingOperation& operation, Log& log) {
    return Recovery(operation, log).run();
}

}  // namespace waypointer::linux_platform
