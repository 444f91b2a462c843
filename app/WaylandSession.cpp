#include "WaylandSession.hpp"

#include <QDBusConnection>

#include "kde/KGlobalAccel.hpp"
#include "kde/KGlobalAccelHotKeyService.hpp"
#include "kde/PlasmaSummonAction.hpp"
#include "plasma-window-management-client-protocol.h"
#include "platform/Event.hpp"
#include "platform/Log.hpp"
#include "platform/UserAlerts.hpp"
#include "settings/Defaults.hpp"
#include "sway/SwayHotKeyService.hpp"
#include "sway/SwayIpc.hpp"
#include "sway/SwayModifierBindings.hpp"
#include "wayland/ForeignToplevelWindows.hpp"
#include "wayland/LayerShellOverlay.hpp"
#include "wayland/LayerShellReticleWindow.hpp"
#include "wayland/PlasmaWindows.hpp"
#include "wayland/RefusingHotKeyService.hpp"
#include "wayland/UnknownWindows.hpp"
#include "wayland/WaylandDisplay.hpp"
#include "wayland/WaylandEventMonitorService.hpp"
#include "wayland/WaylandPointerLocator.hpp"
#include "wayland/WaylandSeat.hpp"
#include "wayland/XdgActivationTokens.hpp"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"
#include "workspace/LinuxWorkspace.hpp"

namespace waypointer {

using namespace linux_platform;

namespace {

const char* const bindYourselfTitle = "Waypointer cannot bind keys here";
// Wayfire and phoc, the compositors of this kind a distribution ships, run commands on a
// press only: the release of the held modifiers, which the panel hears once it shows, ends the
// summoning instead.
const char* const bindYourselfAdvice =
    "This compositor lets no program bind keys while it runs, so summoning needs a binding of "
    "your own. Bind a key combination with modifiers (Super+Alt+Space, say) to run the "
    "command \"waypointer waypointer://show\". In Wayfire, add to the [command] section of "
    "~/.config/wayfire.ini:\n"
    "binding_waypointer = <super> <alt> KEY_SPACE\n"
    "command_waypointer = waypointer waypointer://show\n"
    "Then keep the modifiers held, move toward a cell and let them go to open it. Let go "
    "before the panel shows and it stays until you click a cell or run \"waypointer "
    "waypointer://close?executing=false\".";

const char* const chooseShortcutTitle = "Choose a shortcut to summon Waypointer";
const char* const chooseShortcutAdvice =
    "Plasma lets programs react only to key combinations that include an ordinary key, so "
    "holding the keys checked under \"Hold:\" in Preferences does nothing here.\n"
    "Choose a shortcut for \"Summon Waypointer\" in System Settings, under Shortcuts: holding "
    "it summons the panel, and letting it go performs the cell you moved to.";

// The window lists announce the windows already open at once: a list is bound only as the
// windows' owner takes it, before the connection is read again.
std::unique_ptr<WindowManager> windowManagerOf(WaylandDisplay& display) {
    // The wlroots list needs a seat as well as the protocol, because ForeignToplevelWindows is
    // built with both. Without a seat the list is not even bound, and the Plasma list is tried
    // next.
    if (display.seat()) {
        if (auto* toplevels = static_cast<zwlr_foreign_toplevel_manager_v1*>(
                display.bindGlobal(zwlr_foreign_toplevel_manager_v1_interface, 3))) {
            return std::make_unique<ForeignToplevelWindows>(display.get(), toplevels,
                                                            display.seat()->get());
        }
    }
    if (auto* plasmaWindows = static_cast<org_kde_plasma_window_management*>(display.bindGlobal(
            org_kde_plasma_window_management_interface,
            static_cast<std::uint32_t>(org_kde_plasma_window_management_interface.version),
            PlasmaWindows::oldestVersion))) {
        return std::make_unique<PlasmaWindows>(display.get(), plasmaWindows);
    }
    // The result is never null: with neither list LinuxWorkspace still gets a window manager.
    return std::make_unique<UnknownWindows>();
}

}  // namespace

WaylandSession::WaylandSession(MainQueue& queue, Log& log)
    : log_(log), display_(std::make_unique<WaylandDisplay>(log)) {
    // Checked before anything is built on the display. The exception leaves through
    // DesktopSession::open and the agent's constructor to runOnApplication, which shows its text
    // and returns 1.
    if (const auto reason = display_->unsupportedReason()) {
        throw Unsupported(*reason);
    }
    overlay_ = std::make_unique<LayerShellOverlay>(*display_);
    eventMonitors_ = std::make_unique<WaylandEventMonitorService>(*overlay_);
    pointer_ = std::make_unique<WaylandPointerLocator>(*overlay_);
    reticleWindow_ = std::make_unique<LayerShellReticleWindow>(*display_, *overlay_);
    activationTokens_ = std::make_unique<XdgActivationTokens>(*display_);
    // X11Session passes the time of the last user input here; this session passes a constant 0 and
    // supplies activation tokens instead. The token callback reads activationTokens_ through this,
    // which works because that member is declared before workspace_ and so outlives it.
    workspace_ = std::make_unique<LinuxWorkspace>(
        queue, log, windowManagerOf(*display_), [] { return std::uint32_t{0}; },
        [this](const std::string& appId) { return activationTokens_->tokenFor(appId); });
    const std::string swaySocket = SwayIpc::socketPathFromEnvironment();
    // Returning here leaves sway_ and modifierBindings_ null, and followModifierSet tells the two
    // cases apart by the latter. On the sway path keyBinder_ keeps its initial value,
    // KeyBinder::sway.
    if (swaySocket.empty()) {
        hotKeys_ = hotKeysWithoutSway();
        return;
    }
    sway_ = std::make_unique<SwayIpc>(log, swaySocket);
    hotKeys_ = std::make_unique<SwayHotKeyService>(*sway_, log);
    modifierBindings_ =
        std::make_unique<SwayModifierBindings>(*sway_, log, [this](std::uint64_t flags) {
            eventMonitors_->deliverGlobal(Event{EventType::flagsChanged, flags, 0});
        });
}

// Defined here because the header only declares the service types, and unique_ptr needs them
// complete to delete them.
WaylandSession::~WaylandSession() = default;

EventMonitorService& WaylandSession::eventMonitors() {
    return *eventMonitors_;
}

PointerLocator& WaylandSession::pointer() {
    return *pointer_;
}

HotKeyService& WaylandSession::hotKeys() {
    return *hotKeys_;
}

Workspace& WaylandSession::workspace() {
    return *workspace_;
}

ReticleWindow& WaylandSession::reticleWindow() {
    return *reticleWindow_;
}

// The same object as reticleWindow(), seen through its other interface.
ReticleView& WaylandSession::reticleView() {
    return *reticleWindow_;
}

DesktopSummonAction* WaylandSession::summonAction() {
    return summonAction_.get();
}

// Plasma binds key combinations for its clients; elsewhere only the user can, in the
// compositor's configuration.
std::unique_ptr<HotKeyService> WaylandSession::hotKeysWithoutSway() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString component = QStringLiteral("waypointer");
    // The hot keys and the summoning action register under the same component name. The action
    // covers what the hot keys cannot: it reports flags as if the modifier set were held.
    if (kglobalaccel::isServed(bus)) {
        keyBinder_ = KeyBinder::plasma;
        summonAction_ =
            std::make_unique<PlasmaSummonAction>(bus, log_, component, [this](std::uint64_t flags) {
                eventMonitors_->deliverGlobal(Event{EventType::flagsChanged, flags, 0});
            });
        return std::make_unique<KGlobalAccelHotKeyService>(bus, log_, component);
    }
    // Not fatal: the program runs on, and the refusing service gives hotKeys() an object to
    // return.
    log_.write(LogLevel::error, bindYourselfAdvice);
    keyBinder_ = KeyBinder::user;
    return std::make_unique<RefusingHotKeyService>();
}

