/*
 * Fills the welcome window once, in its constructor, with a headline, three paragraphs and a
 * single button. No state is kept and no closing is handled here: that is left to the base class
 * QtShellWindow, which reports it to the delegate.
 */
#include "shell/QtWelcomeWindow.hpp"

#include <QPushButton>
#include <QVBoxLayout>

#include "shell/WindowParts.hpp"

namespace waypointer::linux_platform {

namespace {

// The width of the text, in average characters of the window's font.
constexpr int textWidth = 56;

}  // namespace

QtWelcomeWindow::QtWelcomeWindow() {
    setWindowTitle(QStringLiteral("Welcome to Waypointer"));
    // Has no parent yet, so its labels join the window only through layOutBesideProgramIcon at the
    // end.
    auto* text = new QVBoxLayout;
    text->setSpacing(10);
    text->addWidget(headlineLabel(QStringLiteral("Welcome to Waypointer")));
    text->addWidget(paragraphLabel(
        QStringLiteral("Waypointer puts your apps, files and folders in a ring of cells around "
                       "the pointer, one movement away."),
        textWidth));
    text->addWidget(paragraphLabel(
        QStringLiteral("To summon it, hold Alt and Super (the Windows key), move the pointer "
                       "toward a cell and let go to open it. Moving farther out shows a second "
                       "set of cells."),
        textWidth));
    text->addWidget(paragraphLabel(
        QStringLiteral("Choose what each cell holds and how to summon Waypointer in its "
                       "preferences. To open them later, choose Preferences from the Waypointer "
                       "icon in the system tray, or, on a desktop without a tray, start "
                       "Waypointer again from your applications."),
        textWidth));

    auto* openPreferences = new QPushButton(QStringLiteral("&Open Preferences"));
    openPreferences->setObjectName(QStringLiteral("openPreferences"));
    openPreferences->setDefault(true);
    // Opens nothing itself: closing makes QtShellWindow call the delegate's windowWillClose, as
    // Escape does too, so without a delegate the button just closes the window.
    connect(openPreferences, &QPushButton::clicked, this, &QWidget::close);
    layOutBesideProgramIcon(*this, text, {openPreferences});
}

}  // namespace waypointer::linux_platform
