#pragma once

#include <QAbstractListModel>

#include "platform/AppListView.hpp"

namespace waypointer::linux_platform {

// The app list's rows as Qt's list view reads them: each application's name and icon, and, for
// a drag, its application file as a file URL.
class AppListModel : public QAbstractListModel {
public:
    static constexpr int iconSide = 25;
    static constexpr int rowHeight = 30;

    void setDelegate(AppListViewDelegate* delegate) { delegate_ = delegate; }
    // The rows changed as a whole.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    AppListViewDelegate* delegate_ = nullptr;
};

}  // namespace waypointer::linux_platform
