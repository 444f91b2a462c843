#pragma once

#include <memory>

#include "DesktopSession.hpp"

namespace waypointer {

class Log;
class MainQueue;

namespace linux_platform {
class LinuxWorkspace;
class QtPointerLocator;
class QtReticleWindow;
class XcbConnection;
class XcbHotKeyService;
class XInputEventMonitorService;
}  // namespace linux_platform

// An X11 desktop: input through XInput2 and XKB on the program's own X connection, key grabs,
// EWMH windows and an override-redirect panel.
class X11Session : public DesktopSession {
public:
    X11Session(MainQueue& queue, Log& log);
    ~X11Session() override;

    EventMonitorService& eventMonitors() override;
    PointerLocator& pointer() override;
    HotKeyService& hotKeys() override;
    Workspace& workspace() override;
    ReticleWindow& reticleWindow() override;
    ReticleView& reticleView() override;
    void settingsReady(Defaults&, UserAlerts&) override {}
    void rearmInput() override;

private:
    std::unique_ptr<linux_platform::XcbConnection> connection_;
    std::unique_ptr<linux_platform::XInputEventMonitorService> eventMonitors_;
    std::unique_ptr<linux_platform::QtPointerLocator> pointer_;
    std::unique_ptr<linux_platform::XcbHotKeyService> hotKeys_;
    std::unique_ptr<linux_platform::LinuxWorkspace> workspace_;
    std::unique_ptr<linux_platform::QtReticleWindow> reticleWindow_;
};

}  // namespace waypointer
