/*
 * Fills the preferences view from the settings and the reticle's model, then carries the user's
 * changes back to them. The constructor loads the controls before it starts observing; afterwards
 * the view calls in as the delegate, and a notification is posted only once the setting or model
 * has changed, so that listeners read the new value. Position buttons report through setCell into
 * the model, while updates made in the reticle arrive at showUpdatedApp. The modifier flags are
 * read anew from the settings where needed, and decide both the arrow key box and the text about
 * refused shortcuts.
 */
#include "preferences/ViewController.hpp"

#include <algorithm>
#include <cmath>

#include "apps/InstalledApps.hpp"
#include "hotkeys/CarbonKeyboardShortcuts.hpp"
#include "hotkeys/HotKeys.hpp"
#include "hotkeys/ModifierEncoding.hpp"
#include "model/ReticleSpecModel.hpp"
#include "platform/DesktopSummonAction.hpp"
#include "preferences/PreferencesShell.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

namespace {

const std::string appListInfo =
    "Display a list of your applications that you can drag and drop into the Waypointer "
    "positions for quick configuration.\n\nIf your desired app is not listed, you can drag and "
    "drop it in from your file manager.";
// The two blanks after "or" belong to the text.
const std::string launchActiveAppsInfo =
    "Check this box to mimic dock or panel launching behavior where already running apps will "
    "un-minimize or  open a new window if there are none open, depending on the "
    "application.\n\nUncheck this box to bring the app frontmost like Alt+Tab.";
const std::string arrowKeysInfo =
    "As long as your configured modifier keys do not include fn, press your modifier keys + "
    "arrow keys to display Waypointer.";
const std::string gestureInfo =
    "In certain circumstances, Waypointer is unable to receive trackpad input from the desktop "
    "after sleep and must be relaunched.";
const std::string relaunchOnWakeTitle = "Relaunch Waypointer on Wake";

// The directions that get a button in each set, in the order the buttons are made.
constexpr std::array<Directional, 8> buttonOrder = outerDirectionals;

// A distance as a slider shows it: truncated toward zero. Values no slider reaches show as
// the nearest it does.
std::int64_t truncatedPoints(float value) {
    // std::clamp lets NaN through, and converting NaN to an integer is undefined, so it is dealt
    // with first. The limit keeps infinities and huge values within the integer's range: 12.9
    // gives 12, -3.7 gives -3 and infinity gives 1000000000.
    if (std::isnan(value)) {
        return 0;
    }
    constexpr float limit = 1.0e9f;
    return static_cast<std::int64_t>(std::clamp(value, -limit, limit));
}

}  // namespace

ViewController::ViewController(Services services, PreferencesView& view)
    : services_(services), view_(view) {
    // The view calls back into this object until the destructor clears the delegate, so the view
    // has to outlive the controller.
    view_.setDelegate(this);
    loadModifierCheckboxes();
    reloadGestureSelection();
    loadPositionButtons();
    loadSliders();
    loadCheckboxes();
    // The near tab is the one shown first.
    view_.setFarControlsVisible(false);
    // Observing starts once the buttons exist, because showUpdatedApp searches them.
    observeNotifications();
    // Picks up refusals that came before the observer was added.
    showHotKeyProblem();
}

ViewController::~ViewController() {
    view_.setDelegate(nullptr);
}

// A negative stored value counts as no modifiers. Cast directly, -1 would become a number with all
// 64 bits set, and every modifier would look chosen.
std::uint64_t ViewController::reticleFlags() const {
    return static_cast<std::uint64_t>(
        std::max<std::int64_t>(services_.defaults.reticleFlags().value(), 0));
}

void ViewController::loadModifierCheckboxes() {
    const std::uint64_t flags = reticleFlags();
    // Both states are written, so the boxes match the settings whatever they showed before.
    for (const std::uint64_t flag : modifierFlags) {
        view_.setModifierChecked(flag, (flags & flag) != 0);
    }
}

// Runs at loading and again when the gesture selection is reset elsewhere, so the selected item
// and the info's visibility both come from the stored value. A stored 0 hides the info.
void ViewController::reloadGestureSelection() {
    const std::int64_t touches = services_.defaults.restToOneTouches().value();
    view_.selectGestureItem(touches);
    view_.setGestureInfoVisible(touches != 0);
}

// The catalogue is refreshed first, so that the buttons' menus list current applications.
void ViewController::loadPositionButtons() {
    services_.installedApps.refresh();
    loadButtons(appButtons_, false);
    loadButtons(farButtons_, true);
}

