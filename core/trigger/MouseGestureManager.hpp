#pragma once

#include <memory>
#include <optional>

#include "platform/EventMonitorService.hpp"
#include "platform/PointerLocator.hpp"
#include "reticle/ReticleManagerDelegate.hpp"
#include "trigger/EventMonitor.hpp"
#include "trigger/TriggerSource.hpp"

namespace waypointer {

class CarbonKeyboardShortcuts;
class Defaults;
class ReticleManager;
struct Shortcut;

// The trigger manager: turns the summoning inputs (the modifier keys, the extra mouse button,
// the global shortcut and the alternative triggers) into showing, moving and closing the
// reticle.
class MouseGestureManager : public TriggerDelegate, public ReticleManagerDelegate {
public:
    static constexpr EventMask modifierMask = 4096;
    static constexpr EventMask pointerMask = 106;
    static constexpr EventMask otherMouseMask = 0xe000000;
    static constexpr std::uint64_t capsLockRaw = 0x10000;

    struct Services {
        EventMonitorService& eventMonitors;
        PointerLocator& pointer;
        Defaults& defaults;
        CarbonKeyboardShortcuts& hotKeyRegistry;
    };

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
    bool monitoringMove() const { return monitoringMove_; }
    std::optional<TriggerSource> alternateTrigger() const { return alternateTrigger_; }

private:
    bool hasModifierMatch(const Event& event) const;
    void registerTriggerShortcut();
    void startMovingWithPointer();
    void stopMovingWithPointer();
    void pointerMovedToCurrentLocation();
    std::optional<float> triggerDistance() const;
    std::optional<std::int64_t> triggerButtonNumber() const;

    Services services_;
    std::unique_ptr<ReticleManager> reticleManager_;
    EventMonitor modifierMonitor_;
    EventMonitor clickMonitor_;
    EventMonitor eventMonitor_;
    bool monitoringMove_ = false;
    std::optional<TriggerSource> alternateTrigger_;
};

}  // namespace waypointer
