#pragma once

#include "platform/FileManager.hpp"

namespace waypointer::linux_platform {

// Moves, copies and replaces items on local and mounted file systems. Nothing is overwritten
// by accident: renames refuse names that are taken. Between file systems an item is copied
// to a hidden temporary beside its destination, synced to disk and then given its name; the
// source goes only after that, and only when it can go completely.
class LinuxFileManager : public FileManager {
public:
    // A dangling symbolic link exists; none when a folder on the way cannot be searched.
    std::optional<bool> itemExists(const std::string& path) const override;
    std::optional<ItemIdentity> itemIdentity(const std::string& path) const override;
    Error moveItem(const std::string& source, const std::string& destination) override;
    Error copyItem(const std::string& source, const std::string& destination) override;
    Error replaceItem(const std::string& original, const std::string& replacement) override;
};

}  // namespace waypointer::linux_platform
