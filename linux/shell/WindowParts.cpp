#include "shell/WindowParts.hpp"

#include <QIcon>

namespace waypointer::linux_platform {

QLabel* programIconLabel(int size) {
    auto* label = new QLabel;
    label->setPixmap(QIcon(QStringLiteral(":/images/waypointer.svg")).pixmap(size, size));
    label->setAccessibleName(QStringLiteral("Waypointer icon"));
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    return label;
}

QLabel* headlineLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.35);
    label->setFont(font);
    return label;
}

QLabel* paragraphLabel(const QString& text, int width) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFixedWidth(width);
    return label;
}

}  // namespace waypointer::linux_platform
