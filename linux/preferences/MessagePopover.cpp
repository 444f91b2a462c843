/*
 * Sets the text before presentBeside, which measures the popover by its content and then places
 * it.
 */
#include "preferences/MessagePopover.hpp"

#include <QLabel>

namespace waypointer::linux_platform {

MessagePopover::MessagePopover(QWidget* parent) : Popover(parent), text_(addTextLabel()) {}

void MessagePopover::showMessage(const QString& text, QWidget* anchor) {
    text_->setText(text);
    presentBeside(anchor);
}

}  // namespace waypointer::linux_platform
