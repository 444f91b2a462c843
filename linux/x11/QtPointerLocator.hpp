#pragma once

#include "platform/PointerLocator.hpp"

namespace waypointer::linux_platform {

// The pointer as Qt sees it, converted to bottom-left global coordinates.
class QtPointerLocator : public PointerLocator {
public:
    Point mouseLocation() const override;
};

}  // namespace waypointer::linux_platform
