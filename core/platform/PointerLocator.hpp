#pragma once

#include "geometry/Geometry.hpp"

namespace waypointer {

// The pointer's current location in global coordinates (origin at the bottom left).
class PointerLocator {
public:
    virtual ~PointerLocator() = default;
    virtual Point mouseLocation() const = 0;
};

}  // namespace waypointer
