#include "reticle/QtDragPasteboard.hpp"

#include <QDragMoveEvent>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

#include <initializer_list>
#include <optional>

namespace waypointer::linux_platform {

namespace {

// The path of a file URL of this machine, as the bytes the file system knows: decoded from
// the URL's percent-escapes directly, so that a name that is not UTF-8 stays the name it is.
// None for a file URL of another machine, whose path means nothing here.
std::optional<std::string> localPathOf(const QUrl& url) {
    const QString host = url.host();
    if (!url.isLocalFile() ||
        (!host.isEmpty() && host != QStringLiteral("localhost") &&
         host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) != 0)) {
        return std::nullopt;
    }
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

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

DragPasteboard dragPasteboardOf(const QMimeData& mimeData) {
    DragPasteboard pasteboard;
    const QList<QUrl> urls = mimeData.urls();
    pasteboard.itemCount = static_cast<std::size_t>(urls.size());
    for (const QUrl& url : urls) {
        if (const auto path = localPathOf(url)) {
            if (!path->empty()) {
                pasteboard.files.push_back(*path);
            }
        } else if (url.isValid() && !url.isRelative()) {
            pasteboard.urls.push_back(url.toString(QUrl::FullyEncoded).toStdString());
        }
    }
    return pasteboard;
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
