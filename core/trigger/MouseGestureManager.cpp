/*
 * Drives one reticle from several inputs: held modifier keys, an extra mouse button, a global
 * shortcut and touches. Modifiers and the alternative triggers show the reticle and then run a
 * separate pointer monitor that moves it, while the mouse button's own monitor delivers its drags
 * as well. Two fields carry the state between events: alternateTrigger_ names the source that
 * keeps the reticle open without modifiers, and monitoringMove_ tells that the pointer monitor is
 * in charge. The constructor registers the shortcut and the observer, but the modifier and button
 * monitors wait for startMonitors().
 */
#include "trigger/MouseGestureManager.hpp"

#include "hotkeys/CarbonKeyboardShortcuts.hpp"
#include "platform/MainQueue.hpp"
#include "reticle/ReticleManager.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

// The handlers and delegates all point back to this object, and reticleManager must not be null,
// as it is used at once.
MouseGestureManager::MouseGestureManager(Services services,
                                         std::unique_ptr<ReticleManager> reticleManager)
    : services_(services),
      reticleManager_(std::move(reticleManager)),
      modifierMonitor_(services_.eventMonitors, modifierMask,
                       [this](const OptionalEvent& event) { handleFlagsChanged(event); }),
      clickMonitor_(services_.eventMonitors, otherMouseMask,
                    [this](const OptionalEvent& event) { handleOtherMouse(event); }),
      eventMonitor_(services_.eventMonitors, pointerMask,
                    [this](const OptionalEvent& event) { handlePointerEvent(event); }),
      restToOneRecognizer_(services_.defaults) {
    // Without a touch service gestureMonitor_ stays empty, and the gesture code below has to check
    // for that.
    if (services_.touches) {
        gestureMonitor_.emplace(*services_.touches, [this](const TouchFrame& frame) {
            restToOneRecognizer_.handleTouches(frame);
        });
    }
    restToOneRecognizer_.setDelegate(this);
    reticleManager_->setDelegate(this);
    // Applies a changed gesture setting while the program runs, unlike the shortcut and the
    // button.
    gestureSelectedObserver_ = services_.notifications.addObserver(
        Notifications::gestureSelected, [this](const Notification&) { updateGestureMonitor(); });
    registerTriggerShortcut();
}

MouseGestureManager::~MouseGestureManager() {
    modifierMonitor_.stop();
    clickMonitor_.stop();
    eventMonitor_.stop();
    if (gestureMonitor_) {
        gestureMonitor_->stop();
    }
}

// The shortcut and its mode are read once: a change takes effect at the next launch.
void MouseGestureManager::registerTriggerShortcut() {
    Defaults& defaults = services_.defaults;
    const auto& shortcut = defaults.triggerShortcut().typedValue();
    if (!shortcut) {
        return;
    }
    auto& registry = services_.hotKeyRegistry;
    // In this mode the reticle lasts as long as the shortcut is held: pressing begins and
    // releasing performs. Otherwise each press toggles and the release does nothing.
    if (defaults.triggerDownUp().isUserEnabled()) {
        registry.registerHotKey(
            shortcut->keyCode, shortcut->modifiers,
            [this](const Shortcut&) {
                triggerBegan(TriggerSource::keyboardShortcutDownUp, triggerDistance());
            },
            [this](const Shortcut&) { triggerEnded(true); });
        return;
    }
    registry.registerHotKey(
        shortcut->keyCode, shortcut->modifiers,
        [this](const Shortcut&) {
            // A summoning that has not appeared yet (the pointer has not moved far enough, or
            // is not located yet) is still one to end.
            if (reticleManager_->isSummoning()) {
                triggerEnded(true);
            } else {
                triggerBegan(TriggerSource::keyboardShortcut, triggerDistance());
            }
        },
        [](const Shortcut&) {});
}

std::optional<float> MouseGestureManager::triggerDistance() const {
    return services_.defaults.triggerDistance().value();
}

void MouseGestureManager::startMonitors() {
    modifierMonitor_.start();
    updateGestureMonitor();
    // Read only here: a changed button takes effect at the next launch.
    if (triggerButtonNumber()) {
        clickMonitor_.start();
    }
}

// The setting holds the button number plus one; 0, and any negative value, means no button.
std::optional<std::int64_t> MouseGestureManager::triggerButtonNumber() const {
    const std::int64_t setting = services_.defaults.reticleMouseButton().value();
    // A setting of 3 stands for button 2, and 1 for button 0.
    return setting >= 1 ? std::optional(setting - 1) : std::nullopt;
}

// Turning the gesture off also drops a request for access still waiting, so that a grant
// given later cannot start a monitor nobody wants.
void MouseGestureManager::updateGestureMonitor() {
    if (services_.defaults.restToOneTouches().value() >= 1) {
        // A request still waiting for access does not count as running, so calling this again
        // replaces it with a new one.
        if (!isGestureMonitorRunning()) {
            startGestureMonitor();
        }
        return;
    }
    // Both ways to a later start are closed before the monitor is stopped: the waiting request and
    // the start already queued.
    accessibilityAuth_.reset();
    gestureMonitorStart_.cancel();
    if (gestureMonitor_) {
        gestureMonitor_->stop();
    }
}

