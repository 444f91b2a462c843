/*
 * Keeps a column of panels and separators, each under an id with which the caller changes or
 * removes it. The map leads from id to widget and the layout holds the order on screen; both must
 * change together. Adding a panel or removing a view hands the default button and the focus to the
 * topmost panel again.
 */
#include "files/QtReplaceWindow.hpp"

#include <QFrame>

namespace waypointer::linux_platform {

QtReplaceWindow::QtReplaceWindow() : column_(new QVBoxLayout(this)) {
    setWindowTitle("Waypointer");
    column_->setSizeConstraint(QLayout::SetFixedSize);
}

ReplaceWindow::ViewId QtReplaceWindow::appendPanel(PanelActions actions) {
    const ViewId id = append(new ReplacePanel(std::move(actions)));
    focusTopmostReplace();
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
    // This takes the widget out of the layout at once, so the search for the topmost panel below
    // no longer meets it, though it is deleted later.
    column_->removeWidget(widget);
    widget->hide();
    // A panel is usually removed by its own button's action, which is still running.
    widget->deleteLater();
    focusTopmostReplace();
}

void QtReplaceWindow::setQuestion(ViewId id, const std::string& text) {
    if (ReplacePanel* found = panel(id)) {
        found->setQuestion(text);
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

// Does not pass through reject(), so the caller can close the window even while views remain.
void QtReplaceWindow::close() {
    hide();
}

void QtReplaceWindow::reject() {
    if (views_.empty()) {
        QDialog::reject();
    }
}

ReplaceWindow::ViewId QtReplaceWindow::append(QWidget* view) {
    // Ids count up and are not reused, so a late call with a removed view's id finds nothing
    // instead of another view.
    const ViewId id = nextId_++;
    views_[id] = view;
    column_->addWidget(view);
    return id;
}

// Null for an id that is gone and for a separator's; the setters then do nothing and isApplyAllOn
// answers false.
ReplacePanel* QtReplaceWindow::panel(ViewId id) const {
    const auto found = views_.find(id);
    return found == views_.end() ? nullptr : dynamic_cast<ReplacePanel*>(found->second);
}

// Goes by the layout's order, past separators: with panel 1, separator 2 and panel 3, removing 1
// leaves the separator on top, and panel 3 gets the default.
void QtReplaceWindow::focusTopmostReplace() {
    for (int index = 0; index < column_->count(); ++index) {
        if (auto* topmost = dynamic_cast<ReplacePanel*>(column_->itemAt(index)->widget())) {
            // The dialog takes the default from every other button. The focus starts there
            // too, so Return replaces until the user moves the focus to another button.
            topmost->replaceButton()->setDefault(true);
            topmost->replaceButton()->setFocus();
            return;
        }
    }
}

}  // namespace waypointer::linux_platform
