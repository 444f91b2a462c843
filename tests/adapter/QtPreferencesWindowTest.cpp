#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QSlider>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <set>

#include "DesktopSession.hpp"
#include "preferences/AppListViewController.hpp"
#include "preferences/CentreMark.hpp"
#include "preferences/PositionChooser.hpp"
#include "preferences/QtAppButton.hpp"
#include "preferences/QtAppListWindow.hpp"
#include "preferences/QtPreferencesWindow.hpp"
#include "reticle/IconThemeSelection.hpp"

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

using Kind = PositionMenuItem::Kind;

// A position button's menu with thousands of applications, some of them with long names or
// an ampersand; the button pops it up when clicked and keeps the index of each choice.
class ChoosingButton : public AppButtonViewDelegate {
public:
    static constexpr int applications = 3000;

    ChoosingButton() : button(QStringLiteral("Top, near")) {
        items = {{Kind::clear, "Leave Empty"},
                 {Kind::chooseFile, "Choose File…"},
                 {Kind::chooseFolder, "Choose Folder…"},
                 {Kind::lastApp, "Last Frontmost App", std::nullopt, true},
                 {Kind::separator}};
        for (int app = 0; app < applications; ++app) {
            items.push_back({Kind::app, "Editor " + std::to_string(app)});
        }
        items.push_back({Kind::app, "Calculator 32"});
        items.push_back({Kind::app, "Tom & Jerry"});
        items.push_back({Kind::app,
                         "A viewer whose name goes on and on, far beyond what any row "
                         "of the list could ever hold in one line"});
        button.setDelegate(this);
        button.show();
        button.activateWindow();
    }
    ~ChoosingButton() override { button.setDelegate(nullptr); }

    void clicked() override {
        button.popUpMenu(items, [this](std::size_t index) { chosen.push_back(index); });
    }
    DragOperation dragEntered() override { return DragOperation::none; }
    void dragExited() override {}
    bool prepareForDrop(const DragPasteboard&) override { return false; }
    bool performDrop(const DragPasteboard&) override { return false; }

    std::size_t indexOf(const std::string& title) const {
        for (std::size_t index = 0; index < items.size(); ++index) {
            if (items[index].title == title) {
                return index;
            }
        }
        return items.size();
    }
    PositionChooser& opened() {
        EXPECT_TRUE(
            waitUntil([&] { return button.openChooser() && button.openChooser()->isVisible(); }));
        return *button.openChooser();
    }
    bool closed() const { return !button.openChooser() || !button.openChooser()->isVisible(); }
    std::vector<std::size_t> choices() {
        QCoreApplication::processEvents();
        return chosen;
    }

    QtAppButton button;
    std::vector<PositionMenuItem> items;
    std::vector<std::size_t> chosen;
};

int shownRows(const QListView& list) {
    int shown = 0;
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        shown += list.isRowHidden(row) ? 0 : 1;
    }
    return shown;
}

// Qt derives light text on dark ground from a dark button colour.
QPalette darkPalette() {
    return QPalette(QColor(0x2a, 0x2e, 0x32));
}

