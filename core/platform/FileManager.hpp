#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace waypointer {

// What makes an item the same item under any of its paths: its file system and its number
// there.
struct ItemIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    auto operator<=>(const ItemIdentity&) const = default;
};

// Moves, copies and replaces items (files or folders, with everything inside them). An
// operation that fails leaves the source where it was, and only `replaceItem` ever takes the
// place of an existing item.
class FileManager {
public:
    // The reason an operation failed, in words for the person using the program.
    using Error = std::optional<std::string>;

    virtual ~FileManager() = default;

    // Whether something exists at the path; none when that cannot be determined.
    virtual std::optional<bool> itemExists(const std::string& path) const = 0;
    // The item the path leads to once symbolic links are followed; a link that leads nowhere
    // is itself the item. None when nothing is there or it cannot be determined.
    virtual std::optional<ItemIdentity> itemIdentity(const std::string& path) const = 0;
    // Fails when `destination` exists.
    virtual Error moveItem(const std::string& source, const std::string& destination) = 0;
    // Fails when `destination` exists.
    virtual Error copyItem(const std::string& source, const std::string& destination) = 0;
    // Puts `replacement` in the place of `original`; the original item is gone afterwards.
    // At no moment does neither item exist.
    virtual Error replaceItem(const std::string& original, const std::string& replacement) = 0;
};

}  // namespace waypointer
