/*
 * Drives QtPermissionWindow as a user and as the program would: one test reads its texts and
 * presses its copy button, the other closes it both ways. A request supplies the title, the
 * wording and the close behaviour, the steps supply the command, and a callback tells the caller
 * that the user closed the window. The tests need a running QApplication and a session in which
 * windows become visible.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DesktopSession.hpp"
#include "shell/QtPermissionWindow.hpp"

namespace waypointer::testing {

using namespace linux_platform;
using testing_support::waitUntil;

namespace {

const GrantSteps steps{"Members of the input group can read the touchpad.",
                       "sudo usermod -aG input alice"};

// Only the close behaviour varies between tests; the last but one text is the one expected both as
// the heading and as the window's title.
PermissionRequest request(CloseBehavior behavior) {
    return {"Waypointer", "Permission to read the touchpad is necessary.", behavior,
            "Allow Waypointer to Read the Touchpad", "Closing this window leaves the gesture off."};
}

TEST(QtPermissionWindow, ShowsTheStepsWithEveryControlNamedAndCopiesTheCommand) {
    QtPermissionWindow window(request(CloseBehavior::closable), steps, [] {});
    window.showWindow();
    ASSERT_TRUE(waitUntil([&] { return window.isVisible(); }));

    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("title"))->text(),
              QStringLiteral("Allow Waypointer to Read the Touchpad"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Allow Waypointer to Read the Touchpad"));
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("command"))->text(),
              QStringLiteral("sudo usermod -aG input alice"));
    // findChildren searches the whole tree, so labels, buttons and line edits nested in other
    // widgets need an accessible name too.
    for (QWidget* part : window.findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(part) || qobject_cast<QAbstractButton*>(part) ||
            qobject_cast<QLineEdit*>(part)) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(part);
            ASSERT_NE(accessible, nullptr);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
                << part->metaObject()->className();
        }
    }
    // click() runs the button's handlers before it returns, so the clipboard can be read at once.
    window.findChild<QPushButton*>(QStringLiteral("copy"))->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("sudo usermod -aG input alice"));
}

TEST(QtPermissionWindow, OnlyTheUsersCloseIsReportedAndAWindowThatMayNotCloseStays) {
    // close() stands for the user's close. With notClosable it reports 0 and the window stays;
    // with the other two it reports 1 and the window goes.
    const struct {
        CloseBehavior behavior;
        bool closeButton;
        int reported;
        bool staysOpen;
    } cases[] = {{CloseBehavior::notClosable, false, 0, true},
                 {CloseBehavior::closable, true, 1, false},
                 {CloseBehavior::closeWillQuit, true, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behavior));
        int reported = 0;
        QtPermissionWindow window(request(c.behavior), steps, [&] { ++reported; });
        EXPECT_EQ(window.windowFlags().testFlag(Qt::WindowCloseButtonHint), c.closeButton);
        window.showWindow();
        ASSERT_TRUE(waitUntil([&] { return window.isVisible(); }));

        window.close();
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(window.isVisible(), c.staysOpen);

        // Shown again, the window is closed by the program this time. That must hide even a
        // notClosable one and leave the count alone: closable stays at 1, notClosable at 0.
        window.showWindow();
        window.closeWindow();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(reported, c.reported);
    }
}

}  // namespace
}  // namespace waypointer::testing
