#pragma once

#include <memory>
#include <stdexcept>

#include "DesktopSession.hpp"
#include "foundation/Subscription.hpp"

namespace waypointer {

class Log;
class MainQueue;

namespace linux_platform {
class LayerShellOverlay;
class LayerShellReticleWindow;
class LinuxWorkspace;
class PlasmaSummonAction;
class SwayIpc;
class SwayModifierBindings;
class WaylandDisplay;
class WaylandEventMonitorService;
class WaylandPointerLocator;
class XdgActivationTokens;
}  // namespace linux_platform

// A Wayland compositor with layer-shell: the panel and the input of a summoning come through
// overlays on a connection of the program's own, running applications through wlroots'
// foreign-toplevel list, and the triggers through sway's run-time bindings where sway runs, or
// Plasma's global shortcuts (key combinations only, and the action "Summon Waypointer" for the
// held modifier set). Elsewhere the triggers are the compositor's to bind to the program's URL
// requests.
class WaylandSession : public DesktopSession {
public:
    // Thrown when the compositor lacks what the panel needs; its text tells the user what to do.
    class Unsupported : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    WaylandSession(MainQueue& queue, Log& log);
    ~WaylandSession() override;

    EventMonitorService& eventMonitors() override;
    PointerLocator& pointer() override;
    HotKeyService& hotKeys() override;
    Workspace& workspace() override;
    ReticleWindow& reticleWindow() override;
    ReticleView& reticleView() override;
    DesktopSummonAction* summonAction() override;
    void settingsReady(Defaults& defaults, UserAlerts& alerts) override;
    // Bindings and overlays live in the compositor, which keeps them across a suspend.
    void rearmInput() override {}

private:
    // Who binds the keys that summon the panel.
    enum class KeyBinder {
        // Sway's run-time bindings: key combinations and the modifier set.
        sway,
        // Plasma's global shortcuts: key combinations only, never a held modifier set, for
        // which the user gives the summoning action a combination.
        plasma,
        // Nobody but the user, in the compositor's own configuration.
        user,
    };

    std::unique_ptr<HotKeyService> hotKeysWithoutSway();
    void followModifierSet(Defaults& defaults, UserAlerts& alerts);

    Log& log_;
    std::unique_ptr<linux_platform::WaylandDisplay> display_;
    std::unique_ptr<linux_platform::LayerShellOverlay> overlay_;
    std::unique_ptr<linux_platform::WaylandEventMonitorService> eventMonitors_;
    std::unique_ptr<linux_platform::WaylandPointerLocator> pointer_;
    std::unique_ptr<linux_platform::LayerShellReticleWindow> reticleWindow_;
    std::unique_ptr<linux_platform::XdgActivationTokens> activationTokens_;
    std::unique_ptr<linux_platform::SwayIpc> sway_;
    std::unique_ptr<HotKeyService> hotKeys_;
    KeyBinder keyBinder_ = KeyBinder::sway;
    std::unique_ptr<linux_platform::SwayModifierBindings> modifierBindings_;
    std::unique_ptr<linux_platform::PlasmaSummonAction> summonAction_;
    bool toldToChooseShortcut_ = false;
    std::unique_ptr<linux_platform::LinuxWorkspace> workspace_;
    Subscription settingsObserver_;
};

}  // namespace waypointer
