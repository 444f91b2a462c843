#pragma once

#include <Qt>

#include "platform/ReticleView.hpp"

class QMimeData;

namespace waypointer::linux_platform {

// What a drag carries, as the reticle's cells see it: every URL is an item; file URLs become
// paths, other URLs stay URLs. Anything that is not a URL is no item.
DragPasteboard dragPasteboardOf(const QMimeData& mimeData);

// The drop action that stands for an operation; generic leaves the choice to the drag source.
Qt::DropAction dropActionFor(DragOperation operation, Qt::DropAction proposed);

}  // namespace waypointer::linux_platform