// Return and Space on the button open its chooser, which lies wholly on the screen (also at
// twice the scale, when the test runs so); typing narrows the applications, the arrow keys
// move among them, Return chooses, Escape closes without a choice. Its pictures, light and
// dark, go to the screenshot folder.
TEST(QtPreferencesWindow, APositionsChooserFitsTheScreenAndIsWorkedFromTheKeyboard) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ChoosingButton chooser;
    const QRect screen = chooser.button.screen()->availableGeometry();
    chooser.button.move(screen.right() - chooser.button.width(),
                        screen.bottom() - chooser.button.height());

    QTest::keyClick(&chooser.button, Qt::Key_Return);
    PositionChooser* shown = &chooser.opened();
    EXPECT_TRUE(screen.contains(shown->frameGeometry()))
        << "on a screen of " << screen.width() << "x" << screen.height();
    EXPECT_EQ(shown->fixedChoices()->model()->rowCount(), 4);
    EXPECT_EQ(shown->appList()->model()->rowCount(), ChoosingButton::applications + 3);
    const QModelIndex longName =
        shown->appList()->model()->index(ChoosingButton::applications + 2, 0);
    shown->appList()->scrollTo(longName);
    EXPECT_LT(shown->appList()->visualRect(longName).right(),
              shown->appList()->viewport()->width());
    EXPECT_EQ(longName.data(Qt::ToolTipRole).toString().toStdString(), chooser.items.back().title)
        << "an elided name shows whole as the tooltip";

    QDir().mkpath(QStringLiteral(WAYPOINTER_SCREENSHOT_DIR));
    const QString scale = QString::number(shown->devicePixelRatioF());
    for (const auto& [palette, name] :
         {std::pair{QApplication::palette(), "light"}, {darkPalette(), "dark"}}) {
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
        shown->grab().save(
            QStringLiteral("%1/position-chooser-%2@%3x.png")
                .arg(QStringLiteral(WAYPOINTER_SCREENSHOT_DIR), QString::fromLatin1(name), scale));
    }

    QTest::keyClicks(shown->searchField(), QStringLiteral("CALC"));
    EXPECT_EQ(shownRows(*shown->appList()), 1);
    QTest::keyClick(shown->searchField(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return chooser.closed(); }));
    EXPECT_EQ(chooser.choices(), (std::vector{chooser.indexOf("Calculator 32")}));

    QTest::keyClick(&chooser.button, Qt::Key_Space);
    shown = &chooser.opened();
    QTest::keyClicks(shown->searchField(), QStringLiteral("& j"));
    QTest::keyClick(shown->searchField(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return chooser.closed(); }));
    EXPECT_EQ(chooser.choices().size(), 1u) << "Escape chooses nothing";

    QTest::keyClick(&chooser.button, Qt::Key_Return);
    shown = &chooser.opened();
    QTest::keyClicks(shown->searchField(), QStringLiteral("editor 29"));
    EXPECT_EQ(shownRows(*shown->appList()), 111);
    QTest::keyClick(shown->searchField(), Qt::Key_Down);
    QTest::keyClick(shown->searchField(), Qt::Key_Down);
    QTest::keyClick(shown->searchField(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return chooser.closed(); }));
    EXPECT_EQ(chooser.choices().back(), chooser.indexOf("Editor 291"));
}

// The window keeps its size whichever tab shows and whether the gesture's info button shows.
TEST(QtPreferencesWindow, KeepsItsSizeAcrossTabsAndInfoButtons) {
    QtPreferencesWindow preferences;
    showActive(preferences);
    const QSize first = preferences.size();
    const std::function<void()> changes[] = {
        [&] {
            preferences.selectTab(1);
            preferences.setFarControlsVisible(true);
            preferences.setNearControlsVisible(false);
        },
        [&] { preferences.setGestureInfoVisible(false); },
        [&] { preferences.setGestureInfoVisible(true); },
        [&] {
            preferences.selectTab(0);
            preferences.setFarControlsVisible(false);
            preferences.setNearControlsVisible(true);
        },
    };
    for (const auto& change : changes) {
        change();
        QCoreApplication::processEvents();
        EXPECT_EQ(preferences.size(), first);
    }
}

// Building a window applies the user's icon theme before it looks any icon up, so the info
// buttons show the same icon on every start.
TEST(QtPreferencesWindow, TheIconThemeIsInPlaceBeforeTheFirstIcon) {
    QtPreferencesWindow preferences;
    EXPECT_EQ(QIcon::themeName(), IconThemeSelection::preferredTheme());
}

double luminance(QColor colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(QColor a, QColor b) {
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// The strongest contrast any pixel of the widget, as its parent shows it, has with the window's
// background.
double drawnContrast(QWidget& widget) {
    const QImage picture = widget.parentWidget()->grab(widget.geometry()).toImage();
    const QColor background = widget.palette().color(QPalette::Window);
    const auto over = [](double ink, double alpha, double ground) {
        return ink * alpha + ground * (1 - alpha);
    };
    double strongest = 1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor ink = picture.pixelColor(x, y);
            const double alpha = ink.alphaF();
            const QColor seen =
                QColor::fromRgbF(static_cast<float>(over(ink.redF(), alpha, background.redF())),
                                 static_cast<float>(over(ink.greenF(), alpha, background.greenF())),
                                 static_cast<float>(over(ink.blueF(), alpha, background.blueF())));
            strongest = std::max(strongest, contrast(seen, background));
        }
    }
    return strongest;
}

// The grid's centre mark stands out from the background in a light and a dark palette, also
// when the palette changes after the window was built.
TEST(QtPreferencesWindow, TheCentreMarkFollowsThePalette) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette light = QApplication::palette();
    QtPreferencesWindow preferences;
    preferences.show();
    CentreMark* mark = nullptr;
    for (QWidget* part : preferences.findChildren<QWidget*>()) {
        mark = mark ? mark : dynamic_cast<CentreMark*>(part);
    }
    ASSERT_NE(mark, nullptr);
    for (const auto& [palette, name] : {std::pair{light, "light"}, {darkPalette(), "dark"}}) {
        SCOPED_TRACE(name);
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
        EXPECT_GE(drawnContrast(*mark), 3.0);
    }
    QApplication::setPalette(light);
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
