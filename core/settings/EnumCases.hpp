#pragma once

#include <cstdint>
#include <optional>

namespace waypointer {

// Maps a stored integer to the enumeration case whose raw value it is. Each enumeration kept
// in an IntEnumDefault specialises it; an integer that names no case gives nothing.
template <typename E>
struct EnumCases;

}  // namespace waypointer
