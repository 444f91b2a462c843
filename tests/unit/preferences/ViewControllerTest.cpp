/*
 * Drives the preferences window's controller with fakes in place of the settings store, the hot
 * key registry, the view and the application shell. A change enters either straight through
 * window() or by way of the fake view, and is then judged by what was written to the store, which
 * notifications were posted, which shell calls were made and what the view was told to show.
 * Loading reads the store, so settings that must be there at loading are seeded before the window
 * opens. Tests about hot keys also make the manager that registers them before opening.
 */
#include "preferences/ViewController.hpp"

#include <functional>

#include "hotkeys/HotKeys.hpp"
#include "hotkeys/ModifierEncoding.hpp"
#include "platform/DesktopSummonAction.hpp"
#include "preferences/PreferencesFixture.hpp"
#include "reticle/ReticleManager.hpp"
#include "trigger/MouseGestureManager.hpp"

namespace waypointer {
namespace {

using D = Directional;
using testing::PreferencesFixture;
using Strings = std::vector<std::string>;

// The flags are combined by or-ing and stored as one number. Command and option together are
// 0x180000, control alone is 0x40000, and function adds 0x800000, which gives the 0x980000
// expected further down.
constexpr std::uint64_t command = ModifierFlag::command;
constexpr std::uint64_t option = ModifierFlag::option;
constexpr std::uint64_t control = ModifierFlag::control;
constexpr std::uint64_t function = ModifierFlag::function;

// Adds a reticle manager to the preferences fixture for the tests in which the arrow keys are
// really registered. Tests that don't call keepArrowKeys run without one.
class ViewControllerTest : public PreferencesFixture {
protected:
    // The arrow keys registered for good with the modifier keys, and the reticle that does so.
    void keepArrowKeys(std::uint64_t flags) {
        // Both settings are seeded before the manager is made, so that it finds them when it
        // starts. For on/off settings like arrowKeysDisplays a stored 1 means on and 2 means
        // switched off.
        fakes.store.seed("reticleFlags", flags);
        fakes.store.seed("arrowKeysDisplays", 1);
        reticle_ = context().makeReticleManager();
    }
    // Asks for the left arrow alone, as a sample of the four keys. The registry works with another
    // encoding of the modifiers than the store, hence the conversion.
    bool arrowKeysRegisteredWith(std::uint64_t flags) const {
        return fakes.hotKeys.isRegistered(HotKeys::leftArrow, carbonModifiers(flags));
    }

