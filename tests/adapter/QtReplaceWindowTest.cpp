/*
 * Checks the window that asks what to do when a file or folder name is already taken, by driving
 * its real widgets. Small helpers build questions, read the window's layout from top to bottom,
 * find a panel's parts by object name, and record each button press as text, so a test can compare
 * the order of answers with an expected list. Panels are appended first, and the ids returned are
 * then used to set questions, hide the check box or remove a panel. The remaining tests cover
 * removal during a click, focus and closing on X11, and room for large text, and save pictures of
 * the result.
 */
#include "files/QtReplaceWindow.hpp"

#include <gtest/gtest.h>
#include <QAbstractButton>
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

// An upper bound only: the waits that use it return as soon as their condition holds.
constexpr int timeoutMs = 10000;

// The name goes into the text unchanged, so tests can compare a label with question(name).text. A
// folder question offers Merge and names it as the default; a file question names Keep Both.
ReplaceWindow::Question question(const std::string& name, bool folders = false) {
    return {
        .text = "A " + std::string(folders ? "folder" : "file") + " named “" + name +
                "” already exists in “Projects”.",
        .details = "Replace moves the one there to the trash.",
        .offersMerge = folders,
        .defaultButton = folders ? ReplaceWindow::Button::merge : ReplaceWindow::Button::keepBoth};
}

// The window's column, top to bottom.
std::vector<QWidget*> column(const QtReplaceWindow& window) {
    // Each entry is one layout item, so positions in the result match the order of appending:
    // panel, separator, panel gives indexes 0, 1 and 2. The list is a snapshot and has to be taken
    // again after a view is removed.
    std::vector<QWidget*> views;
    const QLayout* layout = window.layout();
    for (int index = 0; index < layout->count(); ++index) {
        views.push_back(layout->itemAt(index)->widget());
    }
    return views;
}

