#include "reticle/QtDragPasteboard.hpp"

#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

#include <optional>
#include <vector>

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

Qt::DropAction dropActionFor(DragOperation operation, Qt::DropAction proposed) {
    switch (operation) {
        case DragOperation::copy:
            return Qt::CopyAction;
        case DragOperation::link:
            return Qt::LinkAction;
        case DragOperation::move:
            return Qt::MoveAction;
        case DragOperation::generic:
            return proposed;
        case DragOperation::none:
            break;
    }
    return Qt::IgnoreAction;
}

// Of the answers the source offers, the one nearest to what was done that makes it remove
// nothing the drop did not move: after a move a source that cannot hear "move" hears "copy".
Qt::DropAction finishedDropAction(DragOperation done, Qt::DropActions possible) {
    std::vector<Qt::DropAction> answers;
    switch (done) {
        case DragOperation::move:
            answers = {Qt::MoveAction, Qt::CopyAction, Qt::LinkAction};
            break;
        case DragOperation::copy:
            answers = {Qt::CopyAction, Qt::LinkAction};
            break;
        case DragOperation::link:
            answers = {Qt::LinkAction, Qt::CopyAction};
            break;
        case DragOperation::generic:
        case DragOperation::none:
            return Qt::IgnoreAction;
    }
    for (const Qt::DropAction answer : answers) {
        if (possible.testFlag(answer)) {
            return answer;
        }
    }
    return Qt::IgnoreAction;
}

}  // namespace waypointer::linux_platform
