#pragma once

#include <filesystem>
#include <string>

namespace waypointer::linux_platform {

// The freedesktop.org trash. An item goes to the trash of its own file system, where a rename
// takes it and nothing is copied: the home trash ($XDG_DATA_HOME/Trash) for the home's file
// system, otherwise $topdir/.Trash/$uid where the administrator made $topdir/.Trash (a sticky
// folder, not a link), else $topdir/.Trash-$uid, made when missing. Each trashed item has an
// information file saying where it was and when it was trashed, which file managers read to
// show it and put it back.
class FreedesktopTrash {
public:
    // A place in a trash for one item: its information file and its name in `files`.
    struct Slot {
        std::filesystem::path info;
        std::filesystem::path files;
        // What the information file says.
        std::string contents;
    };

    explicit FreedesktopTrash(std::filesystem::path homeTrash);

    // $XDG_DATA_HOME/Trash, or ~/.local/share/Trash.
    static std::filesystem::path defaultHomeTrash();

    // Finds a place for `item`, which stays where it is: both names free, nothing written
    // yet. Throws FileOperationError when its file system has no trash this program may use.
    Slot find(const std::filesystem::path& item) const;
    // Writes the information file (synced); throws FileOperationError when it cannot, or when
    // the name was taken meanwhile.
    static void claim(const Slot& slot);
    // Moves the item, which is on the slot's file system (it may have another name by now),
    // into the slot; 0 or the system's error number.
    static int put(const std::filesystem::path& item, const Slot& slot);
    // Gives up a slot whose item never went in.
    static void release(const Slot& slot) noexcept;

private:
    std::filesystem::path homeTrash_;
};

}  // namespace waypointer::linux_platform