// An empty far cell shows as empty: the main set is not consulted.
void ViewController::loadButtons(std::vector<std::unique_ptr<AppButton>>& buttons, bool far) {
    const ReticleSpec& spec = far ? services_.model.farSpec() : services_.model.mainSpec();
    for (const Directional d : buttonOrder) {
        // Each call appends, so a set is to be loaded once: a second load would leave duplicates,
        // and showUpdatedApp would find the older buttons.
        auto button =
            std::make_unique<AppButton>(services_.buttons, view_.appButton(d, far), rawValue(d));
        button->showAction(spec.actionAt(d));
        if (far) {
            // The near and far buttons of one direction have the same tag. The offset keeps their
            // bookmark identifiers apart, so that giving up a file in one set does not name the
            // other set's bookmark.
            button->setId(rawValue(d) + farIdentifierOffset);
        }
        // The tag does not tell the two sets apart, so the callback carries that choice by value.
        button->setSelectionComplete(
            [this, far](int tag, const OptionalAction& action) { setCell(far, tag, action); });
        buttons.push_back(std::move(button));
    }
}

// Passes a button's choice to the model, an absent Action included. A tag that names no direction
// is ignored and nothing is posted.
void ViewController::setCell(bool far, int tag, const OptionalAction& action) {
    const auto d = directionalFromRaw(tag);
    if (!d) {
        return;
    }
    if (far) {
        services_.model.setFarAction(action, *d);
    } else {
        services_.model.setMainAction(action, *d);
    }
    services_.notifications.post(Notifications::appsUpdated);
}

// The float distances lose their fraction on the way to the slider, so 40.7 shows as 40, but
// nothing is stored here and the settings keep the exact value. The safe area is stored as a whole
// number and needs no such step.
void ViewController::loadSliders() {
    Defaults& defaults = services_.defaults;
    view_.setSliderValue(DistanceSlider::safeArea, defaults.safeAreaSize().value());
    view_.setSliderValue(DistanceSlider::minDist,
                         truncatedPoints(defaults.reticleDisplayMinDist().value()));
    view_.setSliderValue(DistanceSlider::far, truncatedPoints(defaults.firstRingDist().value()));
    view_.setSliderValue(DistanceSlider::outerSafeArea,
                         truncatedPoints(defaults.outerSafeArea().value()));
}

// Every box starts unchecked; loading only checks.
void ViewController::loadCheckboxes() {
    Defaults& defaults = services_.defaults;
    // Launch on login is asked of the shell and not read from the setting, since the registration
    // can change outside the program. Hover has no switch of its own: a positive hoverMillis
    // counts as on.
    const std::pair<BehaviourCheckbox, bool> checked[] = {
        {BehaviourCheckbox::launchOnLogin, services_.shell.isLaunchOnLoginEnabled()},
        {BehaviourCheckbox::hideMenuBarIcon, defaults.hideMenuBarIcon().value()},
        {BehaviourCheckbox::launchActiveApps, defaults.relaunchActive().isUserEnabled()},
        {BehaviourCheckbox::bringWindowsFront, defaults.bringAllWindowsFront().isUserEnabled()},
        {BehaviourCheckbox::hideFrontmost, defaults.hideFrontmost().isUserEnabled()},
        {BehaviourCheckbox::showBackground, defaults.background().isUserEnabled()},
        {BehaviourCheckbox::hover, defaults.hoverMillis().value() > 0},
        {BehaviourCheckbox::arrowKeys, defaults.arrowKeysDisplays().isUserEnabled()},
        {BehaviourCheckbox::showBadges, defaults.showBadges().isUserEnabled()},
    };
    for (const auto& [checkbox, on] : checked) {
        if (on) {
            view_.setCheckboxChecked(checkbox, true);
        }
    }
}

// The handlers capture this object, so the subscriptions kept in observers_ must not outlast the
// controller.
void ViewController::observeNotifications() {
    auto& center = services_.notifications;
    observers_.push_back(
        center.addObserver(Notifications::appUpdatedInReticle, [this](const Notification& note) {
            // The pointer form of any_cast gives null for an object of another type, so such a
            // notification is passed over instead of throwing.
            if (const auto* update = std::any_cast<AppUpdate>(&note.object)) {
                showUpdatedApp(*update);
            }
        }));
    observers_.push_back(
        center.addObserver(Notifications::gestureSelectionReset,
                           [this](const Notification&) { reloadGestureSelection(); }));
    // Refusals can also come while the window is in use, so the text is worked out anew at each
    // one.
    observers_.push_back(
        services_.hotKeyRegistry.addRefusalObserver([this] { showHotKeyProblem(); }));
}

