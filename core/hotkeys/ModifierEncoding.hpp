#pragma once

#include <cstdint>

namespace waypointer {

// The Carbon modifier mask bits that hot-key registration takes.
namespace CarbonModifier {
constexpr std::int64_t cmdKey = 0x100;
constexpr std::int64_t shiftKey = 0x200;
constexpr std::int64_t optionKey = 0x800;
constexpr std::int64_t controlKey = 0x1000;
}  // namespace CarbonModifier

// Event modifier flags to the Carbon mask and back. Only control, option, shift and command
// exist in both encodings; every other bit is dropped in either direction.
std::int64_t carbonModifiers(std::uint64_t eventFlags);
std::uint64_t eventModifierFlags(std::int64_t carbonMask);
// The bits of a Carbon mask no event flag stands for: the right-hand keys, caps lock and
// anything unknown. A platform that drops them would take a wider combination, down to the
// bare key.
std::int64_t carbonBitsWithoutEventFlag(std::int64_t carbonMask);

}  // namespace waypointer
