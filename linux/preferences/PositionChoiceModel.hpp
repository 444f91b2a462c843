#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <optional>
#include <vector>

#include "platform/AppButtonView.hpp"

namespace waypointer::linux_platform {

// Rows of a position button's chooser, each standing for one item of the button's menu: its
// title (shown as written, never as a mnemonic, and as the tooltip, since a long one is
// elided), its picture, drawn once a row shows, and, for the current choice, a bold face.
class PositionChoiceModel : public QAbstractListModel {
public:
    struct Row {
        std::size_t index;  // the item's place in the menu
        PositionMenuItem item;
    };

    // Every row is as high as given; its width is the list's, so a long title is elided.
    PositionChoiceModel(std::vector<Row> rows, int rowHeight, QObject* parent = nullptr);

    std::size_t menuIndex(int row) const { return rows_[static_cast<std::size_t>(row)].index; }
    const PositionMenuItem& item(int row) const {
        return rows_[static_cast<std::size_t>(row)].item;
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<Row> rows_;
    int rowHeight_;
    mutable std::vector<std::optional<QIcon>> icons_;
};

}  // namespace waypointer::linux_platform
