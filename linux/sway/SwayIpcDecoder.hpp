#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sway/SwayIpcMessage.hpp"

namespace waypointer::linux_platform {

// Cuts the bytes read from sway's IPC socket into messages. Bytes arrive in any pieces; a
// message is handed out once it is whole. A stream that stops following the framing (a wrong
// magic, a length no message of sway's comes near) is corrupt for good: nothing after that
// point can be trusted to start a message, so the connection must be dropped.
class SwayIpcDecoder {
public:
    static constexpr std::string_view magic = "i3-ipc";
    static constexpr std::size_t headerSize = magic.size() + 8;
    // Far above the largest reply we ask for (a layout tree); a length beyond it is garbage.
    static constexpr std::size_t largestPayload = 64 * 1024 * 1024;

    void append(std::string_view bytes);
    // The next whole message, or none while one is incomplete or the stream is corrupt.
    std::optional<SwayIpcMessage> next();
    // Why the stream is corrupt; none while it follows the framing.
    const std::optional<std::string>& corruption() const { return corruption_; }
    // Bytes of a message not yet whole.
    std::size_t pending() const { return buffer_.size(); }

private:
    std::string buffer_;
    std::optional<std::string> corruption_;
};

}  // namespace waypointer::linux_platform
