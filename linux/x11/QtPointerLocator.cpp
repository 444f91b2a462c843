#include "x11/QtPointerLocator.hpp"

#include <QCursor>

#include "foundation/ScreenCoordinates.hpp"

namespace waypointer::linux_platform {

Point QtPointerLocator::mouseLocation() const {
    return fromQtGlobal(QCursor::pos());
}

}  // namespace waypointer::linux_platform
