/*
 * Plays the ways of summoning the reticle through fake services: held modifiers, a shortcut, an
 * extra mouse button and a touchpad gesture. A test seeds its settings, has the manager made and
 * its monitors started, then sends events and runs the queue so that queued work takes effect.
 * Moving the pointer selects a cell, and ending the summoning performs it, which shows as a launch
 * of the "right" application. The last tests cover permission to read the touchpad and changes of
 * the gesture setting while the program runs.
 */
#include "trigger/MouseGestureManager.hpp"

#include <limits>

#include "reticle/ReticleManager.hpp"
#include "reticle/ReticleViewController.hpp"
#include "support/ContextFixture.hpp"

namespace waypointer {
namespace {

using testing::ContextFixture;
namespace Flag = ModifierFlag;

constexpr std::uint64_t optionCommand = Flag::option | Flag::command;

// Summonings start with the pointer at (500, 500); the main set's right cell holds "right".
class MouseGestureManagerTest : public ContextFixture {
protected:
    // Only prepares the fakes. The context and manager are made later, so a test body can still
    // replace these seeds.
    void SetUp() override {
        fakes.store.seed("reticleFlags", static_cast<std::int64_t>(optionCommand));
        install("right");
        seedCells("mainReticleSpec", {{"id", 0}, {"r", appCell("right")}});
        fakes.pointer.location = {500, 500};
    }

    // Makes the manager and starts its monitors on the first call. Seeds meant for the start must
    // be in place by then, and events sent earlier have no manager to reach.
    MouseGestureManager& manager() {
        if (!manager_) {
            manager_ = context().makeMouseGestureManager();
            manager_->startMonitors();
        }
        return *manager_;
    }

    // Reports the whole set of modifiers now held, not a change, so leaving a flag out means that
    // its key was released.
    void flags(std::uint64_t modifierFlags) {
        manager();
        fakes.events.send(Event{EventType::flagsChanged, modifierFlags, 0});
        fakes.queue.runPending();
    }

    // Moves the pointer to the right of where the summoning began, beyond the panel.
    void pointerRight(std::uint64_t modifierFlags = 0, EventType type = EventType::mouseMoved) {
        // An event carries no position, so the fake pointer has to be moved before it is sent.
        // This helper does not make the manager; the test must have done so.
        fakes.pointer.location = {800, 500};
        fakes.events.send(Event{type, modifierFlags, 0});
        fakes.queue.runPending();
    }

    // Leaves the pointer where it is, and a drag needs its location set first. The button is the
    // event's number, which is one less than the stored setting.
    void otherMouse(EventType type, std::int64_t button) {
        manager();
        fakes.events.send(Event{type, 0, button});
        fakes.queue.runPending();
    }

    // N fingers rest, all but the first lift, and the first moves a little.
    void restThenLiftAllButOne(std::int64_t fingers) {
        manager();
        // Lets work queued by the manager's start run before the first touch arrives.
        fakes.queue.runPending();
        std::vector<Touch> resting;
        std::vector<Touch> lifting;
        // Fingers get the ids 1 to N and stand side by side: with three, x is 0.1, 0.2 and 0.3. In
        // the second list every id above 1 has ended, which leaves finger 1 on the pad.
        for (std::int64_t id = 1; id <= fingers; ++id) {
            const Touch touch{
                TouchPhase::stationary, id, {0.1 * static_cast<double>(id), 0.5}, {300, 200}};
            resting.push_back(touch);
            lifting.push_back(touch);
            if (id > 1) {
                lifting.back().phase = TouchPhase::ended;
            }
        }
        // Three frames at 0.0, 0.1 and 0.2: all fingers resting, all but one ending, then the
        // first one alone.
        touch(0.0, resting);
        touch(0.1, lifting);
        touch(0.2, {resting[0]});
    }

    // Uses the id of the finger that restThenLiftAllButOne leaves down, and a time after its last
    // frame.
    void liftLastFinger() { touch(0.5, {{TouchPhase::ended, 1, {0.1, 0.5}, {300, 200}}}); }

    void touch(double t, std::vector<Touch> touches) {
        fakes.touches.send({t, std::move(touches)});
        fakes.queue.runPending();
    }

    // Not const, because it makes the manager if a test has not done so yet.
    bool displayed() { return manager().reticleManager().reticleDisplayed(); }
    std::size_t launches() const { return launched().size(); }