// Object names repeat from panel to panel, so the search starts at one panel rather than at the
// window. A missing part is reported by its name.
template <typename Part>
Part* part(const QWidget* panel, const char* name) {
    auto* found = panel->findChild<Part*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The actions keep a reference to presses, which has to outlive the window's use of them, but
// their own copy of the panel name. Pressing Stop in panel "first" appends "first stop".
ReplaceWindow::PanelActions recording(const std::string& panel, std::vector<std::string>& presses) {
    const auto press = [&presses, panel](const char* button) {
        return [&presses, panel, button] { presses.push_back(panel + " " + button); };
    };
    return {.keepBoth = press("keepBoth"),
            .merge = press("merge"),
            .stop = press("stop"),
            .replace = press("replace")};
}

struct TwoPanels {
    ReplaceWindow::ViewId first;
    ReplaceWindow::ViewId second;
};

// Two panels with a separator between them, asking about the two names.
TwoPanels askAboutTwo(QtReplaceWindow& window, std::vector<std::string>& presses,
                      const std::string& firstName, const std::string& secondName) {
    // The order of the three append calls is the order on screen. The first question is about a
    // file and the second about a folder, so one window shows a panel without Merge and one with
    // it.
    const auto first = window.appendPanel(recording("first", presses));
    window.appendSeparator();
    const auto second = window.appendPanel(recording("second", presses));
    window.setQuestion(first, question(firstName));
    window.setQuestion(second, question(secondName, true));
    return {first, second};
}

TEST(QtReplaceWindow, StacksPanelsAndSeparatorsInOrderEachAnsweringForItself) {
    QtReplaceWindow window;
    std::vector<std::string> presses;
    const auto [first, second] = askAboutTwo(window, presses, "a.txt", "<b>Photos</b>");

    EXPECT_EQ(window.windowTitle(), "Name Already in Use");
    const auto views = column(window);
    ASSERT_EQ(views.size(), 3u);
    const auto* separator = qobject_cast<const QFrame*>(views[1]);
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(separator->frameShape(), QFrame::HLine);
    EXPECT_EQ(part<QLabel>(views[0], "question")->text().toStdString(), question("a.txt").text);
    EXPECT_EQ(part<QLabel>(views[0], "details")->text().toStdString(), question("a.txt").details);
    // The text alone would compare equal even if the label rendered the tags as bold, so the
    // format is checked as well.
    const QLabel* secondQuestion = part<QLabel>(views[2], "question");
    EXPECT_EQ(secondQuestion->text().toStdString(), question("<b>Photos</b>", true).text);
    EXPECT_EQ(secondQuestion->textFormat(), Qt::PlainText) << "a file name is never markup";
    EXPECT_EQ(part<QLabel>(views[0], "picture")->accessibleName(), "Warning");

    // The window has not been shown, so isVisible would be false for every button; isHidden tells
    // whether this one was hidden explicitly.
    EXPECT_TRUE(part<QPushButton>(views[0], "merge")->isHidden()) << "a file can't be merged";
    EXPECT_FALSE(part<QPushButton>(views[2], "merge")->isHidden());
    const std::vector<std::pair<const char*, const char*>> buttons = {{"keepBoth", "&Keep Both"},
                                                                      {"merge", "&Merge"},
                                                                      {"stop", "&Stop"},
                                                                      {"replace", "&Replace"}};
    // The lower panel is clicked first in each round, so a mix-up between panels would change the
    // recorded order. click() works on a hidden button too, which is why "first merge" is among
    // the eight entries.
    for (const auto& [name, title] : buttons) {
        EXPECT_EQ(part<QPushButton>(views[2], name)->text(), title);
        part<QPushButton>(views[2], name)->click();
        part<QPushButton>(views[0], name)->click();
    }
    EXPECT_EQ(presses, (std::vector<std::string>{"second keepBoth", "first keepBoth",
                                                 "second merge", "first merge", "second stop",
                                                 "first stop", "second replace", "first replace"}));

    window.setApplyAllHidden(first, true);
    auto* secondApplyAll = part<QCheckBox>(views[2], "applyAll");
    EXPECT_TRUE(part<QCheckBox>(views[0], "applyAll")->isHidden());
    EXPECT_FALSE(secondApplyAll->isHidden());
    EXPECT_EQ(secondApplyAll->text(), "Apply to &all");
    secondApplyAll->click();
    EXPECT_TRUE(window.isApplyAllOn(second));
    EXPECT_FALSE(window.isApplyAllOn(first));

    // Return answers the topmost question with its safe answer, never Replace.
    EXPECT_TRUE(part<QPushButton>(views[0], "keepBoth")->isDefault());
    for (const char* name : {"merge", "stop", "replace"}) {
        EXPECT_FALSE(part<QPushButton>(views[0], name)->isDefault()) << name;
    }
    // The second question names Merge as its default, yet no button there may be the default while
    // another panel stands above it.
    for (const char* name : {"keepBoth", "merge", "stop", "replace"}) {
        EXPECT_FALSE(part<QPushButton>(views[2], name)->isDefault()) << name;
    }
}

TEST(QtReplaceWindow, AnAnswerMayRemoveItsOwnPanelAndTheWindowShrinksToFit) {
    QtReplaceWindow window;
    // Declared ahead of the panels because the Stop actions capture them by reference and read
    // them only when clicked, after the real ids have been assigned.
    ReplaceWindow::ViewId first = 0;
    ReplaceWindow::ViewId separator = 0;
    ReplaceWindow::ViewId second = 0;
    const auto nothing = [] {};
    first = window.appendPanel({.keepBoth = nothing,
                                .merge = nothing,
                                .stop =
                                    [&] {
                                        // Runs inside the click of a button that belongs to the
                                        // panel being removed.
                                        window.removeView(first);
                                        window.removeView(separator);
                                    },
                                .replace = nothing});
    separator = window.appendSeparator();
    second = window.appendPanel({.keepBoth = nothing,
                                 .merge = nothing,
                                 .stop =
                                     [&] {
                                         window.removeView(second);
                                         window.close();
                                     },
                                 .replace = nothing});
    window.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int heightWithTwoPanels = window.height();

    part<QPushButton>(column(window).front(), "stop")->click();

    ASSERT_EQ(column(window).size(), 1u);
    // The column is shorter at once, but the new height may come only after events are handled, so
    // it is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.height() < heightWithTwoPanels; }, timeoutMs));
    // The panel that moved up to the top now holds the default button.
    EXPECT_TRUE(part<QPushButton>(column(window).front(), "keepBoth")->isDefault());

    part<QPushButton>(column(window).front(), "stop")->click();

    EXPECT_TRUE(column(window).empty());
    EXPECT_FALSE(window.isVisible());
}

// Escape and the title bar's close button give the safe answer, Stop, for every question
// shown: the remaining items stay where they are.
TEST(QtReplaceWindow, PresentTakesTheFocusAndClosingAnswersStop) {
    if (QGuiApplication::platformName() != "xcb") {
        GTEST_SKIP() << "needs an X11 display";
    }
    waypointer::testing::TestDisplay display;
    // Another window holds the focus first, so present() has to take it over rather than find it
    // free.
    QWidget backdrop;
    backdrop.setWindowTitle("backdrop");
    backdrop.resize(600, 400);
    backdrop.show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return display.activeWindow() == backdrop.winId(); }, timeoutMs));
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "the close button");
        QtReplaceWindow window;
        std::vector<std::string> presses;
        std::vector<ReplaceWindow::ViewId> panels;
        // Keeps the recording actions but replaces Stop with one that also removes the front
        // panel. This relies on answers coming from top to bottom: the first leaves one id, the
        // second empties the list and closes the window.
        const auto stopRemoves = [&](const std::string& name) {
            ReplaceWindow::PanelActions actions = recording(name, presses);
            actions.stop = [&, name] {
                presses.push_back(name + " stop");
                window.removeView(panels.front());
                panels.erase(panels.begin());
                if (panels.empty()) {
                    window.close();
                }
            };
            return actions;
        };
        panels.push_back(window.appendPanel(stopRemoves("first")));
        window.setQuestion(panels.back(), question("a.txt"));
        panels.push_back(window.appendPanel(stopRemoves("second")));
        window.setQuestion(panels.back(), question("b.txt"));

        window.present();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The display and Qt can learn of the activation at different moments, so both
                // have to agree before any input is sent.
                return display.activeWindow() == window.winId() &&
                       QApplication::activeWindow() == &window;
            },
            timeoutMs));

        if (escape) {
            QTest::keyClick(&window, Qt::Key_Escape);
        } else {
            // Closes the native window rather than calling close() on the widget.
            window.windowHandle()->close();
        }

        // Exactly one Stop per panel, in order; a repeated answer would show as an extra entry.
        EXPECT_EQ(presses, (std::vector<std::string>{"first stop", "second stop"}));
        EXPECT_FALSE(window.isVisible());
    }
}

