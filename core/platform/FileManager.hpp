#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace waypointer {

// What makes an item the same item under any of its paths: its file system and its number
// there.
struct ItemIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    auto operator<=>(const ItemIdentity&) const = default;
};

enum class ItemKind { file, folder, link, other };

// What is at a path itself (a link, not what it points to), as far as a question about it
// needs to say.
struct ItemSummary {
    ItemIdentity identity;
    ItemKind kind = ItemKind::file;
    // For a folder, how many items it holds; none when they cannot be counted.
    std::optional<std::size_t> entryCount;

    // The same item, still of the same kind; what a folder holds may change.
    bool isSameItemAs(const ItemSummary& other) const {
        return identity == other.identity && kind == other.kind;
    }
};

// Moves, copies and replaces items (files or folders, with everything inside them). An
// operation that fails leaves the source where it was, and only `replaceItem` ever takes the
// place of an existing item.
class FileManager {
public:
    // The reason an operation failed, in words for the person using the program.
    using Error = std::optional<std::string>;

    // How a move or a replacement ended.
    struct Outcome {
        // What did not go as asked, in words for the person using the program; none when
        // everything did.
        Error problem;
        // The item is in its new place. With a problem as well, what was left of its original
        // stayed where it was, and the problem says why.
        bool placed = false;
    };

    virtual ~FileManager() = default;

    // Whether something exists at the path; none when that cannot be determined.
    virtual std::optional<bool> itemExists(const std::string& path) const = 0;
    // The item the path leads to once symbolic links are followed; a link that leads nowhere
    // is itself the item. None when nothing is there or it cannot be determined.
    virtual std::optional<ItemIdentity> itemIdentity(const std::string& path) const = 0;
    // The item at the path itself; none when nothing is there or it cannot be determined.
    virtual std::optional<ItemSummary> itemSummary(const std::string& path) const = 0;
    // The paths of the items in a folder; none when it cannot be read.
    virtual std::optional<std::vector<std::string>> folderEntries(
        const std::string& path) const = 0;
    // Fails when `destination` exists.
    virtual Outcome moveItem(const std::string& source, const std::string& destination) = 0;
    // Fails when `destination` exists.
    virtual Error copyItem(const std::string& source, const std::string& destination) = 0;
    // Puts `replacement` in the place of `original`, which goes to the trash of its file
    // system. At no moment does neither item exist. Fails, changing nothing, when the original
    // cannot go to the trash.
    virtual Outcome replaceItem(const std::string& original, const std::string& replacement) = 0;
    // Removes a folder that holds nothing; one that holds something stays, and so does any
    // other item.
    virtual void removeEmptyFolder(const std::string& path) = 0;
};

}  // namespace waypointer