// The modifier set is followed as the setting stands, and again whenever it changes (a first
// launch sets it only after this).
void WaylandSession::settingsReady(Defaults& defaults, UserAlerts& alerts) {
    // No observer is added in this case, since there is no binder that a changed modifier set
    // could be passed to.
    if (keyBinder_ == KeyBinder::user) {
        // Without a binding of the user's the panel cannot be summoned at all.
        alerts.show(bindYourselfTitle, bindYourselfAdvice);
        return;
    }
    followModifierSet(defaults, alerts);
    settingsObserver_ =
        defaults.addChangeObserver([this, &defaults, &alerts](const std::string& key) {
            if (key == "reticleFlags") {
                followModifierSet(defaults, alerts);
            }
        });
}

// Sway binds the set. On Plasma the summoning action stands in for it, and while the user has
// given that no combination yet, they are told once, as soon as the set is on.
void WaylandSession::followModifierSet(Defaults& defaults, UserAlerts& alerts) {
    const std::int64_t flags = defaults.reticleFlags().value();
    // Zero and negative settings both mean no modifier set. Without the test a stored -1 would
    // turn into 18446744073709551615, a set with all 64 bits on.
    const std::uint64_t modifierSet = flags > 0 ? static_cast<std::uint64_t>(flags) : 0;
    if (modifierBindings_) {
        modifierBindings_->rebind(modifierSet);
        return;
    }
    // Reached only on Plasma: sway returned above, and settingsReady never comes here when the
    // user binds the keys. So summonAction_ is not null.
    summonAction_->setModifierSet(modifierSet);
    // A set of 0 does not use up the one alert. If the set starts at 0 and is later switched on
    // without a combination, the alert appears then, and further changes stay silent until the
    // next start.
    if (modifierSet != 0 && !summonAction_->hasCombination() && !toldToChooseShortcut_) {
        toldToChooseShortcut_ = true;
        alerts.show(chooseShortcutTitle, chooseShortcutAdvice);
    }
}

}  // namespace waypointer
