/*
 * Builds a popover from a text and a checkbox, then refills and presents the same widgets on each
 * `showCheckboxMessage`, while the checkbox's `toggled` signal goes to the callback stored last.
 */
#include "preferences/MessageCheckboxPopover.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace waypointer::linux_platform {

namespace {

constexpr int checkboxHeight = 30;

}  // namespace

MessageCheckboxPopover::MessageCheckboxPopover(QWidget* parent)
    : Popover(parent), text_(addTextLabel()), checkbox_(new QCheckBox(this)) {
    // Higher when a large font needs it.
    checkbox_->setMinimumHeight(checkboxHeight);
    column()->addWidget(checkbox_, 0, Qt::AlignHCenter);
    connect(checkbox_, &QCheckBox::toggled, this, [this](bool checked) {
        if (callback_) {
            callback_(checked);
        }
    });
}

void MessageCheckboxPopover::showCheckboxMessage(const QString& text, const QString& checkboxTitle,
                                                 QWidget* anchor, bool checked, Callback callback) {
    text_->setText(text);
    checkbox_->setText(checkboxTitle);
    // Without the blocker, `setChecked` would report a state the user never chose, and to the
    // earlier callback, as the new one is stored only afterwards.
    const QSignalBlocker quiet(checkbox_);
    checkbox_->setChecked(checked);
    if (callback) {
        callback_ = std::move(callback);
    }
    presentBeside(anchor);
}

}  // namespace waypointer::linux_platform
