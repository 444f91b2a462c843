/*
 * Serves the rows of one chooser list to a Qt view, role by role. The rows are fixed at
 * construction, so no change signals are sent; the icon cache is the only state that changes
 * afterwards.
 */
#include "preferences/PositionChoiceModel.hpp"

#include <QFont>

#include "preferences/ImagePixmap.hpp"

namespace waypointer::linux_platform {

// The icon cache takes its length from rows_, which is declared, and so initialised, before
// icons_.
PositionChoiceModel::PositionChoiceModel(std::vector<Row> rows, int rowHeight, QObject* parent)
    : QAbstractListModel(parent),
      rows_(std::move(rows)),
      rowHeight_(rowHeight),
      icons_(rows_.size()) {}

int PositionChoiceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant PositionChoiceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    const PositionMenuItem& item = rows_[row].item;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return QString::fromStdString(item.title);
        case Qt::DecorationRole:
            if (!item.image) {
                return {};
            }
            // Filled on the first request for this row and kept, so repainting does not convert
            // the picture again; this is why icons_ is mutable.
            if (!icons_[row]) {
                icons_[row] = iconOf(*item.image);
            }
            return *icons_[row];
        case Qt::FontRole:
            if (item.checked) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::SizeHintRole:
            return QSize(0, rowHeight_);
        case Qt::AccessibleDescriptionRole:
            return item.checked ? tr("Current choice") : QVariant();
        default:
            return {};
    }
}

}  // namespace waypointer::linux_platform
