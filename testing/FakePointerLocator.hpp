#pragma once

#include "platform/PointerLocator.hpp"

namespace waypointer::testing {

class FakePointerLocator : public PointerLocator {
public:
    Point mouseLocation() const override { return location; }
    Point location{500, 500};
};

}  // namespace waypointer::testing
