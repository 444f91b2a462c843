/*
 * Builds the preferences window and passes the user's changes to a delegate, while the setters put
 * given values into the controls. Small tables supply flags, titles and places; the build methods
 * turn them into widgets and record these in maps and arrays by the same keys, where the setters
 * find them again. Handlers do nothing while no delegate is set. The setters for check boxes and
 * the gesture block signals, so a value set by the program does not come back as a user's change.
 * The info buttons also serve as anchors for the message popovers.
 */
#include "preferences/QtPreferencesWindow.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Event.hpp"
#include "preferences/CentreMark.hpp"
#include "preferences/DistanceControl.hpp"
#include "preferences/MessageCheckboxPopover.hpp"
#include "preferences/MessagePopover.hpp"
#include "preferences/QtAppButton.hpp"
#include "reticle/IconResolver.hpp"

namespace waypointer::linux_platform {

namespace {

// One button's place in a 3 by 3 grid, counted from 0; row 1, column 1 is left out of the table
// because the centre mark goes there.
struct CellPlace {
    Directional d;
    const char* name;
    int row;
    int column;
};

constexpr CellPlace cellPlaces[] = {
    {Directional::tl, "Top left", 0, 0},  {Directional::t, "Top", 0, 1},
    {Directional::tr, "Top right", 0, 2}, {Directional::l, "Left", 1, 0},
    {Directional::r, "Right", 1, 2},      {Directional::bl, "Bottom left", 2, 0},
    {Directional::b, "Bottom", 2, 1},     {Directional::br, "Bottom right", 2, 2},
};

// The flag is the key under which the box is stored and reported; an & in the title marks the
// mnemonic letter.
struct ModifierBox {
    std::uint64_t flag;
    const char* title;
};

// Super and Alt are the keys X11 calls Mod4 and Mod1.
constexpr ModifierBox modifierBoxes[] = {
    {ModifierFlag::command, "S&uper"},   {ModifierFlag::option, "&Alt"},
    {ModifierFlag::control, "C&ontrol"}, {ModifierFlag::shift, "S&hift"},
    {ModifierFlag::function, "Fn"},
};

struct Gesture {
    std::int64_t tag;
    const char* title;
};

// The tag of each item is the number of resting fingers; 0 switches the gesture off.
constexpr Gesture gestures[] = {
    {0, "Off"}, {2, "Two fingers"}, {3, "Three fingers"}, {4, "Four fingers"}, {5, "Five fingers"},
};

// Ties a setting to its check box; the order of the table is the order on screen.
struct BehaviourBox {
    BehaviourCheckbox checkbox;
    const char* title;
};

// The mnemonic letters here are G, Y, K, C, M, D, S, B and I. They differ from one another and
// from those of the window's tabs, distances, modifier keys, app list button and gesture label, so
// a new entry needs a letter still free, such as J or V.
constexpr BehaviourBox behaviourBoxes[] = {
    {BehaviourCheckbox::launchOnLogin, "Launch Waypointer at lo&gin"},
    {BehaviourCheckbox::hideMenuBarIcon, "Hide the tra&y icon"},
    {BehaviourCheckbox::showBackground, "Show a bac&kground behind the cells"},
    {BehaviourCheckbox::hover, "Open a &cell by resting on it"},
    {BehaviourCheckbox::arrowKeys, "Show Waypointer with &modifier keys + arrow keys"},
    {BehaviourCheckbox::launchActiveApps, "Reopen apps that are alrea&dy running"},
    {BehaviourCheckbox::hideFrontmost, "Hide the frontmost app when it is cho&sen again"},
    {BehaviourCheckbox::bringWindowsFront, "&Bring all of an app's windows to the front"},
    {BehaviourCheckbox::showBadges, "Show notif&ication badges"},
};

// withInfo() looks names up with at(), which throws for a missing key, so a new info button needs
// an entry here.
const std::map<InfoButton, const char*> infoNames = {
    {InfoButton::appList, "About the app list"},
    {InfoButton::launchActiveApps, "About reopening running apps"},
    {InfoButton::arrowKeys, "About the arrow keys"},
    {InfoButton::gesture, "About the touchpad gesture"},
};

// smallDistance is the upper end of both near sliders, smallRing the lower end of both far ones,
// and largestRing the upper end of the far cells' distance alone.
constexpr int smallDistance = 100;
constexpr int smallRing = 50;
constexpr int largestRing = 600;
// The outer limit's setting switches the limit off from this value on.
constexpr int noOuterLimit = 1001;

}  // namespace

QtPreferencesWindow::QtPreferencesWindow() {
    setWindowTitle(tr("Waypointer Preferences"));
    auto* columns = new QHBoxLayout(this);
    columns->setSizeConstraint(QLayout::SetFixedSize);

    auto* left = new QVBoxLayout;
    tabs_ = new QTabWidget(this);
    tabs_->addTab(buildPositions(false), tr("&Near"));
    tabs_->addTab(buildPositions(true), tr("&Far"));
    // Connected after both tabs are in, so the change to the first tab while building is not
    // reported. The handler does not switch the distances itself: that happens through
    // setNearControlsVisible() and setFarControlsVisible().
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (delegate_) {
            delegate_->changeTabs(index);
        }
    });
    left->addWidget(tabs_);
    // The two tabs' distances take turns in one place as large as either, so switching tabs
    // leaves the window as it is.
    distanceStack_ = new QStackedWidget(this);
    nearControls_ = buildDistances({DistanceSlider::safeArea, DistanceSlider::minDist});
    farControls_ = buildDistances({DistanceSlider::far, DistanceSlider::outerSafeArea});
    distanceStack_->addWidget(nearControls_);
    distanceStack_->addWidget(farControls_);
    left->addWidget(distanceStack_);
    left->addWidget(buildAppListRow());
    left->addStretch();
    columns->addLayout(left);

    auto* right = new QVBoxLayout;
    right->addWidget(buildSummoning());
    right->addWidget(buildBehaviour());
    right->addStretch();
    columns->addLayout(right);
}

