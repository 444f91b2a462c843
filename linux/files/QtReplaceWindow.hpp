#pragma once

#include <QDialog>
#include <QVBoxLayout>
#include <map>

#include "files/ReplacePanel.hpp"
#include "platform/ReplaceWindow.hpp"

namespace waypointer::linux_platform {

// The replace window: an ordinary dialog window that takes the focus when presented, with a
// column of panels and separators that it resizes to fit. The topmost panel's default answer
// has the focus and the default (Return) whenever its question changes; it never replaces.
// The title bar's close button and Escape answer Stop for every panel, which leaves the
// remaining items where they are.
class QtReplaceWindow : public QDialog, public ReplaceWindow {
public:
    QtReplaceWindow();

    ViewId appendPanel(PanelActions actions) override;
    ViewId appendSeparator() override;
    void removeView(ViewId view) override;

    void setQuestion(ViewId panel, const Question& question) override;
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
    ReplacePanel* topmostPanel() const;
    void focusTopmostDefault();

    QVBoxLayout* column_;
    std::map<ViewId, QWidget*> views_;
    ViewId nextId_ = 1;
};

}  // namespace waypointer::linux_platform