    // Destroyed before the context and fakes of the base class, from which it was made.
    std::unique_ptr<MouseGestureManager> manager_;
};

TEST_F(MouseGestureManagerTest, HoldingTheModifierSetSummonsAndReleasingPerforms) {
    // One key of the two is not enough.
    flags(Flag::option);
    EXPECT_FALSE(displayed());
    flags(optionCommand);
    EXPECT_TRUE(displayed());
    EXPECT_TRUE(manager().monitoringMove());

    // The event has to carry the modifiers; without them it would count as a missed release and
    // close the reticle.
    pointerRight(optionCommand);
    EXPECT_EQ(manager().reticleManager().directional(), Directional::r);
    // Letting go of one key already breaks the set, which closes the panel and performs the
    // selected cell.
    flags(Flag::command);

    EXPECT_FALSE(displayed());
    EXPECT_FALSE(manager().monitoringMove());
    EXPECT_EQ(launches(), 1u);
}

TEST_F(MouseGestureManagerTest, CapsLockNeverBreaksAMatchButAnyOtherModifierCloses) {
    flags(optionCommand | Flag::capsLock);
    EXPECT_TRUE(displayed());
    pointerRight(optionCommand | Flag::capsLock);
    // An additional shift breaks the match just as a release does, so the selected cell is
    // performed.
    flags(optionCommand | Flag::capsLock | Flag::shift);
    EXPECT_FALSE(displayed());
    EXPECT_EQ(launches(), 1u);
}

TEST_F(MouseGestureManagerTest, WithoutAModifierSetTheKeysNeverSummon) {
    // Replaces the set seeded in SetUp, which works because flags() makes the manager only
    // afterwards.
    fakes.store.seed("reticleFlags", 0);
    flags(optionCommand);
    EXPECT_FALSE(displayed());
}

TEST_F(MouseGestureManagerTest, APointerEventWithoutTheModifiersClosesAMissedRelease) {
    flags(optionCommand);
    // The modifier event for the release never came, so the bare pointer event has to end the
    // summoning and remove the move monitor.
    pointerRight(0);
    EXPECT_FALSE(displayed());
    EXPECT_FALSE(manager().monitoringMove());
    EXPECT_FALSE(fakes.events.hasMonitorFor(EventType::mouseMoved));
}

TEST_F(MouseGestureManagerTest, ToggleShortcutShowsThenPerformsOnTheSecondPress) {
    fakes.store.seed("triggerShortcut", R"({"keyCode":49,"modifiers":2560})");
    // With no distance asked for, the press shows the panel before the pointer has moved.
    fakes.store.seed("triggerDistance", 0.0);
    manager();
    ASSERT_TRUE(fakes.hotKeys.isRegistered(49, 2560));

    fakes.hotKeys.press(49, 2560);
    EXPECT_TRUE(displayed());
    EXPECT_EQ(manager().alternateTrigger(), TriggerSource::keyboardShortcut);
    // Pointer events without modifiers steer a toggled reticle, where they would close one
    // summoned by held keys.
    pointerRight(0);
    EXPECT_EQ(manager().reticleManager().directional(), Directional::r);
    flags(Flag::shift);  // ignored by a toggled reticle
    EXPECT_TRUE(displayed());
    // The false stands for the key going up, which means nothing to a toggle; the second press
    // down is what performs.
    fakes.hotKeys.press(49, 2560, false);
    EXPECT_TRUE(displayed());

    fakes.hotKeys.press(49, 2560);
    fakes.queue.runPending();
    EXPECT_FALSE(displayed());
    EXPECT_EQ(launches(), 1u);
}

TEST_F(MouseGestureManagerTest, ASecondTogglePressBeforeThePanelAppearsDismissesTheSummoning) {
    fakes.store.seed("triggerShortcut", R"({"keyCode":49,"modifiers":2560})");
    // Holds the panel back until the pointer has moved far enough. The summoning has then begun,
    // as the stored origin shows, but nothing is on screen.
    fakes.store.seed("reticleDisplayMinDist", 5.0);
    manager();

    fakes.hotKeys.press(49, 2560);
    ASSERT_TRUE(manager().reticleManager().cursorOrigin().has_value());
    EXPECT_FALSE(displayed());
    fakes.hotKeys.press(49, 2560);
    // Dismissing clears both the origin and the trigger. If the origin stayed, the move below
    // could still bring up the panel.
    EXPECT_FALSE(manager().reticleManager().cursorOrigin().has_value());
    EXPECT_EQ(manager().alternateTrigger(), std::nullopt);

    // A later move shows nothing and, with no summoning left, performs nothing.
    pointerRight(0);
    EXPECT_FALSE(displayed());
    EXPECT_EQ(launches(), 0u);
}

TEST_F(MouseGestureManagerTest, HoldShortcutShowsOnKeyDownAndPerformsOnKeyUp) {
    fakes.store.seed("triggerShortcut", R"({"keyCode":49,"modifiers":2560})");
    // Switches the shortcut from toggling to holding, so the key going up performs the selection.
    fakes.store.seed("triggerDownUp", 1);
    manager();

    fakes.hotKeys.press(49, 2560);
    EXPECT_EQ(manager().alternateTrigger(), TriggerSource::keyboardShortcutDownUp);
    pointerRight(0);
    fakes.hotKeys.press(49, 2560, false);
    fakes.queue.runPending();
    EXPECT_EQ(launches(), 1u);
    // The trigger is forgotten at the end of the hold.
    EXPECT_EQ(manager().alternateTrigger(), std::nullopt);
}

TEST_F(MouseGestureManagerTest, ANegativeTriggerDistanceCountsAsNone) {
    fakes.store.seed("triggerShortcut", R"({"keyCode":49,"modifiers":2560})");
    fakes.store.seed("reticleDisplayMinDist", 5.0);
    fakes.store.seed("triggerDistance", -40.0);
    manager();

    fakes.hotKeys.press(49, 2560);
    // The -40 leaves the minimum distance at the 5 set above. The move of 300 below is past it, so
    // the panel appears.
    EXPECT_EQ(manager().reticleManager().minDist(), 5.0f);
    pointerRight(0);
    EXPECT_TRUE(displayed());
}

TEST_F(MouseGestureManagerTest, AShortcutThatDoesNotDecodeRegistersNothing) {
    // The text is valid JSON but lacks the modifiers, and half a shortcut must not be registered.
    fakes.store.seed("triggerShortcut", R"({"keyCode":49})");
    manager();
    EXPECT_TRUE(fakes.hotKeys.registrations.empty());
}

TEST_F(MouseGestureManagerTest, TheExtraMouseButtonSummonsDragsAndPerforms) {
    // The setting counts buttons from one and the events count from zero, so a stored 3 answers to
    // button 2.
    fakes.store.seed("reticleMouseButton", 3);
    otherMouse(EventType::otherMouseDown, 2);
    EXPECT_TRUE(manager().reticleManager().cursorOrigin().has_value());
    fakes.pointer.location = {800, 500};
    otherMouse(EventType::otherMouseDragged, 2);
    EXPECT_EQ(manager().reticleManager().directional(), Directional::r);
    otherMouse(EventType::otherMouseUp, 2);
    EXPECT_EQ(launches(), 1u);
    EXPECT_FALSE(manager().monitoringMove());
}

TEST_F(MouseGestureManagerTest, OtherButtonsAndModifierSummoningsIgnoreTheMouseButton) {
    fakes.store.seed("reticleMouseButton", 3);
    // The same number as the setting, but one button further on in the events' counting.
    otherMouse(EventType::otherMouseDown, 3);
    EXPECT_FALSE(manager().reticleManager().cursorOrigin().has_value());

    flags(optionCommand);
    // This is the chosen button, yet the summoning came from the modifiers, so its release must
    // not end it.
    otherMouse(EventType::otherMouseUp, 2);
    EXPECT_TRUE(displayed());
}

TEST_F(MouseGestureManagerTest, ANegativeMouseButtonIsNoButton) {
    // Subtracting one from the smallest 64-bit number overflows. Wrapped round it would become the
    // largest, which is the button sent below and would then match by accident.
    fakes.store.seed("reticleMouseButton", std::numeric_limits<std::int64_t>::min());
    otherMouse(EventType::otherMouseDown, std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(fakes.events.hasMonitorFor(EventType::otherMouseDown));
    EXPECT_FALSE(manager().reticleManager().cursorOrigin().has_value());
}

TEST_F(MouseGestureManagerTest, WithoutAMouseButtonTheClickMonitorNeverRuns) {
    manager();
    EXPECT_FALSE(fakes.events.hasMonitorFor(EventType::otherMouseDown));
}

TEST_F(MouseGestureManagerTest, AClickOnACellClosesAndTheNextPointerEventStopsMonitoring) {
    fakes.store.seed("triggerShortcut", R"({"keyCode":49,"modifiers":2560})");
    fakes.store.seed("triggerDistance", 0.0);
    manager();
    fakes.hotKeys.press(49, 2560);
    pointerRight(0);

    // The click performs its cell and ends the trigger at once, but leaves the move monitor
    // running.
    fakes.view.click(Directional::r);
    fakes.queue.runPending();
    EXPECT_EQ(launches(), 1u);
    EXPECT_EQ(manager().alternateTrigger(), std::nullopt);
    EXPECT_TRUE(manager().monitoringMove());

    // This event finds no reticle to steer and stops the monitor. The cell must not be performed a
    // second time.
    pointerRight(0);
    EXPECT_FALSE(manager().monitoringMove());
    EXPECT_EQ(launches(), 1u);
}

TEST_F(MouseGestureManagerTest, TheGestureSummonsTheRemainingFingerSteersAndLiftingPerforms) {
    fakes.store.seed("restToOneTouches", 3);
    // Granted before the manager starts, so the gesture monitor runs without a permission window.
    fakes.touchpadAccess.granted = true;
    restThenLiftAllButOne(3);
    EXPECT_TRUE(manager().isGestureMonitorRunning());
    EXPECT_TRUE(fakes.permissionWindows.made.empty());
    EXPECT_TRUE(displayed());
    EXPECT_EQ(manager().alternateTrigger(), TriggerSource::gesture);

    // The pointer follows the finger as usual, and its motion moves the selection.
    pointerRight(0);
    EXPECT_EQ(manager().reticleManager().directional(), Directional::r);
    // Lifting the last finger plays the part that releasing the keys plays for a modifier
    // summoning.
    liftLastFinger();
    EXPECT_FALSE(displayed());
    EXPECT_FALSE(manager().monitoringMove());
    EXPECT_EQ(launches(), 1u);
}

TEST_F(MouseGestureManagerTest, WithoutTouchpadAccessThePromptWaitsAndTheGestureStartsOnceGranted) {
    fakes.store.seed("restToOneTouches", 3);
    manager();
    fakes.queue.runPending();
    EXPECT_FALSE(manager().isGestureMonitorRunning());
    EXPECT_TRUE(manager().isWaitingForTouchpadAccess());
    ASSERT_EQ(fakes.permissionWindows.made.size(), 1u);
    const auto& window = *fakes.permissionWindows.made[0];
    EXPECT_EQ(window.request.message,
              "Permission to read the touchpad is necessary in order to receive touchpad touch "
              "input for gestures.");
    EXPECT_EQ(window.request.closeBehavior, CloseBehavior::closable);
    // Without access no gesture monitor runs, so these touches go unheard.
    restThenLiftAllButOne(3);
    EXPECT_FALSE(displayed());

    fakes.touchpadAccess.granted = true;
    // Access is polled, so the grant is noticed at the next poll, which closes the window and
    // starts the gesture.
    fakes.queue.advance(AccessibilityAuth::pollInterval);
    EXPECT_FALSE(window.open);
    EXPECT_FALSE(manager().isWaitingForTouchpadAccess());
    restThenLiftAllButOne(3);
    EXPECT_TRUE(displayed());
}

TEST_F(MouseGestureManagerTest, ChoosingTheGestureStartsAndStopsItsMonitor) {
    fakes.touchpadAccess.granted = true;
    manager();
    fakes.queue.runPending();
    // Access alone starts nothing while no gesture is chosen.
    EXPECT_EQ(fakes.touches.monitorCount(), 0u);

    context().defaults().restToOneTouches().setValue(3);
    // The manager acts on the notification, and the new monitor is looked for after the queue has
    // run.
    context().notifications().post(Notifications::gestureSelected);
    fakes.queue.runPending();
    EXPECT_EQ(fakes.touches.monitorCount(), 1u);
    context().defaults().restToOneTouches().setValue(4);
    context().notifications().post(Notifications::gestureSelected);
    fakes.queue.runPending();
    // Going from three fingers to four must not leave the old monitor beside the new one.
    EXPECT_EQ(fakes.touches.monitorCount(), 1u);

    context().defaults().restToOneTouches().setValue(0);
    context().notifications().post(Notifications::gestureSelected);
    // Stopping takes effect during the post, with no turn of the queue in between.
    EXPECT_EQ(fakes.touches.monitorCount(), 0u);
}

TEST_F(MouseGestureManagerTest, TurningTheGestureOffWhileAccessIsAskedForDropsTheRequest) {
    fakes.store.seed("restToOneTouches", 3);
    manager();
    ASSERT_TRUE(manager().isWaitingForTouchpadAccess());

    context().defaults().restToOneTouches().setValue(0);
    context().notifications().post(Notifications::gestureSelected);
    // Turning the gesture off also closes the permission window.
    EXPECT_EQ(fakes.permissionWindows.openCount(), 0u);
    fakes.touchpadAccess.granted = true;
    // A request still polling would find access granted here and start a monitor for a gesture
    // that is switched off.
    fakes.queue.advance(1);
    EXPECT_EQ(fakes.touches.monitorCount(), 0u);
}

}  // namespace
}  // namespace waypointer
