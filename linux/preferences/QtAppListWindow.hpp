#pragma once

#include "platform/AppListView.hpp"
#include "platform/AppListWindow.hpp"
#include "shell/QtShellWindow.hpp"

class QLineEdit;
class QListView;

namespace waypointer::linux_platform {

class AppListModel;

// The app list window: a search field over the installed applications, each row with its icon
// and name. Rows are dragged onto position buttons, or opened with a double-click or Return.
class QtAppListWindow : public QtShellWindow<AppListWindow>, public AppListView {
public:
    QtAppListWindow();
    ~QtAppListWindow() override;

    AppListView& view() override { return *this; }
    // Shows the window in front, with the keyboard focus in the search field.
    void showWindow() override;

    using QtShellWindow<AppListWindow>::setDelegate;
    void setDelegate(AppListViewDelegate* delegate) override;
    void reloadData() override;
    std::optional<std::size_t> selectedRow() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppListViewDelegate* delegate_ = nullptr;
    AppListModel* model_;
    QLineEdit* search_;
    QListView* list_;
};

}  // namespace waypointer::linux_platform
