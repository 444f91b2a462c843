/*
 * Lays a message out as bytes for the socket, in the layout SwayIpcDecoder::next reads back: a
 * two-byte payload gives 16 bytes, 14 of them header.
 */
#include "sway/SwayIpcMessage.hpp"

#include "sway/SwayIpcDecoder.hpp"

namespace waypointer::linux_platform {

std::string SwayIpcMessage::encoded() const {
    const auto length = static_cast<std::uint32_t>(payload.size());
    std::string bytes(SwayIpcDecoder::magic);
    bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
    bytes.append(reinterpret_cast<const char*>(&type), sizeof type);
    bytes += payload;
    return bytes;
}

}  // namespace waypointer::linux_platform
