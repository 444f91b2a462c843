#pragma once

#include <sys/types.h>

#include <set>
#include <utility>

namespace waypointer::linux_platform {

// The files (device and inode) that some process may be writing to right now: open for
// writing, or mapped into its memory to be written through, as far as /proc lets this process
// see. A file being written is not finished, whatever its size and time say.
class FilesBeingWritten {
public:
    // Looks at every process once.
    static FilesBeingWritten now();

    bool contains(dev_t device, ino_t inode) const { return files_.contains({device, inode}); }

private:
    std::set<std::pair<dev_t, ino_t>> files_;
};

}  // namespace waypointer::linux_platform
