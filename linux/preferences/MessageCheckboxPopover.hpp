#pragma once

#include <functional>

#include "preferences/Popover.hpp"

class QCheckBox;

namespace waypointer::linux_platform {

// A popover with a text and one checkbox below it, which reports each new state to the last
// callback it was given.
class MessageCheckboxPopover : public Popover {
public:
    using Callback = std::function<void(bool checked)>;

    explicit MessageCheckboxPopover(QWidget* parent);

    // The state is applied on every showing, so a setting changed elsewhere shows as it is.
    // An empty callback keeps the one given before.
    void showCheckboxMessage(const QString& text, const QString& checkboxTitle, QWidget* anchor,
                             bool checked, Callback callback);

private:
    QLabel* text_;
    QCheckBox* checkbox_;
    Callback callback_;
};

}  // namespace waypointer::linux_platform
