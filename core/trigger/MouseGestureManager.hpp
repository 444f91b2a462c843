#pragma once

#include <memory>
#include <optional>

#include "access/AccessibilityAuth.hpp"
#include "foundation/NotificationCenter.hpp"
#include "platform/EventMonitorService.hpp"
#include "platform/PointerLocator.hpp"
#include "reticle/ReticleManagerDelegate.hpp"
#include "trigger/EventMonitor.hpp"
#include "trigger/EventTapListener.hpp"
#include "trigger/RestToOneRecognizer.hpp"
#include "trigger/TriggerSource.hpp"

namespace waypointer {

class CarbonKeyboardShortcuts;
class Defaults;
class ReticleManager;
struct Shortcut;

// The trigger manager: turns the summoning inputs (the modifier keys, the extra mouse button,
// the global shortcut, the touchpad gesture and the alternative triggers) into showing, moving
// and closing the reticle.
class MouseGestureManager : public TriggerDelegate, public ReticleManagerDelegate {
public:
    static constexpr EventMask modifierMask = 4096;
    static constexpr EventMask pointerMask = 106;
    static constexpr EventMask otherMouseMask = 0xe000000;
    static constexpr std::uint64_t capsLockRaw = 0x10000;

    // The manager copies this struct but not what it refers to, so the services must outlive the
    // manager.
    struct Services {
        EventMonitorService& eventMonitors;
        PointerLocator& pointer;
        Defaults& defaults;
        CarbonKeyboardShortcuts& hotKeyRegistry;
        NotificationCenter& notifications;
        MainQueue& mainQueue;
        // The touchpads' touches, absent where there are none to read; and what asks for the
        // access to read them, absent where none is needed.
        TouchEventService* touches;
        std::optional<AccessibilityAuth::Services> touchpadAccess;
    };

    // Takes ownership of the reticle manager, which must not be null: the constructor sets its
    // delegate at once.
    MouseGestureManager(Services services, std::unique_ptr<ReticleManager> reticleManager);
    ~MouseGestureManager() override;

    void startMonitors();

    void triggerBegan(TriggerSource source, std::optional<float> displayDistance) override;
    void triggerEnded(bool perform) override;
    void reticleClosed() override;

    void handleFlagsChanged(const OptionalEvent& event);
    void handlePointerEvent(const OptionalEvent& event);
    void handleOtherMouse(const OptionalEvent& event);

    ReticleManager& reticleManager() { return *reticleManager_; }
    RestToOneRecognizer& restToOneRecognizer() { return restToOneRecognizer_; }
    bool isGestureMonitorRunning() const { return gestureMonitor_ && gestureMonitor_->isRunning(); }
    bool isWaitingForTouchpadAccess() const { return accessibilityAuth_ != nullptr; }
    bool monitoringMove() const { return monitoringMove_; }
    std::optional<TriggerSource> alternateTrigger() const { return alternateTrigger_; }

private:
    bool hasModifierMatch(const Event& event) const;
    void updateGestureMonitor();
    void startGestureMonitor();
    void touchpadAccessGranted();
    void registerTriggerShortcut();
    void startMovingWithPointer();
    void stopMovingWithPointer();
    // `motion`: what the event says the device moved, when it says.
    void pointerMovedToCurrentLocation(const std::optional<Offset>& motion);
    std::optional<float> triggerDistance() const;
    std::optional<std::int64_t> triggerButtonNumber() const;

    // Declared before the monitors and the recognizer because their initializers read it.
    Services services_;
    std::unique_ptr<ReticleManager> reticleManager_;
    EventMonitor modifierMonitor_;
    EventMonitor clickMonitor_;
    EventMonitor eventMonitor_;
    RestToOneRecognizer restToOneRecognizer_;
    std::optional<EventTapListener> gestureMonitor_;
    std::unique_ptr<AccessibilityAuth> accessibilityAuth_;
    // The queued start of the gesture monitor, kept so that turning the gesture off can cancel it.
    ScheduledWork gestureMonitorStart_;
    Subscription gestureSelectedObserver_;
    // True while the pointer monitor runs; a summoning by the mouse button leaves it false.
    bool monitoringMove_ = false;
    // Empty when the modifier keys or the mouse button summoned the reticle.
    std::optional<TriggerSource> alternateTrigger_;
};

}  // namespace waypointer
