#pragma once

#include <filesystem>

#include "files/FreedesktopTrash.hpp"
#include "files/LinkTable.hpp"
#include "files/OperationJournal.hpp"
#include "platform/FileManager.hpp"
#include "platform/Log.hpp"
#include "platform/UserAlerts.hpp"

namespace waypointer::linux_platform {

// Moves, copies and replaces items on local and mounted file systems. Nothing is overwritten
// by accident: renames refuse names that are taken. Between file systems an item is copied
// to a hidden temporary beside its destination, synced to disk and then given its name; of
// the source only what was copied goes afterwards, so that what changed meanwhile stays and
// is reported. Operations that take more than one step write down what they are doing in a
// journal folder, so that after a crash the next start can finish or undo them. What is
// replaced goes to the trash of its file system.
class LinuxFileManager : public FileManager {
public:
    explicit LinuxFileManager(
        std::filesystem::path journalFolder,
        std::filesystem::path homeTrash = FreedesktopTrash::defaultHomeTrash());

    // $XDG_STATE_HOME/waypointer, or ~/.local/state/waypointer.
    static std::filesystem::path defaultJournalFolder();

    // Finishes or undoes what earlier runs (or other running copies of the program that have
    // ended since) were interrupted in. What it did and what it had to leave goes to the log,
    // and the user is told in one alert: an undone move takes back a drop they saw accepted.
    // Runs at start, before any operation of this run.
    void recoverInterruptedOperations(Log& log, UserAlerts& alerts);

    // A dangling symbolic link exists; none when a folder on the way cannot be searched.
    std::optional<bool> itemExists(const std::string& path) const override;
    std::optional<ItemIdentity> itemIdentity(const std::string& path) const override;
    std::optional<ItemSummary> itemSummary(const std::string& path) const override;
    std::optional<std::vector<std::string>> folderEntries(const std::string& path) const override;
    Outcome moveItem(const std::string& source, const std::string& destination) override;
    Error copyItem(const std::string& source, const std::string& destination) override;
    // Fails, changing nothing, when the replacement is the original itself or lies inside
    // it, reached through a link: replacing would remove what the link points to.
    Outcome replaceItem(const std::string& original, const std::string& replacement) override;
    void removeEmptyFolder(const std::string& path) override;

private:
    OperationJournal journal_;
    FreedesktopTrash trash_;
    // Shared by every item moved, so that the items of a drop that are names of one file arrive
    // as names of one file.
    LinkTable links_;
};

}  // namespace waypointer::linux_platform