    // Held by the fixture so that the manager, and the registrations it made, outlive
    // keepArrowKeys and last for the whole test body.
    std::unique_ptr<ReticleManager> reticle_;
};

// Each control, changed twice the same way: the first change writes its setting, the second
// writes nothing, and what follows the write happens both times.
TEST_F(ViewControllerTest, EveryControlWritesItsSettingAndTellsWhoMustKnow) {
    // The member named control is just the label of the row. The lambdas below are not members of
    // this struct, so control in them still means the modifier flag.
    struct Case {
        const char* control;
        std::function<void(PreferencesViewDelegate&)> change;
        std::string key;
        nlohmann::json stored;
        // What follows a single change. The loop makes the change twice and therefore expects this
        // list twice in a row.
        Strings then;
    };
    // The rows share one window and one store, so their order matters: "control unchecked" can
    // write 0 only because the row before stored 0x40000, and "hover off" needs the 800 that
    // "hover on" left behind. The sliders differ too: the safe area drops the fraction, 30.9
    // becoming 30, while the display distance keeps it and stores 7.6 as a float.
    const Case cases[] = {
        {"control checked",
         [](auto& w) { w.modifierChanged(control, true); },
         "reticleFlags",
         0x40000,
         {}},
        {"control unchecked",
         [](auto& w) { w.modifierChanged(control, false); },
         "reticleFlags",
         0,
         {}},
        {"gesture",
         [](auto& w) { w.selectGesture(3); },
         "restToOneTouches",
         3,
         {"gestureSelected"}},
        {"safe area",
         [](auto& w) { w.sliderChanged(DistanceSlider::safeArea, 30.9); },
         "safeAreaSize",
         30,
         {}},
        {"display distance",
         [](auto& w) { w.sliderChanged(DistanceSlider::minDist, 7.6); },
         "reticleDisplayMinDist",
         7.6f,
         {}},
        {"far ring",
         [](auto& w) { w.sliderChanged(DistanceSlider::far, 250); },
         "firstRingDist",
         250,
         {}},
        {"outer limit",
         [](auto& w) { w.sliderChanged(DistanceSlider::outerSafeArea, 600); },
         "outerSafeArea",
         600,
         {}},
        {"launch on login",
         [](auto& w) { w.checkboxToggled(BehaviourCheckbox::launchOnLogin, true); },
         "launchOnLogin",
         true,
         {"launchOnLogin on"}},
        {"hide tray icon",
         [](auto& w) { w.checkboxToggled(BehaviourCheckbox::hideMenuBarIcon, true); },
         "hideMenuBarIcon",
         true,
         {"installStatusItem"}},
        {"background",
         [](auto& w) { w.checkboxToggled(BehaviourCheckbox::showBackground, true); },
         "background",
         1,
         {"backgroundUpdated"}},
        {"hover on",
         [](auto& w) { w.checkboxToggled(BehaviourCheckbox::hover, true); },
         "hoverMillis",
         800,
         {}},
        {"hover off",
         [](auto& w) { w.checkboxToggled(BehaviourCheckbox::hover, false); },
         "hoverMillis",
         0,
         {}},
        {"reopen running apps",
         [](auto& w) { w.checkboxToggled(BehaviourCheckbox::launchActiveApps, true); },
         "relaunchActive",
         1,
         {}},
        {"all windows off",
         [](auto& w) { w.checkboxToggled(BehaviourCheckbox::bringWindowsFront, false); },
         "bringAllWindowsFront",
         2,
         {}},
        {"hide frontmost",
         [](auto& w) { w.checkboxToggled(BehaviourCheckbox::hideFrontmost, true); },
         "hideFrontmost",
         1,
         {}},
        {"badges",
         [](auto& w) { w.checkboxToggled(BehaviourCheckbox::showBadges, true); },
         "showBadges",
         1,
         {"showBadgesToggled"}},
        {"arrow keys",
         [](auto& w) { w.checkboxToggled(BehaviourCheckbox::arrowKeys, true); },
         "arrowKeysDisplays",
         1,
         {"arrowDisplaysToggled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Counted as a difference, since reticleFlags and hoverMillis each appear in two rows and
        // already have a write when the second of them starts.
        const int writesBefore = writesOf(c.key);
        // Emptied for each row, or the notifications and shell calls of earlier rows would be
        // counted as this one's.
        posted.clear();
        shell.calls.clear();
        c.change(window());
        c.change(window());
        // Two equal changes must add exactly one write: the second finds the value already stored.
        EXPECT_EQ(writesOf(c.key), writesBefore + 1);
        EXPECT_EQ(fakes.store.objectForKey(c.key), c.stored);
        // Notifications and shell calls are joined into one list. No row expects more than one
        // thing per change, so the order between the two sources doesn't matter: for "gesture" the
        // list is gestureSelected twice.
        Strings followed = posted;
        followed.insert(followed.end(), shell.calls.begin(), shell.calls.end());
        Strings expected = c.then;
        expected.insert(expected.end(), c.then.begin(), c.then.end());
        EXPECT_EQ(followed, expected);
    }
}

TEST_F(ViewControllerTest, TheGesturePopoversCheckboxSwitchesRelaunchingOnWake) {
    // The popover's checkbox is reached through the fake view, which keeps each message it was
    // told to show. Nothing is stored yet, so the first showing has the box unchecked.
    window().showInfo(InfoButton::gesture);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].checkboxTitle, "Relaunch Waypointer on Wake");
    EXPECT_FALSE(view.messages[0].checked);

    view.checkboxToggled(true);
    EXPECT_EQ(fakes.store.objectForKey("autoRestartOnWake"), 1);
    window().showInfo(InfoButton::gesture);
    EXPECT_TRUE(view.messages[1].checked) << "each showing shows the setting as it is now";
    // Unchecking stores 2, an explicit off, instead of removing the setting or writing 0.
    view.checkboxToggled(false);
    EXPECT_EQ(fakes.store.objectForKey("autoRestartOnWake"), 2);
    // One call for each toggle. Showing the popover twice added none.
    EXPECT_EQ(shell.calls, (Strings{"updateWakeRegistration", "updateWakeRegistration"}));
}

TEST_F(ViewControllerTest, InfoButtonsShowTheirTextsBesideThemselves) {
    for (InfoButton button :
         {InfoButton::appList, InfoButton::launchActiveApps, InfoButton::arrowKeys}) {
        window().showInfo(button);
        EXPECT_EQ(view.messages.back().button, button);
    }
    // Checked before the messages are indexed, since reading past the end would be undefined
    // behaviour. One message per button also shows that none was shown twice.
    ASSERT_EQ(view.messages.size(), 3u);
    EXPECT_NE(view.messages[0].text.find("from your file manager."), std::string::npos);
    EXPECT_NE(view.messages[1].text.find("un-minimize or  open"), std::string::npos);
    EXPECT_NE(view.messages[1].text.find("like Alt+Tab."), std::string::npos);
    EXPECT_NE(view.messages[2].text, view.messages[1].text);
}

// Each seed stands for a different rule of loading: a set of flags, a fraction, a number too large
// for the slider, a hover delay other than the usual one, an explicit on, an explicit off and a
// gesture.
TEST_F(ViewControllerTest, LoadingShowsTheStoredSettings) {
    fakes.store.seed("reticleFlags", 0x180000);
    fakes.store.seed("reticleDisplayMinDist", 7.6);
    // Far beyond what a 64-bit integer holds, so it must be limited before it is converted. The
    // slider is expected to show 1000000000.
    fakes.store.seed("outerSafeArea", 1e30);
    // Not the 800 that checking the box stores: a delay of 1 is enough for the box to show as on.
    fakes.store.seed("hoverMillis", 1);
    fakes.store.seed("relaunchActive", 1);
    fakes.store.seed("hideFrontmost", 2);
    fakes.store.seed("restToOneTouches", 4);
    open();

    // Unlike the behaviour checkboxes, the modifier boxes are all set, the ones that are off
    // included.
    EXPECT_EQ(view.modifiers, (std::map<std::uint64_t, bool>{{command, true},
                                                             {option, true},
                                                             {control, false},
                                                             {ModifierFlag::shift, false},
                                                             {function, false}}));
    // The safe area's 25 and the far ring's 200 were not seeded; they are the defaults. The slider
    // for the display distance shows 7 for the stored 7.6.
    EXPECT_EQ(view.sliders, (std::map<DistanceSlider, std::int64_t>{
                                {DistanceSlider::safeArea, 25},
                                {DistanceSlider::minDist, 7},
                                {DistanceSlider::far, 200},
                                {DistanceSlider::outerSafeArea, 1000000000}}));
    // Only boxes whose setting is on are touched: every box starts unchecked.
    EXPECT_EQ(view.checkboxes,
              (std::map<BehaviourCheckbox, bool>{{BehaviourCheckbox::hover, true},
                                                 {BehaviourCheckbox::launchActiveApps, true}}));
    // The item's index is the stored number itself. Any gesture but item 0 comes with its info
    // button, and the far controls stay hidden because the window starts without the far tab.
    EXPECT_EQ(view.gestureItem, 4);
    EXPECT_EQ(view.gestureInfoVisible, true);
    EXPECT_EQ(view.farControlsVisible, false);
    EXPECT_TRUE(fakes.store.writes.empty()) << "loading writes nothing";
}

// The user can remove the registration outside the program; the box shows what happens at
// the next login.
TEST_F(ViewControllerTest, TheLaunchOnLoginBoxShowsTheRegistrationNotTheStoredChoice) {
    fakes.store.seed("launchOnLogin", true);
    shell.launchOnLoginEnabled = false;
    open();
    // Asks with contains, because indexing the map would add the missing box and couldn't tell
    // "never touched" from "set to unchecked".
    EXPECT_FALSE(view.checkboxes.contains(BehaviourCheckbox::launchOnLogin));

    shell.launchOnLoginEnabled = true;
    // The registration is read while loading, so a change to it needs a fresh controller. That one
    // gets a view of its own, to keep the results of the first loading out of the check.
    testing::FakePreferencesView later;
    const auto loaded = context().makePreferencesViewController(later, shell);
    EXPECT_TRUE(later.checkboxes[BehaviourCheckbox::launchOnLogin]);
}

TEST_F(ViewControllerTest, TheNoGestureItemHidesItsInfoAndStillTells) {
    // Starts from a real gesture, so that choosing item 0 is a change and has something to write.
    fakes.store.seed("restToOneTouches", 3);
    window().selectGesture(0);
    EXPECT_EQ(fakes.store.objectForKey("restToOneTouches"), 0);
    EXPECT_EQ(view.gestureInfoVisible, false);
    EXPECT_EQ(posted, (Strings{"gestureSelected"}));

    fakes.store.seed("restToOneTouches", 2);
    context().defaults().restToOneTouches().setValue(2);
    // The setting was changed past the window here, so the controller learns of it through this
    // notification and shows both the item and its info again.
    context().notifications().post(Notifications::gestureSelectionReset);
    EXPECT_EQ(view.gestureItem, 2);
    EXPECT_EQ(view.gestureInfoVisible, true);
}

TEST_F(ViewControllerTest, TheFunctionKeyTakesTheArrowKeysAwayAndGivingItUpDoesNotBringThemBack) {
    keepArrowKeys(command | option);
    open();
    // Checked by hand, so that the false expected below has to come from the controller unchecking
    // it.
    view.checkboxes[BehaviourCheckbox::arrowKeys] = true;
    ASSERT_TRUE(arrowKeysRegisteredWith(command | option));

    // Adding function to command and option gives 0x980000. The arrow keys are switched off in the
    // same step: the box is disabled and unchecked, 2 is stored and the registrations are gone
    // instead of being renewed with the new set.
    view.toggleModifier(function, true);
    EXPECT_EQ(fakes.store.objectForKey("reticleFlags"), 0x980000);
    EXPECT_FALSE(view.arrowKeysEnabled);
    EXPECT_FALSE(view.checkboxes[BehaviourCheckbox::arrowKeys]);
    EXPECT_EQ(fakes.store.objectForKey("arrowKeysDisplays"), 2);
    EXPECT_TRUE(fakes.hotKeys.registrations.empty());
    EXPECT_EQ(posted, (Strings{"arrowDisplaysToggled"}));

    posted.clear();
    // The box can be used again but stays unchecked, and the setting stays at 2. With the arrow
    // keys off, a change of modifiers posts nothing, as there is nothing to register again.
    view.toggleModifier(function, false);
    EXPECT_TRUE(view.arrowKeysEnabled);
    EXPECT_FALSE(view.checkboxes[BehaviourCheckbox::arrowKeys]);
    EXPECT_EQ(fakes.store.objectForKey("arrowKeysDisplays"), 2);
    EXPECT_TRUE(fakes.hotKeys.registrations.empty());
    EXPECT_TRUE(posted.empty());
}

TEST_F(ViewControllerTest, AnyModifierChangeRegistersTheArrowKeysAgainWithTheNewSet) {
    keepArrowKeys(command | option);
    open();
    view.toggleModifier(control, true);
    // The old set has to be released, not just joined by the new one, or the arrow keys would
    // answer to both combinations.
    EXPECT_FALSE(arrowKeysRegisteredWith(command | option));
    EXPECT_TRUE(arrowKeysRegisteredWith(command | option | control));
    EXPECT_EQ(posted, (Strings{"arrowDisplaysToggled"}));

    // A change that changes nothing writes nothing, yet registers again.
    const auto writes = fakes.store.writes.size();
    view.toggleModifier(control, true);
    EXPECT_EQ(fakes.store.writes.size(), writes);
    EXPECT_EQ(posted, (Strings{"arrowDisplaysToggled", "arrowDisplaysToggled"}));
    EXPECT_TRUE(arrowKeysRegisteredWith(command | option | control));
}

TEST_F(ViewControllerTest, TheWindowSaysWhichHotKeysAnotherProgramHolds) {
    // One arrow key held with one set of modifiers is enough for the window to report the arrow
    // keys as a whole.
    fakes.hotKeys.taken.insert({HotKeys::upArrow, carbonModifiers(command | option)});
    keepArrowKeys(command | option);
    open();
    EXPECT_NE(view.hotKeyProblem.find("the arrow keys"), std::string::npos) << view.hotKeyProblem;

    // Adding control leads to a combination that isn't in the taken set, so the problem text has
    // to be cleared. Removing it returns to the held combination and the text must come back.
    view.toggleModifier(control, true);
    EXPECT_EQ(view.hotKeyProblem, "") << "the new modifier set is free";
    view.toggleModifier(control, false);
    EXPECT_NE(view.hotKeyProblem, "") << "the old set is known to be held";
}

// A desktop that summons through an action of its own holds the arrow keys itself: the window
// tells the action's state instead.
TEST_F(ViewControllerTest, WhereTheDesktopSummonsItSaysWhetherItsActionHasAShortcut) {
    // The combination is read from the member at each call, so the loop can change the shortcut
    // while the window stays open.
    struct SummonAction : DesktopSummonAction {
        std::string name() const override { return "Summon Waypointer"; }
        std::string settingsPlace() const override { return "the shortcut settings"; }
        std::optional<std::string> combination() const override { return shortcut; }
        std::optional<std::string> shortcut;
    } action;
    fakes.summonAction = &action;
    // The arrow keys are held as well, so that the usual complaint about them would show if the
    // action's state didn't take its place.
    fakes.hotKeys.taken.insert({HotKeys::upArrow, carbonModifiers(command | option)});
    keepArrowKeys(command | option);
    struct Case {
        std::optional<std::string> shortcut;
        std::string said;
    };
    const Case cases[] = {
        {std::nullopt,
         "\u201cSummon Waypointer\u201d has no shortcut yet: give it one in the shortcut settings, "
         "then hold it to summon Waypointer."},
        {"Meta+Space",
         "Hold Meta+Space (the shortcut \u201cSummon Waypointer\u201d) to summon Waypointer. "
         "Change it in the shortcut settings."},
    };
    open();
    for (const Case& c : cases) {
        action.shortcut = c.shortcut;
        // Toggling a modifier makes the window work out its text again with the new shortcut. The
        // second toggle goes back to the held combination, the one that would bring up the arrow
        // keys.
        view.toggleModifier(control, true);
        EXPECT_EQ(view.hotKeyProblem, c.said);
        view.toggleModifier(control, false);
        EXPECT_EQ(view.hotKeyProblem, c.said) << "the held arrow keys go unmentioned";
    }
}

TEST_F(ViewControllerTest, TheWindowSaysWhenTheTriggerShortcutIsHeld) {
    // The stored shortcut and the taken entry name the same key and modifiers, so registering the
    // trigger must fail.
    fakes.store.seed("triggerShortcut", R"({"keyCode": 49, "modifiers": 2304})");
    fakes.hotKeys.taken.insert({49, 2304});
    // Made before the window opens and kept until the end, so that the failed registration is
    // there to be reported while loading.
    const auto trigger = context().makeMouseGestureManager();
    open();
    EXPECT_NE(view.hotKeyProblem.find("keyboard shortcut"), std::string::npos);
    EXPECT_EQ(view.hotKeyProblem.find("arrow keys"), std::string::npos);
}

TEST_F(ViewControllerTest, TabsShowTheirOwnControls) {
    // Tab 1 shows the far controls and tab 0 the near ones. Both flags are checked each time,
    // since showing one group without hiding the other would leave them on top of each other.
    window().changeTabs(1);
    EXPECT_EQ(view.tab, 1);
    EXPECT_EQ(view.farControlsVisible, true);
    EXPECT_EQ(view.nearControlsVisible, false);
    window().changeTabs(0);
    EXPECT_EQ(view.tab, 0);
    EXPECT_EQ(view.farControlsVisible, false);
    EXPECT_EQ(view.nearControlsVisible, true);

    window().showAppList();
    EXPECT_EQ(shell.calls, (Strings{"openAppListWindow"}));
}

}  // namespace
}  // namespace waypointer
