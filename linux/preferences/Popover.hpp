#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

namespace waypointer::linux_platform {

// A transient popover beside the control that asked for it: a click anywhere else, or Escape,
// closes it. Its content is a column with a margin all round. It takes the keyboard focus as
// it opens and bears the name of the control that asked, for screen readers.
class Popover : public QFrame {
public:
    explicit Popover(QWidget* parent);

protected:
    QVBoxLayout* column() const { return column_; }
    // A label for an explanatory text, wrapped by words at a width that follows the font.
    QLabel* addTextLabel();
    // Lays the popover out for what it now holds and shows it at the anchor's right-hand edge,
    // half-way up, kept on the anchor's screen.
    void presentBeside(QWidget* anchor);

private:
    QVBoxLayout* column_;
};

}  // namespace waypointer::linux_platform
