#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <optional>

#include "platform/AppButtonView.hpp"
#include "preferences/PositionChooser.hpp"

namespace waypointer::linux_platform {

// A position button of the preferences window: a push button showing the position's picture;
// a click, Space or Return pops its chooser up at its right edge. Application files dragged from
// the app list or a file manager can be dropped on it. Its accessible name says which position it
// stands for; its description and tooltip say what the position holds.
class QtAppButton : public QAbstractButton, public AppButtonView {
public:
    QtAppButton(const QString& accessibleName, QWidget* parent = nullptr);
    ~QtAppButton() override;

    void setDelegate(AppButtonViewDelegate* delegate) override { delegate_ = delegate; }
    void setImage(const std::optional<Image>& image) override;
    void setDescription(const std::string& description) override;
    void setReceivingDrag(bool receiving) override;
    void popUpMenu(const std::vector<PositionMenuItem>& items, MenuChoice chosen) override;
    void chooseFile(FileDialogMode mode, FileChoice chosen) override;

    QSize sizeHint() const override;
    // The chooser popped up last, while it is open.
    PositionChooser* openChooser() const { return chooser_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    AppButtonViewDelegate* delegate_ = nullptr;
    std::optional<Image> image_;
    bool receivingDrag_ = false;
    QPointer<PositionChooser> chooser_;
};

}  // namespace waypointer::linux_platform
