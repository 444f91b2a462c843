#pragma once

#include "preferences/Popover.hpp"

namespace waypointer::linux_platform {

// A popover with one explanatory text. Each showing replaces the text and moves it beside the
// control that asked.
class MessagePopover : public Popover {
public:
    explicit MessagePopover(QWidget* parent);

    void showMessage(const QString& text, QWidget* anchor);

private:
    QLabel* text_;
};

}  // namespace waypointer::linux_platform