QtPreferencesWindow::~QtPreferencesWindow() = default;

// Makes one tab's page of eight buttons and stores each under indexOf() of its direction, the same
// index appButton() uses later.
QWidget* QtPreferencesWindow::buildPositions(bool far) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto& buttons = far ? farButtons_ : nearButtons_;
    const QString set = far ? tr("far") : tr("near");
    // The cells sit in columns 1 to 3, kept together by the stretching columns around them.
    for (const CellPlace& place : cellPlaces) {
        // Gives names such as "Top left, near", which tell the two tabs' buttons apart.
        auto* button = new QtAppButton(tr(place.name) + ", " + set, page);
        buttons[static_cast<std::size_t>(indexOf(place.d))] = button;
        grid->addWidget(button, place.row, place.column + 1);
    }
    // Must follow the loop, which fills buttons[0]; its size hint is passed on to the mark. Row 1,
    // column 2 is the middle, as the cells' columns are shifted by one.
    grid->addWidget(new CentreMark(buttons[0]->sizeHint(), page), 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(4, 1);
    return page;
}

// Lays out one tab's two sliders as a form. Each control is entered in distances_, where
// setSliderValue() finds it.
QWidget* QtPreferencesWindow::buildDistances(const std::array<DistanceSlider, 2>& sliders) {
    struct Range {
        const char* title;
        int minimum;
        int maximum;
    };
    static const std::map<DistanceSlider, Range> ranges = {
        {DistanceSlider::safeArea, {"Nothing selected &within", 0, smallDistance}},
        {DistanceSlider::minDist, {"Panel a&ppears after", 0, smallDistance}},
        {DistanceSlider::far, {"Far cells f&rom", smallRing, largestRing}},
        {DistanceSlider::outerSafeArea, {"Selection &ends beyond", smallRing, noOuterLimit}},
    };
    auto* group = new QWidget(this);
    auto* form = new QFormLayout(group);
    form->setContentsMargins(0, 0, 0, 0);
    for (const DistanceSlider slider : sliders) {
        const auto& [title, minimum, maximum] = ranges.at(slider);
        const bool outer = slider == DistanceSlider::outerSafeArea;
        const QString name = tr(title);
        // The control gets the title without its mnemonic mark, so "Far cells f&rom" becomes "Far
        // cells from"; the label keeps the mark. Only the outer limit gets a value that stands for
        // off.
        auto* control =
            new DistanceControl(QString(name).remove(QLatin1Char('&')), minimum, maximum,
                                outer ? std::optional(noOuterLimit) : std::nullopt, group);
        control->setChanged([this, slider](int points) {
            if (delegate_) {
                delegate_->sliderChanged(slider, points);
            }
        });
        auto* label = new QLabel(name + ":", group);
        // The label's mnemonic moves the focus to its buddy, here the slider.
        label->setBuddy(control->slider());
        form->addRow(label, control);
        distances_[slider] = control;
    }
    return group;
}

QWidget* QtPreferencesWindow::buildAppListRow() {
    auto* button = new QPushButton(tr("Show App &List…"), this);
    connect(button, &QPushButton::clicked, this, [this] {
        if (delegate_) {
            delegate_->showAppList();
        }
    });
    return withInfo(button, InfoButton::appList);
}

