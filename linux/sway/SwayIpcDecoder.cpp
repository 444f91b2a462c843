/*
 * Gathers stream bytes in a buffer and cuts messages from its front, one per call of next, so
 * callers append and then ask until none comes. Once the stream is corrupt the buffer is emptied
 * and later bytes are ignored; only a new decoder starts over.
 */
#include "sway/SwayIpcDecoder.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace waypointer::linux_platform {

namespace {

std::uint32_t numberAt(const std::string& bytes, std::size_t offset) {
    std::uint32_t number = 0;
    // Copied rather than cast, because the numbers follow a six-byte magic and need not be
    // aligned.
    std::memcpy(&number, bytes.data() + offset, sizeof number);
    return number;
}

}  // namespace

void SwayIpcDecoder::append(std::string_view bytes) {
    if (!corruption_) {
        buffer_.append(bytes);
    }
}

std::optional<SwayIpcMessage> SwayIpcDecoder::next() {
    if (corruption_) {
        return std::nullopt;
    }
    // A wrong magic shows as soon as its first bytes are there.
    const std::size_t magicBytes = std::min(buffer_.size(), magic.size());
    if (std::string_view(buffer_).substr(0, magicBytes) != magic.substr(0, magicBytes)) {
        corruption_ = "a message does not start with \"i3-ipc\"";
        buffer_.clear();
        return std::nullopt;
    }
    if (buffer_.size() < headerSize) {
        return std::nullopt;
    }
    const std::uint32_t length = numberAt(buffer_, magic.size());
    // Checked before waiting for the payload, or a garbage length would keep the buffer growing.
    if (length > largestPayload) {
        corruption_ = "a message claims " + std::to_string(length) + " bytes";
        buffer_.clear();
        return std::nullopt;
    }
    // A two-byte payload needs 14 + 2 = 16 bytes; whatever follows stays buffered for the next
    // call.
    if (buffer_.size() < headerSize + length) {
        return std::nullopt;
    }
    SwayIpcMessage message{numberAt(buffer_, magic.size() + 4), buffer_.substr(headerSize, length)};
    buffer_.erase(0, headerSize + length);
    return message;
}

}  // namespace waypointer::linux_platform
