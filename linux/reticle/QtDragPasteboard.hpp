#pragma once

#include <Qt>

#include "platform/ReticleView.hpp"

class QMimeData;

namespace waypointer::linux_platform {

// What a drag carries, as the reticle's cells see it: every URL is an item; file URLs of this
// machine become paths (the bytes of the names, whatever their encoding), other URLs stay
// URLs. Anything that is not a URL is no item.
DragPasteboard dragPasteboardOf(const QMimeData& mimeData);

// The drop action that stands for an operation while the drag is over a cell; generic leaves
// the choice to the drag source.
Qt::DropAction dropActionFor(DragOperation operation, Qt::DropAction proposed);

// The answer the drag source gets once the drop is done: one of the actions it offers, never
// one that makes it remove more than the drop moved; IgnoreAction when nothing was done.
Qt::DropAction finishedDropAction(DragOperation done, Qt::DropActions possible);

}  // namespace waypointer::linux_platform
