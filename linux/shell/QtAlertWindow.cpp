#include "shell/QtAlertWindow.hpp"

#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/WindowParts.hpp"

namespace waypointer::linux_platform {

namespace {

// Bytes of names that are not UTF-8 become replacement characters.
QString text(const std::string& value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// Wide enough for the message's longest line within reason, in units of the font's height so
// that the window grows with the font; longer lines wrap.
int messageWidth(const QWidget& window, const QString& message) {
    const QFontMetrics metrics = window.fontMetrics();
    int longest = 0;
    for (const QString& line : message.split(QLatin1Char('\n'))) {
        longest = std::max(longest, metrics.horizontalAdvance(line));
    }
    return std::clamp(longest + metrics.height(), 18 * metrics.height(), 32 * metrics.height());
}

}  // namespace

QtAlertWindow::QtAlertWindow(const std::string& title, const std::string& message)
    : title_(title), message_(message) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(text(title));
    setAccessibleName(windowTitle());
    const QString body = text(message);
    setAccessibleDescription(body);

    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    QLabel* headline = headlineLabel(windowTitle());
    headline->setObjectName(QStringLiteral("title"));
    column->addWidget(headline);
    QLabel* paragraph = paragraphLabel(body, messageWidth(*this, body));
    paragraph->setObjectName(QStringLiteral("message"));
    paragraph->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(paragraph);

    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layOutBesideProgramIcon(*this, column, {close});
    close->setFocus();
}

bool QtAlertWindow::shows(const std::string& title, const std::string& message) const {
    return title == title_ && message == message_;
}

}  // namespace waypointer::linux_platform
