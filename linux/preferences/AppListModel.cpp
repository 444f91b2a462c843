/*
 * Serves the app list to Qt's view straight from the delegate, keeping no copy of the rows. The
 * row count guards the other reads: without a delegate it is 0, so data and mimeData turn every
 * index away before they touch the pointer.
 */
#include "preferences/AppListModel.hpp"

#include <QFile>
#include <QMimeData>
#include <QSize>
#include <QUrl>

#include "preferences/ImagePixmap.hpp"

namespace waypointer::linux_platform {

// Nothing happens between the two calls because the rows live with the delegate; the pair makes
// attached views discard what they knew and read again.
void AppListModel::reload() {
    beginResetModel();
    endResetModel();
}

int AppListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent asks for the children of a row, and a flat list has none.
    if (parent.isValid() || !delegate_) {
        return 0;
    }
    return static_cast<int>(delegate_->numberOfRows());
}

QVariant AppListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(delegate_->app(row).name);
        case Qt::DecorationRole:
            return iconOf(delegate_->icon(row));
        case Qt::SizeHintRole:
            return QSize(0, rowHeight);
        default:
            return {};
    }
}

Qt::ItemFlags AppListModel::flags(const QModelIndex& index) const {
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

QStringList AppListModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list")};
}

// The application file of each row, as a file URL of its path's bytes.
QMimeData* AppListModel::mimeData(const QModelIndexList& indexes) const {
    QList<QUrl> urls;
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && index.row() < rowCount()) {
            const std::string& path = delegate_->app(static_cast<std::size_t>(index.row())).path;
            urls.push_back(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
        }
    }
    // Handed over without a parent: the caller owns it.
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

Qt::DropActions AppListModel::supportedDragActions() const {
    // Move is left out, so a drop target is not offered to take the application file away from its
    // place.
    return Qt::CopyAction | Qt::LinkAction;
}

}  // namespace waypointer::linux_platform
