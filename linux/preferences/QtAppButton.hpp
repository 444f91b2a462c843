#pragma once

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>
#include <optional>

#include "platform/AppButtonView.hpp"

namespace waypointer::linux_platform {

// A position button of the preferences window: a push button showing the position's picture,
// with its menu popping up at its right edge. Application files dragged from the app list or a
// file manager can be dropped on it. Its accessible name says which position it stands for;
// its description and tooltip say what the position holds.
class QtAppButton : public QAbstractButton, public AppButtonView {
public:
    QtAppButton(const QString& accessibleName, QWidget* parent = nullptr);
    ~QtAppButton() override;

    void setDelegate(AppButtonViewDelegate* delegate) override { delegate_ = delegate; }
    void setImage(const std::optional<Image>& image) override;
    void setDescription(const std::string& description) override;
    void setReceivingDrag(bool receiving) override;
    bool isDarkAppearance() const override;
    void popUpMenu(const std::vector<PositionMenuItem>& items, MenuChoice chosen) override;
    void chooseFile(FileChoice chosen) override;

    QSize sizeHint() const override;
    // The menu popped up last, while it is open.
    QMenu* openMenu() const { return menu_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    AppButtonViewDelegate* delegate_ = nullptr;
    std::optional<Image> image_;
    bool receivingDrag_ = false;
    QPointer<QMenu> menu_;
};

}  // namespace waypointer::linux_platform
