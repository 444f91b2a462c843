#pragma once

#include <QDialog>
#include <QVBoxLayout>
#include <map>

#include "files/ReplacePanel.hpp"
#include "platform/ReplaceWindow.hpp"

namespace waypointer::linux_platform {

// The replace window: an ordinary dialog window that takes the focus when presented, with a
// column of panels and separators that it resizes to fit. The Replace button of the topmost
// panel is the default button (Return). While questions remain, neither the title bar's
// close button nor Escape closes it: the dropped files wait on the answers.
class QtReplaceWindow : public QDialog, public ReplaceWindow {
public:
    QtReplaceWindow();

    ViewId appendPanel(PanelActions actions) override;
    ViewId appendSeparator() override;
    void removeView(ViewId view) override;

    void setQuestion(ViewId panel, const std::string& text) override;
    void setApplyAllHidden(ViewId panel, bool hidden) override;
    bool isApplyAllOn(ViewId panel) const override;

    void present() override;
    // Hides QWidget::close, which means the same here.
    void close() override;

    // Escape and the title bar's close button end here.
    void reject() override;

private:
    ViewId append(QWidget* view);
    ReplacePanel* panel(ViewId id) const;
    void focusTopmostReplace();

    QVBoxLayout* column_;
    std::map<ViewId, QWidget*> views_;
    ViewId nextId_ = 1;
};

}  // namespace waypointer::linux_platform