QWidget* QtPreferencesWindow::buildSummoning() {
    auto* group = new QGroupBox(tr("Summon Waypointer"), this);
    auto* column = new QVBoxLayout(group);
    // The keys' own box, so that a screen reader reads "Hold:" as the label of each.
    auto* hold = new QGroupBox(tr("Hold:"), group);
    hold->setFlat(true);
    // Named itself, or it would take the title of the box around it.
    hold->setAccessibleName(tr("Hold:"));
    auto* keys = new QHBoxLayout(hold);
    for (const ModifierBox& box : modifierBoxes) {
        auto* checkbox = new QCheckBox(tr(box.title), hold);
        const std::uint64_t flag = box.flag;
        connect(checkbox, &QCheckBox::toggled, this, [this, flag](bool checked) {
            if (delegate_) {
                delegate_->modifierChanged(flag, checked);
            }
        });
        keys->addWidget(checkbox);
        modifiers_[flag] = checkbox;
    }
    keys->addStretch();
    column->addWidget(hold);
    // X11 has no modifier for the function key: the keyboard handles it itself, so no program
    // sees it held. It stays checkable only to take a stored one out.
    QCheckBox* function = modifiers_.at(ModifierFlag::function);
    // setModifierChecked() enables the box again when it is told to check it.
    function->setEnabled(false);
    function->setToolTip(
        tr("The function key has no X11 modifier, so it cannot take part in summoning."));

    hotKeyProblem_ = new QWidget(group);
    auto* problem = new QHBoxLayout(hotKeyProblem_);
    problem->setContentsMargins(0, 0, 0, 0);
    auto* warning = new QLabel(hotKeyProblem_);
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    warning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize));
    problem->addWidget(warning, 0, Qt::AlignTop);
    hotKeyProblemText_ = new QLabel(hotKeyProblem_);
    hotKeyProblemText_->setWordWrap(true);
    hotKeyProblemText_->setTextFormat(Qt::PlainText);
    problem->addWidget(hotKeyProblemText_, 1);
    // A hidden widget takes no room in the layout; showHotKeyProblem() brings the row up when
    // there is a text to show.
    hotKeyProblem_->hide();
    column->addWidget(hotKeyProblem_);

    gesture_ = new QComboBox(group);
    for (const Gesture& item : gestures) {
        // The finger count travels as item data because it differs from the index: "Two fingers"
        // is at index 1 with tag 2.
        gesture_->addItem(tr(item.title), QVariant::fromValue(item.tag));
    }
    gesture_->setAccessibleName(tr("Touchpad gesture"));
    // Connected once the items are in, since adding the first one already changes the current
    // index.
    connect(gesture_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (delegate_) {
            delegate_->selectGesture(gesture_->itemData(index).toLongLong());
        }
    });
    auto* gestureRow = new QHBoxLayout;
    auto* gestureLabel = new QLabel(tr("&Touchpad: rest fingers, lift all but one:"), group);
    gestureLabel->setBuddy(gesture_);
    gestureRow->addWidget(gestureLabel);
    gestureRow->addWidget(withInfo(gesture_, InfoButton::gesture));
    gestureRow->addStretch();
    column->addLayout(gestureRow);
    return group;
}

QWidget* QtPreferencesWindow::buildBehaviour() {
    auto* group = new QGroupBox(tr("Behavior"), this);
    auto* column = new QVBoxLayout(group);
    for (const BehaviourBox& box : behaviourBoxes) {
        auto* checkbox = new QCheckBox(tr(box.title), group);
        const BehaviourCheckbox which = box.checkbox;
        connect(checkbox, &QCheckBox::toggled, this, [this, which](bool checked) {
            if (delegate_) {
                delegate_->checkboxToggled(which, checked);
            }
        });
        checkboxes_[which] = checkbox;
        // Two of the boxes get an info button; the rest go into the column as they are.
        if (which == BehaviourCheckbox::arrowKeys) {
            column->addWidget(withInfo(checkbox, InfoButton::arrowKeys));
        } else if (which == BehaviourCheckbox::launchActiveApps) {
            column->addWidget(withInfo(checkbox, InfoButton::launchActiveApps));
        } else {
            column->addWidget(checkbox);
        }
    }
    return group;
}

