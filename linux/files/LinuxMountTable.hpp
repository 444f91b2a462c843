#pragma once

#include <filesystem>

#include "platform/MountTable.hpp"

namespace waypointer::linux_platform {

// The file systems /etc/fstab lists against those /proc/self/mountinfo shows mounted, both
// read anew for every question, since drives come and go. Other tables can be named, for
// tests.
class LinuxMountTable : public MountTable {
public:
    LinuxMountTable(std::filesystem::path fileSystems = "/etc/fstab",
                    std::filesystem::path mounted = "/proc/self/mountinfo");

    std::optional<std::string> unmountedMountPointOf(const std::string& folder) const override;

private:
    std::filesystem::path fileSystems_;
    std::filesystem::path mounted_;
};

}  // namespace waypointer::linux_platform
