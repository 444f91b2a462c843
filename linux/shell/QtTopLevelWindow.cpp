#include "shell/QtTopLevelWindow.hpp"

#include <QAccessible>
#include <QAccessibleWidget>

#include "shell/WindowParts.hpp"
#include "shell/X11WindowActivation.hpp"

namespace waypointer::linux_platform {

namespace {

// A plain top-level widget would be offered to assistive technology as a filler, which screen
// readers do not announce as a window.
QAccessibleInterface* accessibleTopLevel(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<QtTopLevelWindow*>(object)) {
        return new QAccessibleWidget(window, QAccessible::Window);
    }
    return nullptr;
}

void offerAsFrames() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleTopLevel);
        return true;
    }();
    (void)installed;
}

}  // namespace

QtTopLevelWindow::QtTopLevelWindow() {
    offerAsFrames();
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowIcon(programIcon());
}

void QtTopLevelWindow::bringForward() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    // Qt's own request names the application as its source with the time of the last input
    // it saw, which window managers that prevent focus stealing may refuse.
    if (!activateOnCurrentDesktop(*this)) {
        activateWindow();
    }
}

void QtTopLevelWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Close)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace waypointer::linux_platform