// The control with its info button right beside it.
QWidget* QtPreferencesWindow::withInfo(QWidget* control, InfoButton button) {
    // The row takes over the control's parent, which must be read before the control moves into
    // the row.
    auto* row = new QWidget(control->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    control->setParent(row);
    layout->addWidget(control);
    auto* info = new QToolButton(row);
    info->setIcon(
        themeIcon(QStringLiteral("dialog-information"), QStyle::SP_MessageBoxInformation));
    info->setAutoRaise(true);
    // A hidden info button keeps its room, so the window does not change size with it.
    QSizePolicy keepRoom = info->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    info->setSizePolicy(keepRoom);
    info->setAccessibleName(tr(infoNames.at(button)));
    info->setToolTip(tr(infoNames.at(button)));
    connect(info, &QToolButton::clicked, this, [this, button] {
        if (delegate_) {
            delegate_->showInfo(button);
        }
    });
    layout->addWidget(info);
    layout->addStretch();
    infoButtons_[button] = info;
    return row;
}

AppButtonView& QtPreferencesWindow::appButton(Directional d, bool far) {
    return *(far ? farButtons_ : nearButtons_)[static_cast<std::size_t>(indexOf(d))];
}

// Flags without a box are ignored. The blocker holds back toggled, so the delegate is not told of
// a change made here.
void QtPreferencesWindow::setModifierChecked(std::uint64_t flag, bool checked) {
    if (const auto found = modifiers_.find(flag); found != modifiers_.end()) {
        const QSignalBlocker quiet(found->second);
        found->second->setChecked(checked);
        // A checked function box is enabled so that the user can clear it; an unchecked one is
        // greyed out so that it cannot be chosen.
        if (flag == ModifierFlag::function) {
            found->second->setEnabled(checked);
        }
    }
}

// A tag that is not in the list, such as 1, gives index -1, which leaves the box with no item
// chosen.
void QtPreferencesWindow::selectGestureItem(std::int64_t tag) {
    const QSignalBlocker quiet(gesture_);
    gesture_->setCurrentIndex(gesture_->findData(QVariant::fromValue(tag)));
}

void QtPreferencesWindow::setGestureInfoVisible(bool visible) {
    infoButtons_.at(InfoButton::gesture)->setVisible(visible);
}

void QtPreferencesWindow::setSliderValue(DistanceSlider slider, std::int64_t value) {
    // Limits the value before narrowing it to int: 5000000000 becomes 1001, the outer limit's
    // value for off, and -5 becomes 0.
    const auto clamped = std::clamp<std::int64_t>(value, 0, noOuterLimit);
    distances_.at(slider)->setValue(static_cast<int>(clamped));
}

void QtPreferencesWindow::setCheckboxChecked(BehaviourCheckbox checkbox, bool checked) {
    QCheckBox* box = checkboxes_.at(checkbox);
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

void QtPreferencesWindow::setArrowKeysEnabled(bool enabled) {
    checkboxes_.at(BehaviourCheckbox::arrowKeys)->setEnabled(enabled);
}

// Signals are not blocked here, so a real change of tab reaches the delegate through changeTabs();
// selecting the current tab again does nothing.
void QtPreferencesWindow::selectTab(int index) {
    tabs_->setCurrentIndex(index);
}

// False does nothing: the stack shows one page at a time, so the far page leaves only when the
// near one is shown.
void QtPreferencesWindow::setFarControlsVisible(bool visible) {
    if (visible) {
        distanceStack_->setCurrentWidget(farControls_);
    }
}

// The mirror of setFarControlsVisible(); when one call passes true and the other false, their
// order makes no difference.
void QtPreferencesWindow::setNearControlsVisible(bool visible) {
    if (visible) {
        distanceStack_->setCurrentWidget(nearControls_);
    }
}

// An empty text hides the whole row, icon included.
void QtPreferencesWindow::showHotKeyProblem(const std::string& text) {
    hotKeyProblemText_->setText(QString::fromStdString(text));
    hotKeyProblem_->setVisible(!text.empty());
}

// The popover is made at the first message and used again for later ones. at() throws for an info
// button that was never built.
void QtPreferencesWindow::showMessage(InfoButton button, const std::string& text) {
    if (!messagePopover_) {
        messagePopover_ = new MessagePopover(this);
    }
    messagePopover_->showMessage(QString::fromStdString(text), infoButtons_.at(button));
}

// Uses a popover of its own, so either kind can exist without the other; the callback is moved on
// to it.
void QtPreferencesWindow::showCheckboxMessage(InfoButton button, const std::string& text,
                                              const std::string& checkboxTitle, bool checked,
                                              std::function<void(bool)> toggled) {
    if (!checkboxPopover_) {
        checkboxPopover_ = new MessageCheckboxPopover(this);
    }
    checkboxPopover_->showCheckboxMessage(QString::fromStdString(text),
                                          QString::fromStdString(checkboxTitle),
                                          infoButtons_.at(button), checked, std::move(toggled));
}

}  // namespace waypointer::linux_platform