// Sets or clears one bit and leaves the others alone: with flags 0b0101, checking 0b0010 gives
// 0b0111 and unchecking 0b0001 gives 0b0100. The result is stored before the two calls at the end,
// because they read the flags from the settings again.
void ViewController::modifierChanged(std::uint64_t flag, bool checked) {
    const std::uint64_t flags = reticleFlags();
    const std::uint64_t changed = checked ? flags | flag : flags & ~flag;
    if (changed != flags) {
        services_.defaults.reticleFlags().setValue(static_cast<std::int64_t>(changed));
    }
    updateArrowKeysAvailability();
    showHotKeyProblem();
}

// The function modifier rules out the arrow keys, so choosing it disables their box and switches
// the setting off. Taking the modifier away enables the box again but leaves the setting off until
// the user checks it.
void ViewController::updateArrowKeysAvailability() {
    const bool function = (reticleFlags() & ModifierFlag::function) != 0;
    view_.setArrowKeysEnabled(!function);
    auto& arrowKeys = services_.defaults.arrowKeysDisplays();
    if (!arrowKeys.isUserEnabled()) {
        return;
    }
    if (function) {
        view_.setCheckboxChecked(BehaviourCheckbox::arrowKeys, false);
        arrowKeys.setBool(false);
    }
    // Reached when the setting was on at entry, even if it stays on, because the modifiers the
    // keys go with may have changed. The old registrations are given up before the notification,
    // so that listeners do not act while they are still held.
    services_.hotKeys.unregisterDirectionKeys();
    services_.notifications.post(Notifications::arrowDisplaysToggled);
}

void ViewController::selectGesture(std::int64_t tag) {
    auto& touches = services_.defaults.restToOneTouches();
    touches.setValue(tag);
    // Follows the value read back from the settings, not the tag passed in.
    view_.setGestureInfoVisible(touches.value() != 0);
    services_.notifications.post(Notifications::gestureSelected);
}

// Stores the distance without posting a notification. The safe area is cut to a whole number, so
// 12.9 is kept as 12, while the other distances keep their fraction as floats.
void ViewController::sliderChanged(DistanceSlider slider, double value) {
    Defaults& defaults = services_.defaults;
    const auto points = static_cast<float>(value);
    switch (slider) {
        case DistanceSlider::safeArea:
            defaults.safeAreaSize().setValue(static_cast<std::int32_t>(value));
            break;
        case DistanceSlider::minDist:
            defaults.reticleDisplayMinDist().setValue(points);
            break;
        case DistanceSlider::far:
            defaults.firstRingDist().setValue(points);
            break;
        case DistanceSlider::outerSafeArea:
            defaults.outerSafeArea().setValue(points);
            break;
    }
}

void ViewController::checkboxToggled(BehaviourCheckbox checkbox, bool checked) {
    Defaults& defaults = services_.defaults;
    NotificationCenter& center = services_.notifications;
    switch (checkbox) {
        case BehaviourCheckbox::launchOnLogin:
            // The shell changes the actual registration, and loadCheckboxes asks the shell for it
            // later, not the setting stored next.
            services_.shell.setLaunchOnLogin(checked);
            defaults.launchOnLogin().setValue(checked);
            break;
        case BehaviourCheckbox::hideMenuBarIcon:
            // Stored first, because the shell shows or hides the tray item by what the setting
            // says.
            defaults.hideMenuBarIcon().setValue(checked);
            services_.shell.installStatusItem();
            break;
        case BehaviourCheckbox::showBackground:
            defaults.background().setBool(checked);
            center.post(Notifications::backgroundUpdated);
            break;
        case BehaviourCheckbox::hover:
            // Unchecking stores 0, which loadCheckboxes reads as off. Checking stores the fixed
            // value, so a different one kept before does not come back.
            defaults.hoverMillis().setValue(checked ? hoverMillisWhenChecked : 0);
            break;
        case BehaviourCheckbox::launchActiveApps:
            defaults.relaunchActive().setBool(checked);
            break;
        case BehaviourCheckbox::bringWindowsFront:
            defaults.bringAllWindowsFront().setBool(checked);
            break;
        case BehaviourCheckbox::hideFrontmost:
            defaults.hideFrontmost().setBool(checked);
            break;
        case BehaviourCheckbox::showBadges:
            defaults.showBadges().setBool(checked);
            center.post(Notifications::showBadgesToggled);
            break;
        case BehaviourCheckbox::arrowKeys:
            defaults.arrowKeysDisplays().setBool(checked);
            center.post(Notifications::arrowDisplaysToggled);
            break;
    }
}

// Index 1 is the far tab, and any other index shows the near controls. Both visibilities are set,
// so that one set is hidden as the other appears.
void ViewController::changeTabs(int index) {
    view_.selectTab(index);
    const bool far = index == 1;
    view_.setFarControlsVisible(far);
    view_.setNearControlsVisible(!far);
}

void ViewController::showAppList() {
    services_.shell.openAppListWindow();
}

