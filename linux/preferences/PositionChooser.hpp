#pragma once

#include <QFrame>
#include <vector>

#include "platform/AppButtonView.hpp"

class QLineEdit;
class QListView;

namespace waypointer::linux_platform {

class PositionChoiceModel;

// What a position button pops up: its few fixed choices (empty, a file, a folder, the last
// application) on top, then a search field over the installed applications, as many as there
// are, in a list that scrolls. It fits on the screen whatever the number of applications and
// the scale. Typing narrows the list; the arrow keys move through it; Return, or a click,
// chooses; Escape closes it choosing nothing.
class PositionChooser : public QFrame {
public:
    // The menu's items up to its separator become the fixed choices, those after it the list.
    PositionChooser(const std::vector<PositionMenuItem>& items, AppButtonView::MenuChoice chosen,
                    QWidget* parent);

    // Shows it with its top left corner at the point, moved as far as needed to lie wholly on
    // that point's screen.
    void popUpAt(const QPoint& globalPoint);

    QLineEdit* searchField() const { return search_; }
    QListView* fixedChoices() const { return fixed_; }
    QListView* appList() const { return apps_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int rowHeight() const;
    void filter(const QString& text);
    void choose(QListView* list, const QModelIndex& index);
    // The row Return takes in a list: the selected one, the current one, else the first shown.
    QModelIndex rowToChoose(QListView* list) const;

    AppButtonView::MenuChoice chosen_;
    QListView* fixed_;
    QLineEdit* search_;
    QListView* apps_;
    PositionChoiceModel* fixedModel_;
    PositionChoiceModel* appModel_;
    std::vector<std::string> searchNames_;
};

}  // namespace waypointer::linux_platform
