/*
 * Drives the welcome, about, update, preferences and app-list windows as real widgets in a desktop
 * session and checks what a user would see or trigger. Controls are found by object name and
 * clicked; results are read from a recording delegate, from callbacks that append to a list, or
 * from the widgets themselves. Becoming visible or key depends on the desktop and is waited for,
 * while clicks are checked at once because Qt delivers them synchronously. The last test renders
 * the windows under two palettes and judges the pictures by their mean brightness.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <functional>
#include <memory>

#include "DesktopSession.hpp"
#include "preferences/QtAppListWindow.hpp"
#include "preferences/QtPreferencesWindow.hpp"
#include "shell/QtAboutWindow.hpp"
#include "shell/QtUpdateWindow.hpp"
#include "shell/QtWelcomeWindow.hpp"

namespace waypointer::testing {

using namespace linux_platform;
using testing_support::waitUntil;

namespace {

// Counts the calls instead of keeping a flag, so that a notification sent twice shows up as a
// wrong number.
class RecordingDelegate : public WindowDelegate {
public:
    void windowWillClose(Window&) override { ++closings; }
    void windowDidBecomeKey(Window&) override { ++becameKey; }
    int closings = 0;
    int becameKey = 0;
};

// Looks a control up by its object name, which ties these tests to the names set in the windows. A
// missing control is recorded as a failure, but the null pointer is still returned, and callers
// use it without a check.
template <typename Widget>
Widget* child(const QWidget& window, const char* name) {
    auto* found = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

std::unique_ptr<QtAboutWindow> filledAboutWindow() {
    auto about = std::make_unique<QtAboutWindow>();
    about->setVersionText("Version 1.0.0 (1)");
    about->setCopyrightText("Copyright © 2024 Quillbyte");
    return about;
}

// The third field is the download page. With it the update window offers the download button;
// without it the button is hidden.
const UpdateReport newRelease{"Waypointer 1.2.0 is available",
                              "You have version 1.0.0. Download the new version from its page "
                              "and install it the way you installed this one.",
                              "https://example.org/download"};

TEST(QtShellWindows, EveryControlAndPictureHasAnAccessibleName) {
    QtWelcomeWindow welcome;
    auto about = filledAboutWindow();
    QtUpdateWindow update;
    update.show(newRelease);
    for (QWidget* window : std::initializer_list<QWidget*>{&welcome, about.get(), &update}) {
        window->show();
        for (QWidget* part : window->findChildren<QWidget*>()) {
            // Qt reports a child as visible only once its window is shown, hence the show() before
            // this loop. Hidden controls are skipped, as are widgets that are neither labels nor
            // buttons, such as plain containers.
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
    // Declared before both windows, so it is destroyed after them and the pointer they are given
    // stays valid for their whole life. Its counts run on from one window to the next.
    RecordingDelegate delegate;
    QtWelcomeWindow welcome;
    welcome.setDelegate(&delegate);
    welcome.showWindow();
    ASSERT_TRUE(waitUntil([&] { return welcome.isVisible(); }));
    child<QPushButton>(welcome, "openPreferences")->click();
    EXPECT_EQ(delegate.closings, 1);
    EXPECT_FALSE(welcome.isVisible());

    QtPreferencesWindow preferences;
    preferences.setDelegate(&delegate);
    EXPECT_EQ(preferences.windowTitle(), QStringLiteral("Waypointer Preferences"));
    preferences.showWindow();
    // At least one, not exactly one: the desktop decides when a window gets the focus and may give
    // it more than once.
    EXPECT_TRUE(waitUntil([&] { return delegate.becameKey >= 1; }));
    preferences.close();
    // One closing from the welcome window and one from this window make two.
    EXPECT_EQ(delegate.closings, 2);
}

TEST(QtShellWindows, TheAboutWindowsControlsReportTheUsersChoices) {
    auto about = filledAboutWindow();
    std::vector<std::string> choices;
    about->setActions({[&](bool on) { choices.push_back(on ? "automatic on" : "automatic off"); },
                       [&] { choices.push_back("check now"); }});
    // Setting the state from the program must not count as a user's choice: the list compared at
    // the end has no entry for this call.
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

    // The same window is filled again, so the button found above is still the same object. It must
    // now be hidden, and the default button, which Enter presses, must move to "close".
    update.show(
        {"You're up to date", "Waypointer 1.0.0 is the newest version available.", std::nullopt});
    EXPECT_FALSE(download->isVisible());
    EXPECT_TRUE(child<QPushButton>(update, "close")->isDefault());
}

// The mean brightness of a window's picture, 0 to 255.
int meanBrightness(QWidget& window) {
    const QImage image = window.grab().toImage();
    // The sum needs more than 32 bits for large pictures: at 255 per pixel, an int would overflow
    // after about 8.4 million pixels.
    long long sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            sum += qGray(image.pixel(x, y));
        }
    }
    return static_cast<int>(sum / (static_cast<long long>(image.width()) * image.height()));
}

QPalette darkPalette() {
    // Qt derives the remaining roles from this one button colour. The text colours and the base
    // are then set explicitly, so that the contrast does not depend on that derivation.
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
    // Fusion paints from the application's palette, whereas a native style may use colours of its
    // own and make the brightness limits meaningless.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette light = QApplication::palette();
    // The first element spells out std::pair so that the list's type can be deduced from it; the
    // second is converted to that type.
    for (const auto& [palette, suffix] : {std::pair{light, "light"}, {darkPalette(), "dark"}}) {
        // Set before the windows are made, so that colours they read while being constructed come
        // from this palette too.
        QApplication::setPalette(palette);
        QtWelcomeWindow welcome;
        auto about = filledAboutWindow();
        QtUpdateWindow update;
        update.show(newRelease);
        QtPreferencesWindow preferences;
        QtAppListWindow appList;
        const std::pair<const char*, QWidget*> windows[] = {{"welcome", &welcome},
                                                            {"about", about.get()},
                                                            {"update", &update},
                                                            {"preferences", &preferences},
                                                            {"app-list", &appList}};
        for (const auto& [name, window] : windows) {
            window->show();
            const QString file = QStringLiteral("%1/window-%2-%3.png")
                                     .arg(QStringLiteral(WAYPOINTER_SCREENSHOT_DIR),
                                          QString::fromLatin1(name), QString::fromLatin1(suffix));
            window->grab().save(file);
            const int brightness = meanBrightness(*window);
            // The limits leave a wide gap between them. The dark window colour 0x35 is grey 53,
            // which leaves room below 90 for the light text to raise the mean.
            if (std::string(suffix) == "light") {
                EXPECT_GT(brightness, 170) << name;
            } else {
                EXPECT_LT(brightness, 90) << name;
            }
        }
    }
    // The palette belongs to the whole application, so tests that run later would otherwise
    // inherit the dark one.
    QApplication::setPalette(light);
}

}  // namespace
}  // namespace waypointer::testing