void MouseGestureManager::startGestureMonitor() {
    if (!gestureMonitor_) {
        return;
    }
    if (!services_.touchpadAccess) {
        // The start is queued rather than made here, and kept in gestureMonitorStart_ so that
        // turning the gesture off can still cancel it.
        gestureMonitorStart_ =
            services_.mainQueue.asyncAfter(0, [this] { touchpadAccessGranted(); });
        return;
    }
    accessibilityAuth_ = std::make_unique<AccessibilityAuth>(*services_.touchpadAccess);
    const PermissionRequest request{"Waypointer",
                                    "Permission to read the touchpad is necessary in order to "
                                    "receive touchpad touch input for gestures.",
                                    CloseBehavior::closable,
                                    "Allow Waypointer to Read the Touchpad",
                                    "Closing this window leaves the gesture off. It turns on by "
                                    "itself once you have followed these steps and logged in "
                                    "again."};
    // A true result leads straight to the queued start; otherwise the start is left to the
    // callback, and accessibilityAuth_ must stay alive until then.
    if (accessibilityAuth_->promptIfNeeded(request, [this] { touchpadAccessGranted(); })) {
        gestureMonitorStart_ =
            services_.mainQueue.asyncAfter(0, [this] { touchpadAccessGranted(); });
    }
}

void MouseGestureManager::touchpadAccessGranted() {
    // Needs no check for an empty monitor, because startGestureMonitor returns before arranging
    // this call when there is none. Dropping the request afterwards ends what
    // isWaitingForTouchpadAccess() reports.
    gestureMonitor_->start();
    accessibilityAuth_.reset();
}

bool MouseGestureManager::hasModifierMatch(const Event& event) const {
    const std::uint64_t flags = event.modifierFlags & ModifierFlag::deviceIndependentMask;
    const auto reticleFlags = static_cast<std::uint64_t>(services_.defaults.reticleFlags().value());
    // A setting of 0 turns the modifier trigger off. Without this test, Caps Lock alone would
    // match it through the second comparison below.
    if (flags == 0 || reticleFlags == 0) {
        return false;
    }
    // The match is exact but for Caps Lock: with a setting of 0x80000, flags of 0x80000 and
    // 0x90000 match, while 0xa0000, with another modifier held, does not.
    return flags == reticleFlags || flags == (reticleFlags | capsLockRaw);
}

void MouseGestureManager::startMovingWithPointer() {
    // Runs again at each matching change of the flags; starting a running monitor replaces its
    // pair, so repeated calls do not pile up monitors.
    eventMonitor_.start();
    monitoringMove_ = true;
}

void MouseGestureManager::stopMovingWithPointer() {
    eventMonitor_.stop();
    monitoringMove_ = false;
}

void MouseGestureManager::pointerMovedToCurrentLocation(const std::optional<Offset>& motion) {
    // The position is asked for anew rather than taken from the event, which supplies only the
    // motion.
    const Point location = services_.pointer.mouseLocation();
    reticleManager_->pointerMoved(location.x, location.y, motion);
}

void MouseGestureManager::handleFlagsChanged(const OptionalEvent& event) {
    if (!event) {
        return;
    }
    if (hasModifierMatch(*event)) {
        reticleManager_->showReticle(std::nullopt);
        startMovingWithPointer();
        return;
    }
    // A toggled reticle ignores the modifier keys.
    if (alternateTrigger_ == TriggerSource::keyboardShortcut) {
        return;
    }
    // Reached at each change without a match, also while another alternative trigger is active:
    // letting go of a modifier during a held shortcut closes the reticle and performs the cell.
    reticleManager_->closeReticle(true);
    stopMovingWithPointer();
}

void MouseGestureManager::handlePointerEvent(const OptionalEvent& event) {
    if (!event) {
        return;
    }
    // An alternative trigger needs no modifiers held, so without the second condition the first
    // pointer movement would close its reticle.
    if (hasModifierMatch(*event) || alternateTrigger_) {
        pointerMovedToCurrentLocation(event->motion);
        return;
    }
    // The modifiers were released without the flags monitor noticing.
    reticleManager_->closeReticle(true);
    stopMovingWithPointer();
}

void MouseGestureManager::handleOtherMouse(const OptionalEvent& event) {
    // While the pointer monitor runs, the reticle belongs to another trigger and the button is
    // ignored. With no button set the optional is empty and equals no number, so the event is
    // dropped.
    if (!event || monitoringMove_ || event->buttonNumber != triggerButtonNumber()) {
        return;
    }
    switch (event->type) {
        case EventType::otherMouseDown:
            // The pointer monitor is deliberately not started: it would set monitoringMove_, and
            // the test above would then discard this button's drags and its release.
            reticleManager_->showReticle(std::nullopt);
            break;
        case EventType::otherMouseDragged:
            pointerMovedToCurrentLocation(event->motion);
            break;
        case EventType::otherMouseUp:
            reticleManager_->closeReticle(true);
            break;
        default:
            break;
    }
}

void MouseGestureManager::triggerBegan(TriggerSource source, std::optional<float> displayDistance) {
    // Set before the pointer monitor starts, since handlePointerEvent closes a reticle that has
    // neither a source nor matching modifiers.
    alternateTrigger_ = source;
    reticleManager_->showReticle(displayDistance);
    startMovingWithPointer();
}

void MouseGestureManager::triggerEnded(bool perform) {
    // Clears the source first, so that from here on the modifier keys count again, then closes and
    // stops following the pointer.
    alternateTrigger_.reset();
    reticleManager_->closeReticle(perform);
    stopMovingWithPointer();
}

void MouseGestureManager::reticleClosed() {
    // Forgets the source when the reticle closes by another way than triggerEnded. The pointer
    // monitor is not stopped here; the next pointer event without matching modifiers stops it.
    alternateTrigger_.reset();
}

}  // namespace waypointer
