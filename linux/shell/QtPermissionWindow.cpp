/*
 * Builds a window that asks for a permission and sorts its closings into three kinds. The
 * constructor fixes the window flags and title, then lay() stacks the texts, the optional command
 * row and the optional Close button. Every close request ends in closeEvent, which tells the
 * program's own closeWindow() from the user's closing by closingItself_, and refuses the latter
 * when closeBehavior_ is notClosable. Only a user's closing that is accepted runs closedByUser_.
 */
#include "shell/QtPermissionWindow.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "shell/WindowParts.hpp"

namespace waypointer::linux_platform {

namespace {

// The width of the text, in average characters of the window's font.
constexpr int messageCharacters = 46;

// CustomizeWindowHint drops Qt's default title bar buttons, so the close button is there only when
// its hint is added here.
Qt::WindowFlags flagsFor(CloseBehavior behavior) {
    Qt::WindowFlags flags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;
    if (behavior != CloseBehavior::notClosable) {
        flags |= Qt::WindowCloseButtonHint;
    }
    return flags;
}

QLabel* centredParagraph(const QString& text) {
    QLabel* label = paragraphLabel(text, messageCharacters);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// The request's own title wins; without one, an appName of "Files" gives "Allow Files", and with
// both empty the general text is used.
QString titleOf(const PermissionRequest& request) {
    if (!request.title.empty()) {
        return QString::fromStdString(request.title);
    }
    return request.appName.empty()
               ? QStringLiteral("Permission Needed")
               : QStringLiteral("Allow ") + QString::fromStdString(request.appName);
}

}  // namespace

// closedByUser must hold a callable unless the window is notClosable, because closeEvent calls it
// without testing it.
QtPermissionWindow::QtPermissionWindow(const PermissionRequest& request, const GrantSteps& steps,
                                       std::function<void()> closedByUser)
    : closeBehavior_(request.closeBehavior), closedByUser_(std::move(closedByUser)) {
    setWindowFlags(flagsFor(request.closeBehavior));
    // Set before lay(), which reads windowTitle() for the headline.
    setWindowTitle(titleOf(request));
    setAccessibleName(windowTitle());
    lay(request, steps);
}

void QtPermissionWindow::lay(const PermissionRequest& request, const GrantSteps& steps) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 30, 20, 10);
    column->setSpacing(14);
    column->addWidget(programIconLabel(80), 0, Qt::AlignHCenter);
    QLabel* title = headlineLabel(windowTitle());
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    QLabel* message = centredParagraph(QString::fromStdString(request.message));
    message->setObjectName(QStringLiteral("message"));
    column->addWidget(message, 0, Qt::AlignHCenter);
    QLabel* explanation = centredParagraph(QString::fromStdString(steps.explanation));
    explanation->setObjectName(QStringLiteral("explanation"));
    column->addWidget(explanation, 0, Qt::AlignHCenter);
    if (!steps.command.empty()) {
        column->addWidget(commandRow(QString::fromStdString(steps.command)));
    }
    if (request.closeBehavior != CloseBehavior::notClosable) {
        if (!request.closingNote.empty()) {
            QLabel* note = centredParagraph(QString::fromStdString(request.closingNote));
            note->setObjectName(QStringLiteral("closingNote"));
            column->addWidget(note, 0, Qt::AlignHCenter);
        }
        auto* closeButton = new QPushButton(QStringLiteral("&Close"));
        closeButton->setObjectName(QStringLiteral("close"));
        closeButton->setDefault(true);
        connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
        column->addWidget(closeButton, 0, Qt::AlignRight);
    }
    column->addSpacing(5);
    // Keeps the window at the layout's size hint, so the user cannot resize it and it follows its
    // contents.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* QtPermissionWindow::commandRow(const QString& command) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* field = new QLineEdit(command);
    field->setObjectName(QStringLiteral("command"));
    field->setReadOnly(true);
    field->setAccessibleName(QStringLiteral("Command"));
    // Room for the whole command without scrolling, plus 16 pixels for the field's frame and
    // margins.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(command) + 16);
    // The mnemonic is O because C already belongs to the Close button.
    auto* copy = new QPushButton(QStringLiteral("C&opy"));
    copy->setObjectName(QStringLiteral("copy"));
    copy->setAccessibleDescription(QStringLiteral("Copies the command to the clipboard"));
    // The command is captured by value, since the parameter is a reference that may be gone by the
    // time of a click.
    connect(copy, &QPushButton::clicked, this,
            [command] { QGuiApplication::clipboard()->setText(command); });
    layout->addWidget(field, 1);
    layout->addWidget(copy);
    return row;
}

void QtPermissionWindow::showWindow() {
    // The size must be settled before the frame is centred, or the window would be placed by an
    // outdated size.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    bringForward();
}

void QtPermissionWindow::closeWindow() {
    // close() delivers closeEvent before it returns, so the flag covers just this closing;
    // resetting it lets a later closing by the user be reported again.
    closingItself_ = true;
    close();
    closingItself_ = false;
}

// The close button of a window that may not be closed is gone, but the window manager's
// own means (a key, a menu) remain: those are refused here.
void QtPermissionWindow::closeEvent(QCloseEvent* event) {
    if (closingItself_) {
        event->accept();
        return;
    }
    // Escape and Ctrl+W, which QtTopLevelWindow turns into close(), are refused here too.
    if (closeBehavior_ == CloseBehavior::notClosable) {
        event->ignore();
        return;
    }
    event->accept();
    // Runs while the window is still showing, as Qt hides it only after this handler returns.
    closedByUser_();
}

}  // namespace waypointer::linux_platform
