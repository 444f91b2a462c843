#pragma once

#include <memory>

#include "platform/DesktopSummonAction.hpp"
#include "platform/EventMonitorService.hpp"
#include "platform/HotKeyService.hpp"
#include "platform/PointerLocator.hpp"
#include "platform/ReticleView.hpp"
#include "platform/ReticleWindow.hpp"
#include "platform/Workspace.hpp"

namespace waypointer {

class Defaults;
class Log;
class MainQueue;
class UserAlerts;

// What differs between an X11 and a Wayland desktop: the input the program listens to, the
// pointer, the hot keys, the windows of running applications and the panel. Everything else
// the program uses is the same on both.
class DesktopSession {
public:
    // The session the program was started in.
    static std::unique_ptr<DesktopSession> open(MainQueue& queue, Log& log);

    virtual ~DesktopSession() = default;

    virtual EventMonitorService& eventMonitors() = 0;
    virtual PointerLocator& pointer() = 0;
    virtual HotKeyService& hotKeys() = 0;
    virtual Workspace& workspace() = 0;
    virtual ReticleWindow& reticleWindow() = 0;
    virtual ReticleView& reticleView() = 0;
    // The desktop's own action that summons Waypointer, where it binds no modifier keys held
    // on their own; none where the program watches them itself.
    virtual DesktopSummonAction* summonAction() { return nullptr; }

    // Once the settings can be read: a session whose triggers the compositor binds binds them,
    // and one where a trigger of the settings cannot work tells the user.
    virtual void settingsReady(Defaults& defaults, UserAlerts& alerts) = 0;
    // After a wake: servers may have dropped key grabs and event selections across a suspend.
    virtual void rearmInput() = 0;
};

}  // namespace waypointer
