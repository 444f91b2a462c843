/*
 * Drives the program's ordinary top-level windows the way a user would and checks what they show,
 * report and look like. Tests reach controls by object name, click them or send keys, then read
 * the result from the widgets or from a delegate that counts callbacks. Where the window manager
 * decides the outcome, the state is read from X properties through xprop. Such answers come
 * asynchronously, so they are polled with waitUntil instead of being read once. Palette and font
 * belong to the whole application, so the tests that change them set the earlier value again at
 * their end.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QProcess>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <functional>
#include <memory>

#include "DesktopSession.hpp"
#include "preferences/QtAppListWindow.hpp"
#include "preferences/QtPreferencesWindow.hpp"
#include "shell/QtAboutWindow.hpp"
#include "shell/QtPermissionWindow.hpp"
#include "shell/QtUpdateWindow.hpp"
#include "shell/QtWelcomeWindow.hpp"

namespace waypointer::testing {

using namespace linux_platform;
using testing_support::waitUntil;

namespace {

// Keeps counts instead of flags, so a test can tell one closing from two. The window argument is
// ignored: when several windows share a delegate, their calls add up.
class RecordingDelegate : public WindowDelegate {
public:
    void windowWillClose(Window&) override { ++closings; }
    void windowDidBecomeKey(Window&) override { ++becameKey; }
    int closings = 0;
    int becameKey = 0;
};

// Finds a descendant at any depth by object name and class; a widget of that name but another
// class counts as missing. A miss is recorded as a failure and returns null. EXPECT is used
// because gtest's ASSERT macros work only in functions that return void.
template <typename Widget>
Widget* child(const QWidget& window, const char* name) {
    auto* found = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Returned by pointer because a QWidget can be neither copied nor moved.
std::unique_ptr<QtAboutWindow> filledAboutWindow() {
    auto about = std::make_unique<QtAboutWindow>();
    about->setVersionText("Version 1.0.0 (1)");
    about->setCopyrightText("Copyright © 2024 Quillbyte");
    return about;
}

// The third field is the optional download page. Reports that carry one make the update window
// offer its download button; the counterpart below passes std::nullopt.
const UpdateReport newRelease{"Waypointer 1.2.0 is available",
                              "You have version 1.0.0. Download the new version from its page "
                              "and install it the way you installed this one.",
                              "https://example.org/download"};

TEST(QtShellWindows, EveryControlAndPictureHasAnAccessibleName) {
    QtWelcomeWindow welcome;
    auto about = filledAboutWindow();
    QtUpdateWindow update;
    update.show(newRelease);
    // The element type is spelled out because pointers to three different classes give nothing to
    // deduce a common type from.
    for (QWidget* window : std::initializer_list<QWidget*>{&welcome, about.get(), &update}) {
        window->show();
        for (QWidget* part : window->findChildren<QWidget*>()) {
            // A widget counts as visible only once its window is shown, hence the show() above.
            // Parts that are neither labels nor buttons, such as plain containers, are not asked
            // for a name.
            if (!part->isVisible() ||
                !(qobject_cast<QLabel*>(part) || qobject_cast<QAbstractButton*>(part))) {
                continue;
            }
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(part);
            ASSERT_NE(accessible, nullptr);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
                << window->windowTitle().toStdString() << ": " << part->metaObject()->className();
        }
    }
}

TEST(QtShellWindows, TheWelcomeButtonClosesTheWindowAndThePreferencesTellWhenTheyBecomeKey) {
    // Declared before the windows so that it outlives them, and shared by both, which is why the
    // closings counted below run on from 1 to 2.
    RecordingDelegate delegate;
    QtWelcomeWindow welcome;
    welcome.setDelegate(&delegate);
    welcome.showWindow();
    ASSERT_TRUE(waitUntil([&] { return welcome.isVisible(); }));
    // click() runs the connected slots before it returns, so the closing can be checked without
    // waiting.
    child<QPushButton>(welcome, "openPreferences")->click();
    EXPECT_EQ(delegate.closings, 1);
    EXPECT_FALSE(welcome.isVisible());

    QtPreferencesWindow preferences;
    preferences.setDelegate(&delegate);
    EXPECT_EQ(preferences.windowTitle(), QStringLiteral("Waypointer Preferences"));
    preferences.showWindow();
    // Activation is granted by the window manager, so it has to be waited for; the lower bound
    // allows for more than one.
    EXPECT_TRUE(waitUntil([&] { return delegate.becameKey >= 1; }));
    preferences.close();
    EXPECT_EQ(delegate.closings, 2);
}

TEST(QtShellWindows, TheAboutWindowsControlsReportTheUsersChoices) {
    auto about = filledAboutWindow();
    std::vector<std::string> choices;
    // The first action receives the check box's new state, the second takes no argument. Both
    // append to one list, so their order is checked too.
    about->setActions({[&](bool on) { choices.push_back(on ? "automatic on" : "automatic off"); },
                       [&] { choices.push_back("check now"); }});
    // Setting the state from code must not count as a user's choice: if it were reported, the list
    // compared at the end would start with an extra "automatic on".
    about->setAutomaticChecksState(true);
    about->showWindow();
    auto* automatic = child<QCheckBox>(*about, "automaticChecks");
    EXPECT_TRUE(automatic->isChecked());
    EXPECT_EQ(child<QLabel>(*about, "version")->text(), QStringLiteral("Version 1.0.0 (1)"));
    // The box starts checked, so the first click reports off and the second on.
    automatic->click();
    automatic->click();
    child<QPushButton>(*about, "checkForUpdates")->click();
    EXPECT_EQ(choices, (std::vector<std::string>{"automatic off", "automatic on", "check now"}));
}

TEST(QtShellWindows, TheUpdateWindowOffersTheDownloadPageOnlyForANewRelease) {
    QtUpdateWindow update;
    update.show(newRelease);
    auto* download = child<QPushButton>(update, "openDownloadPage");
    EXPECT_TRUE(download->isVisible());
    EXPECT_TRUE(download->isDefault());
    EXPECT_EQ(child<QLabel>(update, "headline")->text(),
              QStringLiteral("Waypointer 1.2.0 is available"));

    // The second show() refills the same window, so the download pointer fetched earlier stays
    // valid. Without a page the default moves to the close button, so that Enter acts on a button
    // the user can see.
    update.show(
        {"You're up to date", "Waypointer 1.0.0 is the newest version available.", std::nullopt});
    EXPECT_FALSE(download->isVisible());
    EXPECT_TRUE(child<QPushButton>(update, "close")->isDefault());
}

// When nothing on the desktop opens the download page the window stays and says why, rather
// than closing as if it had opened. (The test desktop's browser is a fixture, so the page's
// scheme here is one that nothing opens.)
TEST(QtShellWindows, TheUpdateWindowStaysAndSaysSoWhenNoBrowserOpensThePage) {
    QtUpdateWindow update;
    update.show({newRelease.headline, newRelease.details, "nothing-opens-this://example.org/d"});
    child<QPushButton>(update, "openDownloadPage")->click();
    EXPECT_TRUE(update.isVisible());
    auto* problem = child<QLabel>(update, "problem");
    EXPECT_TRUE(problem->isVisible());
    // Only the start is compared, because the reason after the colon depends on the desktop.
    EXPECT_TRUE(problem->text().startsWith(
        QStringLiteral("No web browser could open nothing-opens-this://example.org/d: ")))
        << problem->text().toStdString();
}

// One of each of the program's ordinary windows, filled as the program fills them.
struct ShellWindows {
    QtWelcomeWindow welcome;
    std::unique_ptr<QtAboutWindow> about = filledAboutWindow();
    QtPreferencesWindow preferences;
    QtAppListWindow appList;
    QtPermissionWindow permission{{"Waypointer",
                                   "Permission to read the touchpad is necessary in order to "
                                   "receive touchpad touch input for gestures.",
                                   CloseBehavior::closable, "Allow Waypointer to Read the Touchpad",
                                   "Closing this window leaves the gesture off. It turns on by "
                                   "itself once you have followed these steps and logged in "
                                   "again."},
                                  {"The touchpad can be read by members of the input group. Add "
                                   "yourself to it with this command in a terminal, then log out "
                                   "and log in again:",
                                   "sudo usermod -aG input alice"},
                                  [] {}};

    // The pointers are borrowed and valid only while this object lives. The update window is not
    // among them; tests that need it make their own and add it to the list.
    std::vector<std::pair<const char*, QtTopLevelWindow*>> all() {
        return {{"welcome", &welcome},
                {"about", about.get()},
                {"preferences", &preferences},
                {"app-list", &appList},
                {"permission", &permission}};
    }
};

// Told apart from the pictures at the usual scale.
QString screenshotSuffix() {
    // Empty when the variable is unset, giving names such as window-about-dark.png; a value of
    // "-x2" would give window-about-dark-x2.png.
    return qEnvironmentVariable("WAYPOINTER_SCREENSHOT_SUFFIX");
}

// The mean brightness of a window's picture, 0 to 255.
int meanBrightness(QWidget& window) {
    // grab() has the widget paint itself into a pixmap, so windows lying over it on the screen do
    // not affect the result.
    const QImage image = window.grab().toImage();
    long long sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            sum += qGray(image.pixel(x, y));
        }
    }
    // The pixel count is widened before multiplying so that it cannot overflow an int. The picture
    // must have at least one pixel. For example, 50 white and 50 black pixels sum to 12750, and
    // 12750 / 100 gives 127.
    return static_cast<int>(sum / (static_cast<long long>(image.width()) * image.height()));
}

// The one-colour constructor derives the remaining roles from the grey it is given; the text roles
// and the base are then set explicitly. The greys 0x35 and 0x25 are 53 and 37 of 255, well under
// the limit of 90 that the dark windows are held to.
QPalette darkPalette() {
    QPalette palette(QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::Base, QColor(0x25, 0x25, 0x25));
    return palette;
}

// The windows take every colour from the palette: made under a dark one they are dark with
// light text. Their pictures go to the screenshot folder, to be looked at.
TEST(QtShellWindows, TheWindowsFollowALightAndADarkPalette) {
    QDir().mkpath(QStringLiteral(WAYPOINTER_SCREENSHOT_DIR));
    // Fusion draws from the palette, whereas a desktop's own style may not follow it. The
    // application takes ownership of the style. The light palette is read only after the style is
    // set.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette light = QApplication::palette();
    for (const auto& [palette, suffix] : {std::pair{light, "light"}, {darkPalette(), "dark"}}) {
        QApplication::setPalette(palette);
        // Built anew in each round, after the palette is set, because the test is about windows
        // made under that palette.
        ShellWindows shellWindows;
        QtUpdateWindow update;
        update.show(newRelease);
        const auto all = shellWindows.all();
        // Copied into a list of plain QWidget pointers so that the update window can join the
        // others.
        std::vector<std::pair<const char*, QWidget*>> windows(all.begin(), all.end());
        windows.emplace_back("update", &update);
        for (const auto& [name, window] : windows) {
            window->show();
            const QString file =
                QStringLiteral("%1/window-%2-%3%4.png")
                    .arg(QStringLiteral(WAYPOINTER_SCREENSHOT_DIR), QString::fromLatin1(name),
                         QString::fromLatin1(suffix), screenshotSuffix());
            window->grab().save(file);
            // The mean includes the text, so the limits leave room for it: light text of 238 over
            // a tenth of a window of 53 gives about 71, still under 90. A window that ignored the
            // dark palette would stay far above that.
            const int brightness = meanBrightness(*window);
            if (std::string(suffix) == "light") {
                EXPECT_GT(brightness, 170) << name;
            } else {
                EXPECT_LT(brightness, 90) << name;
            }
        }
    }
    QApplication::setPalette(light);
}

// Asks through a separate process, so the answer is what the X server holds and not what Qt
// believes. If xprop cannot be started the text is empty, which propertyNumber turns into -1.
std::string propertyOf(WId window, const char* property) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window), QString::fromLatin1(property)});
    xprop.waitForFinished();
    return xprop.readAllStandardOutput().toStdString();
}

// The same for the root window, where the window manager publishes desktop-wide state such as the
// active window and the current desktop.
std::string rootProperty(const char* property) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(property)});
    xprop.waitForFinished();
    return xprop.readAllStandardOutput().toStdString();
}

// The number after the '=' (decimal) or '#' (a window id) of xprop's line.
long long propertyNumber(const std::string& line) {
    // Base 0 lets stoll read both notations: "... = 1" gives 1, and "... window id # 0x1400007"
    // gives 20971527. Reading stops at the first character that is not a digit. A line with
    // neither sign, as xprop prints for a property that is not set, gives -1, which matches no
    // window or desktop number used here.
    const auto at = line.find_first_of("=#");
    return at == std::string::npos
               ? -1
               : std::stoll(line.substr(line.find_first_not_of(" =#", at)), nullptr, 0);
}

TEST(QtShellWindows, EscapeAndControlWCloseEveryWindow) {
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_W, Qt::ControlModifier}}) {
        // New windows for each key, since the round before has closed its own.
        ShellWindows windows;
        for (const auto& [name, window] : windows.all()) {
            SCOPED_TRACE(name);
            window->bringForward();
            // Until a window is active the application has no focus widget, and the key would not
            // take the path it takes for a user.
            ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
            QWidget* focused = QApplication::focusWidget();
            // Sent to the focused control, as a real key press would be, so a control that
            // swallowed the key would make the test fail. The window itself receives it when
            // nothing has the focus.
            QTest::keyClick(focused ? focused : window, key, modifiers);
            EXPECT_FALSE(window->isVisible()) << "key " << key;
        }
    }
}

// A screen reader announces a frame as a window; every window carries the program's icon
// for the window manager's frame and task lists.
TEST(QtShellWindows, EveryWindowIsAFrameWithTheProgramsIcon) {
    ShellWindows windows;
    QtUpdateWindow update;
    update.show(newRelease);
    auto all = windows.all();
    for (const auto& [name, window] : all) {
        window->bringForward();
    }
    for (const auto& [name, window] : all) {
        SCOPED_TRACE(name);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(window)->role(), QAccessible::Window);
    }
    // The null pointer stands for the update window, which is added after the role check; the loop
    // below takes the id from update instead.
    all.emplace_back("update", nullptr);
    for (const auto& [name, window] : all) {
        SCOPED_TRACE(name);
        const WId id = window ? window->winId() : update.winId();
        // xprop draws each icon under a heading that starts with "Icon (", so finding it shows
        // that the property holds a picture and not just that it exists.
        EXPECT_TRUE(waitUntil(
            [&] { return propertyOf(id, "_NET_WM_ICON").find("Icon (") != std::string::npos; }));
    }
    EXPECT_NE(update.windowTitle().toStdString().find("Waypointer"), std::string::npos);
}

// Shown again while minimised or on another desktop, a window comes to the desktop shown and is
// restored; a minimised one becomes the active window. (openbox does not always activate a
// window that has just come over from another desktop, whatever the request says.)
TEST(QtShellWindows, AWindowShownAgainComesBackFromMinimisedOrAnotherDesktop) {
    QtPreferencesWindow window;
    // Each way away, and when the window has got there.
    const std::pair<QStringList, std::function<bool()>> sendAway[] = {
        {{"windowminimize"}, [&] { return window.isMinimized(); }},
        {{"set_desktop_for_window", "1"},
         [&] { return propertyNumber(propertyOf(window.winId(), "_NET_WM_DESKTOP")) == 1; }},
    };
    // Index 0 minimises the window, index 1 sends it to another desktop. Desktops are numbered
    // from 0, so desktop 1 is the second.
    for (std::size_t which = 0; which < std::size(sendAway); ++which) {
        SCOPED_TRACE(which);
        window.showWindow();
        const WId id = window.winId();
        ASSERT_TRUE(waitUntil([&] {
            return propertyNumber(rootProperty("_NET_ACTIVE_WINDOW")) == static_cast<long long>(id);
        }));
        QStringList arguments = sendAway[which].first;
        // xdotool expects the window id straight after the command's name:
        // {"set_desktop_for_window", "1"} becomes set_desktop_for_window, id, 1.
        arguments.insert(1, QString::number(id));
        testing_support::xdotool(arguments);
        // Waits until the window is away and also no longer active. Otherwise the check after
        // showing it again could pass on the old active window before anything had happened.
        ASSERT_TRUE(waitUntil([&] {
            return sendAway[which].second() &&
                   propertyNumber(rootProperty("_NET_ACTIVE_WINDOW")) != static_cast<long long>(id);
        }));

        window.showWindow();
        const bool activates = which == 0;
        // All the conditions must hold in the same poll: active if this round asks for it, on the
        // current desktop, and without the HIDDEN state that marks a minimised window.
        EXPECT_TRUE(waitUntil([&] {
            return (!activates || propertyNumber(rootProperty("_NET_ACTIVE_WINDOW")) ==
                                      static_cast<long long>(id)) &&
                   propertyNumber(propertyOf(id, "_NET_WM_DESKTOP")) ==
                       propertyNumber(rootProperty("_NET_CURRENT_DESKTOP")) &&
                   propertyOf(id, "_NET_WM_STATE").find("HIDDEN") == std::string::npos;
        })) << propertyOf(id, "_NET_WM_STATE")
            << propertyOf(id, "_NET_WM_DESKTOP");
    }
}

// Whether every text and control shows whole in the space the layout gave it.
void expectNothingCut(QWidget& window, const char* name) {
    EXPECT_GE(window.width(), window.minimumSizeHint().width()) << name;
    EXPECT_GE(window.height(), window.minimumSizeHint().height()) << name;
    for (QWidget* part : window.findChildren<QWidget*>()) {
        // findChildren also descends into child windows such as popups; those have a layout of
        // their own and are checked by a call of their own.
        if (!part->isVisible() || part->window() != &window) {
            continue;
        }
        const auto* label = qobject_cast<QLabel*>(part);
        // The height a wrapped text needs depends on the width it was given, so its size hint,
        // made for another width, would be the wrong measure.
        if (label && label->wordWrap()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << name << ": " << label->text().toStdString();
        } else if (label || qobject_cast<QAbstractButton*>(part)) {
            // A text that does not wrap, or a button, must fit in both directions; other kinds of
            // widget are not measured.
            const QSize needed = part->sizeHint();
            EXPECT_TRUE(needed.width() <= part->width() && needed.height() <= part->height())
                << name << ": " << part->metaObject()->className() << " "
                << part->accessibleName().toStdString() << " needs " << needed.width() << "x"
                << needed.height() << ", has " << part->width() << "x" << part->height();
        }
    }
}

// Under a large desktop font (16 points) every window grows with its text. Their pictures go
// to the screenshot folder, to be looked at.
TEST(QtShellWindows, NothingIsCutAtALargeFont) {
    QDir().mkpath(QStringLiteral(WAYPOINTER_SCREENSHOT_DIR));
    const QFont usual = QApplication::font();
    QFont large = usual;
    large.setPointSize(16);
    QApplication::setFont(large);
    {
        // Made after the large font is set and, because of the enclosing block, destroyed before
        // the usual font returns.
        ShellWindows windows;
        QtUpdateWindow update;
        update.show(newRelease);
        auto all = windows.all();
        std::vector<std::pair<const char*, QWidget*>> shown(all.begin(), all.end());
        shown.emplace_back("update", &update);
        for (const auto& [name, window] : shown) {
            window->show();
            ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
            expectNothingCut(*window, name);
            window->grab().save(QStringLiteral("%1/window-%2-large-font%3.png")
                                    .arg(QStringLiteral(WAYPOINTER_SCREENSHOT_DIR),
                                         QString::fromLatin1(name), screenshotSuffix()));
        }
        windows.preferences.showCheckboxMessage(
            InfoButton::gesture,
            "After waking from sleep, the touchpad may stop reporting touches until Waypointer "
            "starts again.",
            "Restart Waypointer after waking", true, nullptr);
        // The popover is a window of its own, so the check of the preferences window does not
        // cover it. Qt keeps track of the open popup, which saves looking it up by name.
        QWidget* popover = QApplication::activePopupWidget();
        ASSERT_NE(popover, nullptr);
        ASSERT_TRUE(waitUntil([&] { return popover->isVisible(); }));
        expectNothingCut(*popover, "gesture popover");
        popover->grab().save(
            QStringLiteral("%1/window-gesture-popover-large-font%2.png")
                .arg(QStringLiteral(WAYPOINTER_SCREENSHOT_DIR), screenshotSuffix()));
        // Closed while its owner still exists, so that no popup is left holding the input.
        popover->close();
    }
    QApplication::setFont(usual);
}

}  // namespace
}  // namespace waypointer::testing
