#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "files/CopiedItem.hpp"
#include "files/ItemSnapshot.hpp"

namespace waypointer::linux_platform {

// A file operation that changes more than one place on disk, as far as it has got. It is
// written down before each step, so that when the program ends in the middle (a crash, a
// kill, a power cut) the next start can finish it or undo it, touching only what it names.
struct PendingOperation {
    enum class Kind { copy, move, replace };

    Kind kind = Kind::copy;
    // The item that is moved or copied.
    std::filesystem::path source;
    // Where it goes; for a replace, the item it replaces.
    std::filesystem::path destination;
    // The hidden copy being made beside the destination; empty when the item itself moves.
    std::filesystem::path staging;
    // For a replace: the hidden name under which the replaced item waits to be removed.
    std::filesystem::path aside;
    // For a replace: the item being replaced.
    std::optional<ItemSnapshot> replaced;
    // For a replace: the trash's information file about the replaced item and the place it
    // goes to there; empty when it is to be removed instead.
    std::filesystem::path trashInfo;
    std::filesystem::path trashed;
    // What is to take the destination (the finished copy, or the item itself), once known.
    std::optional<ItemSnapshot> placed;
    // What was copied, to be removed from the source once the copy has its place.
    std::optional<CopiedItem> copied;

    // A JSON text; paths keep their bytes, whatever their encoding.
    std::string toText() const;
    // Throws std::exception on anything that is not a text made by `toText`.
    static PendingOperation fromText(const std::string& text);
};

}  // namespace waypointer::linux_platform
