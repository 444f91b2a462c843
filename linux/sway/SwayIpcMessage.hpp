#pragma once

#include <cstdint>
#include <string>

namespace waypointer::linux_platform {

// One message of sway's IPC protocol (the i3 framing): the magic "i3-ipc", the payload's
// length and the message type as 32-bit numbers in the host's byte order, then the payload
// (JSON). Replies carry their request's type; events have the top bit of the type set.
struct SwayIpcMessage {
    static constexpr std::uint32_t runCommand = 0;
    static constexpr std::uint32_t subscribe = 2;
    static constexpr std::uint32_t getBindingState = 12;
    static constexpr std::uint32_t bindingEvent = 0x80000005;

    std::uint32_t type = 0;
    std::string payload;

    std::string encoded() const;
    bool operator==(const SwayIpcMessage&) const = default;
};

}  // namespace waypointer::linux_platform
