/*
 * Exercises the window that stacks "already exists" questions: its layout, its answers, its focus
 * and when it may close. The tests append panels with handlers that record or act on a press, find
 * the parts by object name, and click them as a user would. Panels are addressed by the ids
 * returned when they are appended, while the tests look at the widgets through their position in
 * the layout. Most tests need no particular platform, but the focus test asks the X server and is
 * skipped elsewhere.
 */
#include "files/QtReplaceWindow.hpp"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <filesystem>

#include "TestDisplay.hpp"

using waypointer::ReplaceWindow;
using waypointer::linux_platform::QtReplaceWindow;

namespace {

constexpr int timeoutMs = 10000;

std::string question(const std::string& name) {
    return "An item named \"" + name +
           "\" already exists in this location. Do you want to replace it with the one "
           "you're moving?";
}

// The window's column, top to bottom.
std::vector<QWidget*> column(const QtReplaceWindow& window) {
    std::vector<QWidget*> views;
    const QLayout* layout = window.layout();
    for (int index = 0; index < layout->count(); ++index) {
        // Relies on the layout holding widgets only: a spacer or a nested layout would give a null
        // entry here.
        views.push_back(layout->itemAt(index)->widget());
    }
    return views;
}

// Looks a part up by type and object name, so renaming a part in the window breaks these tests
// even if its label stays the same.
template <typename Part>
Part* part(const QWidget* panel, const char* name) {
    auto* found = panel->findChild<Part*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Builds handlers that append the panel's name and the button's, such as "first keepBoth", to the
// shared list. The list is captured by reference and must outlive the presses; the panel name is
// copied because the handlers outlive this call.
ReplaceWindow::PanelActions recording(const std::string& panel, std::vector<std::string>& presses) {
    const auto press = [&presses, panel](const char* button) {
        return [&presses, panel, button] { presses.push_back(panel + " " + button); };
    };
    return {.keepBoth = press("keepBoth"), .stop = press("stop"), .replace = press("replace")};
}

struct TwoPanels {
    ReplaceWindow::ViewId first;
    ReplaceWindow::ViewId second;
};

// Two panels with a separator between them, asking about the two names.
TwoPanels askAboutTwo(QtReplaceWindow& window, std::vector<std::string>& presses,
                      const std::string& firstName, const std::string& secondName) {
    // The order of these three calls fixes the column: the first panel at index 0, the separator
    // at 1, the second panel at 2.
    const auto first = window.appendPanel(recording("first", presses));
    window.appendSeparator();
    const auto second = window.appendPanel(recording("second", presses));
    window.setQuestion(first, question(firstName));
    window.setQuestion(second, question(secondName));
    return {first, second};
}

TEST(QtReplaceWindow, StacksPanelsAndSeparatorsInOrderEachAnsweringForItself) {
    QtReplaceWindow window;
    std::vector<std::string> presses;
    const auto [first, second] = askAboutTwo(window, presses, "a.txt", "<b>b.txt</b>");

    const auto views = column(window);
    ASSERT_EQ(views.size(), 3u);
    const auto* separator = qobject_cast<const QFrame*>(views[1]);
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(separator->frameShape(), QFrame::HLine);
    EXPECT_EQ(part<QLabel>(views[0], "question")->text().toStdString(), question("a.txt"));
    const QLabel* secondQuestion = part<QLabel>(views[2], "question");
    EXPECT_EQ(secondQuestion->text().toStdString(), question("<b>b.txt</b>"));
    EXPECT_EQ(secondQuestion->textFormat(), Qt::PlainText) << "a file name is never markup";

    const std::vector<std::pair<const char*, const char*>> buttons = {
        {"keepBoth", "Keep Both"}, {"stop", "Stop"}, {"replace", "Replace"}};
    // Presses the lower panel before the upper one in each round, so the recorded order shows that
    // a click reaches its own panel's handler and not just the first panel's.
    for (const auto& [name, title] : buttons) {
        EXPECT_EQ(part<QPushButton>(views[2], name)->text(), title);
        part<QPushButton>(views[2], name)->click();
        part<QPushButton>(views[0], name)->click();
    }
    EXPECT_EQ(presses, (std::vector<std::string>{"second keepBoth", "first keepBoth", "second stop",
                                                 "first stop", "second replace", "first replace"}));

    window.setApplyAllHidden(first, true);
    auto* secondApplyAll = part<QCheckBox>(views[2], "applyAll");
    // The window is not shown in this test, so isVisible() would be false for both boxes;
    // isHidden() tells only whether a box was hidden explicitly.
    EXPECT_TRUE(part<QCheckBox>(views[0], "applyAll")->isHidden());
    EXPECT_FALSE(secondApplyAll->isHidden());
    EXPECT_EQ(secondApplyAll->text(), "Apply to all");
    secondApplyAll->click();
    EXPECT_TRUE(window.isApplyAllOn(second));
    EXPECT_FALSE(window.isApplyAllOn(first));

    // Return answers the topmost question.
    EXPECT_TRUE(part<QPushButton>(views[0], "replace")->isDefault());
    EXPECT_FALSE(part<QPushButton>(views[2], "replace")->isDefault());
}

TEST(QtReplaceWindow, AnAnswerMayRemoveItsOwnPanelAndTheWindowShrinksToFit) {
    QtReplaceWindow window;
    // The handlers below capture these ids by reference, because they are created before the calls
    // that return the ids. The zeros are replaced before any button is clicked.
    ReplaceWindow::ViewId first = 0;
    ReplaceWindow::ViewId separator = 0;
    ReplaceWindow::ViewId second = 0;
    const auto nothing = [] {};
    first = window.appendPanel({.keepBoth = nothing,
                                .stop =
                                    [&] {
                                        // Removes the panel whose button is still delivering its
                                        // click, so the window has to cope with losing the sender
                                        // in the middle of its own signal.
                                        window.removeView(first);
                                        window.removeView(separator);
                                    },
                                .replace = nothing});
    separator = window.appendSeparator();
    second = window.appendPanel({.keepBoth = nothing,
                                 .stop =
                                     [&] {
                                         window.removeView(second);
                                         // By now no question is left, which is what lets the
                                         // close succeed.
                                         window.close();
                                     },
                                 .replace = nothing});
    window.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int heightWithTwoPanels = window.height();

    part<QPushButton>(column(window).front(), "stop")->click();

    ASSERT_EQ(column(window).size(), 1u);
    // The new height is polled, as the resize may take effect only after events have been handled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.height() < heightWithTwoPanels; }, timeoutMs));
    // The default button has to pass to the panel that has become topmost, or Return would answer
    // nothing.
    EXPECT_TRUE(part<QPushButton>(column(window).front(), "replace")->isDefault());

    part<QPushButton>(column(window).front(), "stop")->click();

    EXPECT_TRUE(column(window).empty());
    EXPECT_FALSE(window.isVisible());
}

TEST(QtReplaceWindow, PresentTakesTheFocusAndOnlyAnsweringEveryQuestionClosesIt) {
    if (QGuiApplication::platformName() != "xcb") {
        GTEST_SKIP() << "needs an X11 display";
    }
    waypointer::testing::TestDisplay display;
    QWidget backdrop;
    backdrop.setWindowTitle("backdrop");
    backdrop.resize(600, 400);
    backdrop.show();
    // Another window must be active first; otherwise the check below could not tell that
    // presenting took the focus.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return display.activeWindow() == backdrop.winId(); }, timeoutMs));
    QtReplaceWindow window;
    std::vector<std::string> presses;
    const auto panel = window.appendPanel(recording("only", presses));
    window.setQuestion(panel, question("a.txt"));

    window.present();

    // Waits for both the display's view and Qt's own, since Qt learns of an activation through an
    // event that arrives later.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return display.activeWindow() == window.winId() &&
                   QApplication::activeWindow() == &window;
        },
        timeoutMs));
    // Closing through the window handle sends a close event, and false means that the event was
    // refused.
    EXPECT_FALSE(window.windowHandle()->close()) << "the title bar's close button";
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(presses.empty());

    // Removing the last panel without pressing a button is enough to let the same close call
    // succeed.
    window.removeView(panel);
    EXPECT_TRUE(window.windowHandle()->close()) << "nothing left to answer";
    EXPECT_FALSE(window.isVisible());
}

TEST(QtReplaceWindow, PictureOfTwoPanels) {
    QtReplaceWindow window;
    std::vector<std::string> presses;
    const auto panels = askAboutTwo(window, presses, "Quarterly report.pdf",
                                    "holiday-photos-2024-with-a-rather-long-name.jpeg");
    window.setApplyAllHidden(panels.second, true);
    window.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QImage picture = window.grab().toImage();

    std::filesystem::create_directories(WAYPOINTER_SCREENSHOT_DIR);
    EXPECT_TRUE(picture.save(QString(WAYPOINTER_SCREENSHOT_DIR) + "/replace-window.png"));
    // A grab is measured in device pixels and the window in points, so the two sizes agree at a
    // device pixel ratio of 1.
    EXPECT_EQ(picture.size(), window.size());
}

}  // namespace