void ViewController::showInfo(InfoButton button) {
    switch (button) {
        case InfoButton::appList:
            view_.showMessage(button, appListInfo);
            break;
        case InfoButton::launchActiveApps:
            view_.showMessage(button, launchActiveAppsInfo);
            break;
        case InfoButton::arrowKeys:
            view_.showMessage(button, arrowKeysInfo);
            break;
        case InfoButton::gesture:
            // The box opens with the stored setting. The callback writes the setting before it
            // calls the shell, because the wake registration follows it.
            view_.showCheckboxMessage(button, gestureInfo, relaunchOnWakeTitle,
                                      services_.defaults.autoRestartOnWake().isUserEnabled(),
                                      [this](bool on) {
                                          services_.defaults.autoRestartOnWake().setBool(on);
                                          services_.shell.updateWakeRegistration();
                                      });
            break;
    }
}

// Shows a cell that was changed in the reticle. showAction does not run the button's
// selectionComplete, so the change is neither written to the model again nor announced with
// appsUpdated. Marking the menu has an effect only after the button's first click, when there is a
// menu.
void ViewController::showUpdatedApp(const AppUpdate& update) {
    const auto& buttons = update.far ? farButtons_ : appButtons_;
    // Tags are unique only within a set, which is why the set is picked first. An update for a
    // direction without a button is dropped.
    const auto found =
        std::find_if(buttons.begin(), buttons.end(), [&](const std::unique_ptr<AppButton>& b) {
            return b->tag() == rawValue(update.directional);
        });
    if (found == buttons.end()) {
        return;
    }
    (*found)->showAction(update.action);
    (*found)->markAppInMenu(update.installedApp);
}

void ViewController::showHotKeyProblem() {
    // The text is passed on even when empty, so that a problem which is over does not stay in the
    // view.
    view_.showHotKeyProblem(hotKeyProblem());
}

// Where the desktop summons Waypointer through an action of its own, its shortcuts hold the
// modifier keys with the arrow keys by design; what matters is whether the action has a key.
std::string ViewController::summonActionState(const DesktopSummonAction& action) {
    const std::string name = "\u201c" + action.name() + "\u201d";
    // An action named Show with the combination Super+W and the place Keyboard Settings gives:
    // Hold Super+W (the shortcut “Show”) to summon Waypointer. Change it in Keyboard Settings.
    if (const auto combination = action.combination()) {
        return "Hold " + *combination + " (the shortcut " + name +
               ") to summon Waypointer. Change it in " + action.settingsPlace() + ".";
    }
    return name + " has no shortcut yet: give it one in " + action.settingsPlace() +
           ", then hold it to summon Waypointer.";
}

// Otherwise only refusals of the combinations in use now count: those of the current modifier keys
// with a navigation key, and the trigger shortcut.
std::string ViewController::hotKeyProblem() const {
    const auto& refused = services_.hotKeyRegistry.refusedShortcuts();
    // The flags are converted because the refused shortcuts hold their modifiers in the Carbon
    // encoding.
    const std::int64_t modifiers = carbonModifiers(reticleFlags());
    std::optional<std::string> navigationKeys;
    for (const Shortcut& shortcut : refused) {
        // The modifiers must match exactly, which leaves out refusals of combinations the user has
        // since moved away from. The arrow test relies on the arrow key codes forming one range
        // from leftArrow to upArrow. The loop does not stop at a match, so among several the last
        // one decides which keys are named.
        if (shortcut.modifiers == modifiers && HotKeys::directionForKeyCode(shortcut.keyCode)) {
            const bool arrow =
                shortcut.keyCode >= HotKeys::leftArrow && shortcut.keyCode <= HotKeys::upArrow;
            navigationKeys = arrow ? "the arrow keys" : "H, J, K and L";
        }
    }
    std::string problem;
    // With a summon action its state takes the place of the navigation key message, even if such
    // keys were refused. The trigger shortcut is still looked at afterwards.
    if (const DesktopSummonAction* action = services_.summonAction) {
        problem = summonActionState(*action);
    } else if (navigationKeys) {
        problem = "Another program holds these modifier keys together with " + *navigationKeys +
                  ": Waypointer cannot use them to show or steer its panel.";
    }
    const auto& trigger = services_.defaults.triggerShortcut().typedValue();
    if (trigger && std::find(refused.begin(), refused.end(), *trigger) != refused.end()) {
        // The line break goes in only after an earlier text, so the trigger's message can stand
        // alone or as a second line.
        problem += problem.empty() ? "" : "\n";
        problem +=
            "Another program holds Waypointer's keyboard shortcut: pressing it does not "
            "summon Waypointer.";
    }
    return problem;
}

}  // namespace waypointer
