/*
 * Proves that the preferences window and the app list can be worked from the keyboard and that
 * their controls carry accessible names. One helper gathers the visible, enabled controls by
 * widget class, another presses Tab until the focus repeats, and the test wants both sets equal.
 * An unreachable control and an unexpected stop therefore both fail. The windows must be active
 * before the walk, since key focus belongs to the active window.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <set>

#include "DesktopSession.hpp"
#include "preferences/QtAppListWindow.hpp"
#include "preferences/QtPreferencesWindow.hpp"

namespace waypointer::testing {

using namespace linux_platform;
using testing_support::waitUntil;

namespace {

// The controls the keyboard should reach: every button, slider, menu, field and list shown.
std::set<QWidget*> keyboardControls(const QWidget& window) {
    std::set<QWidget*> controls;
    for (QWidget* part : window.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(part) ||
                             qobject_cast<QAbstractSlider*>(part) ||
                             qobject_cast<QComboBox*>(part) || qobject_cast<QLineEdit*>(part) ||
                             qobject_cast<QAbstractItemView*>(part) || qobject_cast<QTabBar*>(part);
        if (control && part->isVisible() && part->isEnabled()) {
            controls.insert(part);
        }
    }
    return controls;
}

// The controls Tab visits from the focused one until it comes round again.
std::set<QWidget*> tabbedThrough(QWidget& window) {
    std::set<QWidget*> visited;
    for (int presses = 0; presses < 200; ++presses) {
        QWidget* focused = QApplication::focusWidget();
        // Ends when nothing has the focus or when it returns to a widget already in the set: with
        // stops A, B and C, the fourth pass finds A again and three remain.
        if (!focused || !visited.insert(focused).second) {
            break;
        }
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // Had Tab led into another window, the set would hold that window's widgets.
    EXPECT_TRUE(window.isActiveWindow());
    return visited;
}

void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    // A failed assertion leaves only this helper; the calling test carries on with the failure
    // recorded.
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
}

// Each tab of the preferences, and the app list: every control has an accessible name, and Tab
// reaches every one of them.
TEST(QtPreferencesWindow, TheKeyboardReachesEveryControlAndEachHasAName) {
    QtPreferencesWindow preferences;
    showActive(preferences);
    auto* tabs = preferences.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        SCOPED_TRACE(tabs->tabText(tab).toStdString());
        tabs->setCurrentIndex(tab);
        tabs->tabBar()->setFocus();
        // Gathered anew for each tab, because the controls on the other pages are not visible.
        const std::set<QWidget*> controls = keyboardControls(preferences);
        EXPECT_EQ(tabbedThrough(preferences), controls);
        for (QWidget* control : controls) {
            EXPECT_FALSE(
                QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty())
                << control->metaObject()->className();
        }
    }

    QtAppListWindow list;
    list.showWindow();
    ASSERT_TRUE(waitUntil([&] { return list.isActiveWindow(); }));
    const std::set<QWidget*> controls = keyboardControls(list);
    EXPECT_EQ(controls.size(), 2u) << "the search field and the list";
    // No focus is set here, so the walk starts wherever showing the window put it.
    EXPECT_EQ(tabbedThrough(list), controls);
    for (QWidget* control : controls) {
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
    }
}

}  // namespace
}  // namespace waypointer::testing
