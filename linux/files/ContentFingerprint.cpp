#include "files/ContentFingerprint.hpp"

#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

namespace waypointer::linux_platform {

namespace {

constexpr std::uint64_t prime1 = 0x9e3779b185ebca87ULL;
constexpr std::uint64_t prime2 = 0xc2b2ae3d27d4eb4fULL;

std::uint64_t wordAt(const unsigned char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

}  // namespace

void ContentFingerprint::mix(std::uint64_t word) {
    state_ = std::rotl(state_ + word * prime2, 31) * prime1;
}

void ContentFingerprint::add(const char* data, std::size_t size) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    length_ += size;
    while (pendingSize_ > 0 && size > 0) {
        pending_[pendingSize_++] = *bytes++;
        --size;
        if (pendingSize_ == sizeof pending_) {
            mix(wordAt(pending_));
            pendingSize_ = 0;
        }
    }
    for (; size >= 8; bytes += 8, size -= 8) {
        mix(wordAt(bytes));
    }
    std::memcpy(pending_, bytes, size);
    pendingSize_ = size;
}

std::uint64_t ContentFingerprint::value() const {
    std::uint64_t result = state_;
    for (std::size_t i = 0; i < pendingSize_; ++i) {
        result = std::rotl(result ^ (pending_[i] * prime1), 11) * prime2;
    }
    result ^= length_ * prime1;
    result ^= result >> 33;
    result *= prime2;
    result ^= result >> 29;
    return result;
}

std::optional<std::uint64_t> ContentFingerprint::ofFile(int fd) {
    ContentFingerprint fingerprint;
    std::vector<char> buffer(1 << 20);
    for (off_t offset = 0;;) {
        const ssize_t count = pread(fd, buffer.data(), buffer.size(), offset);
        if (count == 0) {
            return fingerprint.value();
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        fingerprint.add(buffer.data(), static_cast<std::size_t>(count));
        offset += count;
    }
}

}  // namespace waypointer::linux_platform