// With a 16-point font every text shows whole: the window grows from its content, a long
// name included, and no label or button gets less room than it needs.
TEST(QtReplaceWindow, NothingIsCutAtALargeFont) {
    // The font applies to the whole application, so it is put back at the end, after the inner
    // block has destroyed the window.
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSize(16);
    QApplication::setFont(large);
    {
        QtReplaceWindow window;
        std::vector<std::string> presses;
        const auto panels = askAboutTwo(window, presses, "Quarterly_report_for_the_board_2024.pdf",
                                        "Holiday photos");
        auto longDetails = question("Holiday photos", true);
        longDetails.details =
            "The one there is a folder with 40 items; the one you’re moving is a folder with 12 "
            "items. Merge moves the items of yours into it and asks about each name taken there. "
            "Replace moves the one there, with everything in it, to the trash.";
        window.setQuestion(panels.second, longDetails);
        window.present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Lets events that are already queued run before sizes are measured.
        QTest::qWait(0);

        EXPECT_GE(window.width(), window.sizeHint().width());
        EXPECT_GE(window.height(), window.sizeHint().height());
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) {
                continue;
            }
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_GE(label->width(), label->minimumSizeHint().width());
            // Wrapped text needs more height the narrower it is, so the height is asked for at the
            // width the label really got.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        }
        // Includes the check boxes as well as the push buttons.
        for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            if (button->isVisible()) {
                SCOPED_TRACE(button->text().toStdString());
                EXPECT_GE(button->width(), button->sizeHint().width());
                EXPECT_GE(button->height(), button->sizeHint().height());
            }
        }
        // Saving an image does not create its folder.
        std::filesystem::create_directories(WAYPOINTER_SCREENSHOT_DIR);
        window.grab().save(QString(WAYPOINTER_SCREENSHOT_DIR) + "/replace-window-large-font.png");
    }
    QApplication::setFont(before);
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
    // The image is measured in device pixels and the window in logical ones, so they are equal at
    // a scale of 1.
    EXPECT_EQ(picture.size(), window.size());
}

}  // namespace
