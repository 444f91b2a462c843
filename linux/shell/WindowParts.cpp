/*
 * Supplies the building blocks of small message windows. The label functions return widgets
 * without a parent, which belong to the caller until a layout adopts them; layOutBesideProgramIcon
 * does the adopting and gives the window its final shape.
 */
#include "shell/WindowParts.hpp"

#include <QHBoxLayout>

namespace waypointer::linux_platform {

QIcon programIcon() {
    return QIcon::fromTheme(QStringLiteral("waypointer"),
                            QIcon(QStringLiteral(":/images/waypointer.svg")));
}

QLabel* programIconLabel(int size) {
    auto* label = new QLabel;
    label->setPixmap(programIcon().pixmap(size, size));
    label->setAccessibleName(QStringLiteral("Waypointer icon"));
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    return label;
}

QLabel* headlineLabel(const QString& text) {
    auto* label = new QLabel(text);
    // Keeps Qt from reading markup in the text, so tags would show as typed.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    // Relative to the label's own font: 10 points become 13.5.
    font.setPointSizeF(font.pointSizeF() * 1.35);
    label->setFont(font);
    return label;
}

QLabel* paragraphLabel(const QString& text, int characters) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Measured with the label's current font, so a font set later would not change the width.
    label->setFixedWidth(characters * label->fontMetrics().averageCharWidth());
    return label;
}

void layOutBesideProgramIcon(QWidget& window, QVBoxLayout* text, const QList<QWidget*>& buttons) {
    auto* buttonRow = new QHBoxLayout;
    // The stretch takes up the spare width and pushes the buttons to the right.
    buttonRow->addStretch();
    for (QWidget* button : buttons) {
        buttonRow->addWidget(button);
    }
    text->addSpacing(6);
    text->addLayout(buttonRow);
    // Constructing the layout with the window installs it there, so the window must not have a
    // layout yet. The window becomes the parent of the widgets, and the row takes over `text`.
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(20);
    row->addWidget(programIconLabel(64), 0, Qt::AlignTop);
    row->addLayout(text);
    row->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace waypointer::linux_platform
