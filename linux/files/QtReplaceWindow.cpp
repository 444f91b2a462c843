/*
 * Keeps question panels and separators in one dialog column and hands out an id for each view.
 * `views_` leads from the id to the widget, while the order in the layout decides which panel is
 * topmost. Adding a panel, removing a view or changing the topmost question moves the default and
 * the focus to the topmost panel's default answer.
 */
#include "files/QtReplaceWindow.hpp"

#include <QFrame>
#include <QPointer>
#include <vector>

namespace waypointer::linux_platform {

QtReplaceWindow::QtReplaceWindow() : column_(new QVBoxLayout(this)) {
    setWindowTitle("Name Already in Use");
    setAccessibleName(windowTitle());
    column_->setSizeConstraint(QLayout::SetFixedSize);
}

ReplaceWindow::ViewId QtReplaceWindow::appendPanel(PanelActions actions) {
    const ViewId id = append(new ReplacePanel(std::move(actions)));
    focusTopmostDefault();
    return id;
}

ReplaceWindow::ViewId QtReplaceWindow::appendSeparator() {
    auto* separator = new QFrame;
    separator->setObjectName("separator");
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    return append(separator);
}

void QtReplaceWindow::removeView(ViewId view) {
    const auto found = views_.find(view);
    if (found == views_.end()) {
        return;
    }
    QWidget* widget = found->second;
    views_.erase(found);
    // The view leaves the layout before the focus is set again; otherwise `topmostPanel` could
    // still find the panel that is going, since its deletion comes later.
    column_->removeWidget(widget);
    widget->hide();
    // A panel is usually removed by its own button's action, which is still running.
    widget->deleteLater();
    focusTopmostDefault();
}

void QtReplaceWindow::setQuestion(ViewId id, const Question& question) {
    if (ReplacePanel* found = panel(id)) {
        found->setQuestion(question);
        // A question that changes further down must not pull the focus out of the topmost panel.
        if (found == topmostPanel()) {
            focusTopmostDefault();
        }
    }
}

void QtReplaceWindow::setApplyAllHidden(ViewId id, bool hidden) {
    if (ReplacePanel* found = panel(id)) {
        found->setApplyAllHidden(hidden);
    }
}

bool QtReplaceWindow::isApplyAllOn(ViewId id) const {
    const ReplacePanel* found = panel(id);
    return found && found->isApplyAllOn();
}

void QtReplaceWindow::present() {
    show();
    raise();
    activateWindow();
}

void QtReplaceWindow::close() {
    // QWidget::close would send a close event, which QDialog turns into `reject()` and so into a
    // Stop for the panels; hiding only takes the window off the screen.
    hide();
}

void QtReplaceWindow::reject() {
    // A Stop action may remove views and so change `views_` during the loop, hence the separate
    // list; its pointers turn null if a panel is deleted before its turn.
    std::vector<QPointer<ReplacePanel>> panels;
    for (const auto& [id, view] : views_) {
        if (auto* found = dynamic_cast<ReplacePanel*>(view)) {
            panels.emplace_back(found);
        }
    }
    // Each Stop removes its panel, and the last one closes the window.
    for (const QPointer<ReplacePanel>& found : panels) {
        if (found) {
            found->stop();
        }
    }
    if (isVisible()) {
        QDialog::reject();
    }
}

ReplaceWindow::ViewId QtReplaceWindow::append(QWidget* view) {
    const ViewId id = nextId_++;
    views_[id] = view;
    column_->addWidget(view);
    return id;
}

// Null for a separator's id as well as for an unknown one, so the calls that take a panel ignore
// both.
ReplacePanel* QtReplaceWindow::panel(ViewId id) const {
    const auto found = views_.find(id);
    return found == views_.end() ? nullptr : dynamic_cast<ReplacePanel*>(found->second);
}

ReplacePanel* QtReplaceWindow::topmostPanel() const {
    for (int index = 0; index < column_->count(); ++index) {
        if (auto* topmost = dynamic_cast<ReplacePanel*>(column_->itemAt(index)->widget())) {
            return topmost;
        }
    }
    return nullptr;
}

void QtReplaceWindow::focusTopmostDefault() {
    if (ReplacePanel* topmost = topmostPanel()) {
        // The dialog takes the default from every other button. The focus starts there too;
        // a button the user moves the focus to becomes the default instead.
        topmost->defaultButton()->setDefault(true);
        topmost->defaultButton()->setFocus();
    }
}

}  // namespace waypointer::linux_platform
