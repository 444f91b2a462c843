#pragma once

#include <Qt>
#include <string_view>

#include "platform/ReticleView.hpp"

class QDragMoveEvent;
class QMimeData;

namespace waypointer::linux_platform {

// What a drag carries, as the reticle's cells see it: its text/uri-list read as
// dragPasteboardFromUriList reads it, file URLs of this machine as paths.
DragPasteboard dragPasteboardOf(const QMimeData& mimeData);
// The same from the bytes of a text/uri-list.
DragPasteboard dragPasteboardOfUriList(std::string_view uriList);

// The answer to the drag source while the drag is over a cell, one of the actions it offers.
// The source shows it as the pointer's badge and, like most sources, acts on it when the
// button is let go: it is never "move", since nothing is moved before the drop. Generic
// leaves the choice to the source, short of a move. IgnoreAction refuses the drag.
Qt::DropAction dragAnswer(DragOperation operation, Qt::DropAction proposed,
                          Qt::DropActions offered);

// Answers the drag event with `dragAnswer` for the operation: accepts it with that action, or
// ignores it when the answer is IgnoreAction.
void answerDrag(QDragMoveEvent& event, DragOperation operation);

// The answer once the drop is done, for sources that read it: "move" only when the drop
// moved every item, and always one of the actions the source offers; IgnoreAction when
// nothing was done.
Qt::DropAction finishedDropAction(DragOperation done, Qt::DropActions offered);

}  // namespace waypointer::linux_platform
