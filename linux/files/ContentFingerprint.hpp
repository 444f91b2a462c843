#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace waypointer::linux_platform {

// A 64-bit digest of a file's bytes, taken while it is copied and of the original before that
// is removed: writes through a shared memory map change neither size nor modification time, only
// the bytes. Not proof against someone who wants two files to match; it tells accidental
// changes apart.
class ContentFingerprint {
public:
    // Files up to this size get a fingerprint: reading the original once more costs little
    // next to copying it.
    static constexpr off_t largestFile = off_t{64} << 20;

    void add(const char* data, std::size_t size);
    std::uint64_t value() const;

    // Of the whole file behind the descriptor, read from its start (holes read as zeros);
    // none when it cannot be read.
    static std::optional<std::uint64_t> ofFile(int fd);

private:
    void mix(std::uint64_t word);

    std::uint64_t state_ = 0x9e3779b97f4a7c15ULL;
    std::uint64_t length_ = 0;
    unsigned char pending_[8]{};
    std::size_t pendingSize_ = 0;
};

}  // namespace waypointer::linux_platform
