#include "reticle/QtDragPasteboard.hpp"

#include <QMimeData>
#include <QUrl>

namespace waypointer::linux_platform {

DragPasteboard dragPasteboardOf(const QMimeData& mimeData) {
    DragPasteboard pasteboard;
    const QList<QUrl> urls = mimeData.urls();
    pasteboard.itemCount = static_cast<std::size_t>(urls.size());
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            const QString path = url.toLocalFile();
            if (!path.isEmpty()) {
                pasteboard.files.push_back(path.toStdString());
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

}  // namespace waypointer::linux_platform
