#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <set>

#include "DesktopSession.hpp"
#include "preferences/AppListViewController.hpp"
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
        if (!focused || !visited.insert(focused).second) {
            break;
        }
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_TRUE(window.isActiveWindow());
    return visited;
}

void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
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
    EXPECT_EQ(tabbedThrough(list), controls);
    for (QWidget* control : controls) {
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
    }
}

// Rows of three applications; Return in the list or the search field records the row that was
// chosen when it came.
class RecordingAppList : public AppListViewDelegate {
public:
    explicit RecordingAppList(AppListView& view) : view_(view) {}

    std::size_t numberOfRows() const override { return apps_.size(); }
    const InstalledApp& app(std::size_t row) const override { return apps_[row]; }
    Image icon(std::size_t) const override {
        return Image{{1, 1}, [](Canvas&, const Rect&) {}};
    }
    void searchChanged(const std::string&) override {}
    void openSelectedApp() override { opened.push_back(view_.selectedRow()); }
    bool keyDown(const std::string&, std::int64_t keyCode) override {
        if (keyCode != AppListViewController::returnKeyCode) {
            return false;
        }
        openSelectedApp();
        return true;
    }

    std::vector<std::optional<std::size_t>> opened;

private:
    AppListView& view_;
    std::vector<InstalledApp> apps_{{"Alpha", "a.desktop", "/a.desktop"},
                                    {"Beta", "b.desktop", "/b.desktop"},
                                    {"Gamma", "c.desktop", "/c.desktop"}};
};

// Return opens the row that shows as chosen: the first one straight from the search field,
// the one the arrow keys moved to in the list.
TEST(QtAppListWindow, ReturnOpensTheRowThatShowsAsChosen) {
    const struct {
        std::vector<Qt::Key> keys;
        std::size_t opened;
    } cases[] = {{{Qt::Key_Return}, 0},
                 {{Qt::Key_Tab, Qt::Key_Return}, 0},
                 {{Qt::Key_Tab, Qt::Key_Down, Qt::Key_Return}, 1},
                 {{Qt::Key_Down, Qt::Key_Return}, 0},
                 {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.size());
        QtAppListWindow list;
        RecordingAppList rows(list);
        list.setDelegate(&rows);
        list.showWindow();
        ASSERT_TRUE(waitUntil([&] { return list.isActiveWindow(); }));
        for (const Qt::Key key : c.keys) {
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        EXPECT_EQ(rows.opened, (std::vector<std::optional<std::size_t>>{c.opened}));
        list.setDelegate(static_cast<AppListViewDelegate*>(nullptr));
    }
}

// What a screen reader needs beyond names: the sliders' values as the screen shows them, with
// their unit; "Hold:" as the label of each modifier key; a named clear button in the search;
// an info popover that takes the focus and bears its button's name.
TEST(QtPreferencesWindow, AScreenReaderHearsValuesLabelsAndPopovers) {
    QtPreferencesWindow preferences;
    showActive(preferences);
    const struct {
        DistanceSlider slider;
        const char* name;
        int value;
        const char* heard;
    } sliders[] = {{DistanceSlider::outerSafeArea, "Selection ends beyond", 1001, "No limit"},
                   {DistanceSlider::outerSafeArea, "Selection ends beyond", 400, "400 points"},
                   {DistanceSlider::minDist, "Panel appears after", 1, "1 point"}};
    for (const auto& s : sliders) {
        preferences.setSliderValue(s.slider, s.value);
        QSlider* found = nullptr;
        for (QSlider* slider : preferences.findChildren<QSlider*>()) {
            if (slider->accessibleName() == QLatin1String(s.name)) {
                found = slider;
            }
        }
        ASSERT_NE(found, nullptr) << s.name;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(found)->text(QAccessible::Description),
                  QLatin1String(s.heard));
    }

    for (QCheckBox* key : preferences.findChildren<QCheckBox*>()) {
        if (key->text().remove(QLatin1Char('&')) != QLatin1String("Super")) {
            continue;
        }
        const auto labels =
            QAccessible::queryAccessibleInterface(key)->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.first().first->text(QAccessible::Name), QStringLiteral("Hold:"));
    }

    preferences.showMessage(InfoButton::arrowKeys, "The arrow keys move the selection.");
    QWidget* popover = QApplication::activePopupWidget();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->accessibleName(), QStringLiteral("About the arrow keys"));
    ASSERT_TRUE(waitUntil([&] { return popover->isAncestorOf(QApplication::focusWidget()); }));
    EXPECT_EQ(qobject_cast<QLabel*>(QApplication::focusWidget())->text(),
              QStringLiteral("The arrow keys move the selection."));
    popover->close();

    QtAppListWindow list;
    const auto buttons = list.findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->accessibleName(), QStringLiteral("Clear search"));
}

}  // namespace
}  // namespace waypointer::testing
