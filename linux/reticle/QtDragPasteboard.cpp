#include "reticle/QtDragPasteboard.hpp"

#include <QDragMoveEvent>
#include <QMimeData>
#include <QSysInfo>
#include <initializer_list>

#include "reticle/UriList.hpp"

namespace waypointer::linux_platform {

namespace {

// The first of the actions the source offers, or IgnoreAction.
Qt::DropAction firstOffered(std::initializer_list<Qt::DropAction> answers,
                            Qt::DropActions offered) {
    for (const Qt::DropAction answer : answers) {
        if (offered.testFlag(answer)) {
            return answer;
        }
    }
    return Qt::IgnoreAction;
}

}  // namespace

// Read from the list's bytes rather than from Qt's URLs, so that the names of the items stay
// the bytes the file system knows.
DragPasteboard dragPasteboardOf(const QMimeData& mimeData) {
    const QByteArray uriList = mimeData.data(QStringLiteral("text/uri-list"));
    return dragPasteboardOfUriList(std::string_view(uriList.constData(), uriList.size()));
}

DragPasteboard dragPasteboardOfUriList(std::string_view uriList) {
    const QByteArray hostName = QSysInfo::machineHostName().toUtf8();
    return dragPasteboardFromUriList(uriList,
                                     std::string_view(hostName.constData(), hostName.size()));
}

// Most sources act on the last answer they had before the drop, and nothing is moved yet
// then: a cell that will move the items answers copy, so that no source removes what may
// stay where it is.
Qt::DropAction dragAnswer(DragOperation operation, Qt::DropAction proposed,
                          Qt::DropActions offered) {
    switch (operation) {
        case DragOperation::generic:
            if (proposed != Qt::MoveAction && offered.testFlag(proposed)) {
                return proposed;
            }
            return firstOffered({Qt::CopyAction, Qt::LinkAction}, offered);
        case DragOperation::copy:
        case DragOperation::move:
            return firstOffered({Qt::CopyAction, Qt::LinkAction}, offered);
        case DragOperation::link:
            return firstOffered({Qt::LinkAction, Qt::CopyAction}, offered);
        case DragOperation::none:
            break;
    }
    return Qt::IgnoreAction;
}

// After a move a source that cannot hear "move" hears "copy"; what did not move everything
// is never told "move".
void answerDrag(QDragMoveEvent& event, DragOperation operation) {
    const Qt::DropAction answer =
        dragAnswer(operation, event.proposedAction(), event.possibleActions());
    if (answer == Qt::IgnoreAction) {
        event.ignore();
        return;
    }
    event.setDropAction(answer);
    event.accept();
}

Qt::DropAction finishedDropAction(DragOperation done, Qt::DropActions offered) {
    switch (done) {
        case DragOperation::move:
            return firstOffered({Qt::MoveAction, Qt::CopyAction, Qt::LinkAction}, offered);
        case DragOperation::copy:
            return firstOffered({Qt::CopyAction, Qt::LinkAction}, offered);
        case DragOperation::link:
            return firstOffered({Qt::LinkAction, Qt::CopyAction}, offered);
        case DragOperation::generic:
        case DragOperation::none:
            break;
    }
    return Qt::IgnoreAction;
}

}  // namespace waypointer::linux_platform
