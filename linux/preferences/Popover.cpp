/*
 * Builds a popup frame whose size follows its content and places it beside a control. A subclass
 * fills the column first and presents the popover afterwards, because the position is worked out
 * from the finished size.
 */
#include "preferences/Popover.hpp"

#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace waypointer::linux_platform {

namespace {

constexpr int margin = 15;
// The width of the text, in average characters of the popover's font.
constexpr int textWidth = 40;
constexpr int minimumTextHeight = 30;

}  // namespace

Popover::Popover(QWidget* parent) : QFrame(parent, Qt::Popup), column_(new QVBoxLayout(this)) {
    setFrameShape(QFrame::StyledPanel);
    column_->setContentsMargins(margin, margin, margin, margin);
    column_->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* Popover::addTextLabel() {
    auto* label = new QLabel(this);
    label->setWordWrap(true);
    label->setFixedWidth(textWidth * label->fontMetrics().averageCharWidth());
    label->setMinimumHeight(minimumTextHeight);
    label->setTextFormat(Qt::PlainText);
    // Reachable with the keyboard, so that a screen reader reads it as the popover opens.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
    column_->addWidget(label);
    return label;
}

void Popover::presentBeside(QWidget* anchor) {
    adjustSize();
    // With an anchor 40 wide and 20 high and a popover 100 high, the point is (40, -40) in the
    // anchor's coordinates, which centres the two vertically.
    QPoint at = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height() / 2 - height() / 2));
    if (const QScreen* screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // The outer max makes the left and top edges win when the popover is larger than the
        // screen.
        at.setX(std::max(room.left(), std::min(at.x(), room.right() - width())));
        at.setY(std::max(room.top(), std::min(at.y(), room.bottom() - height())));
    }
    move(at);
    setAccessibleName(anchor->accessibleName());
    show();
    if (QWidget* first = nextInFocusChain(); first && isAncestorOf(first)) {
        first->setFocus(Qt::PopupFocusReason);
    }
}

}  // namespace waypointer::linux_platform
