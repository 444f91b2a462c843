/*
 * Builds the X11 services: the input monitors and the hot keys share one XcbConnection, which also
 * supplies the workspace with the time of the last user input, while the pointer and the panel
 * come from Qt classes.
 */
#include "X11Session.hpp"

#include "reticle/QtReticleWindow.hpp"
#include "workspace/LinuxWorkspace.hpp"
#include "x11/QtPointerLocator.hpp"
#include "x11/XInputEventMonitorService.hpp"
#include "x11/XcbConnection.hpp"
#include "x11/XcbHotKeyService.hpp"

namespace waypointer {

using namespace linux_platform;

// connection_ must be declared before the members built from it, and outlive the workspace, whose
// callback keeps a plain pointer to it.
X11Session::X11Session(MainQueue& queue, Log& log)
    : connection_(std::make_unique<XcbConnection>()),
      eventMonitors_(std::make_unique<XInputEventMonitorService>(*connection_, log)),
      pointer_(std::make_unique<QtPointerLocator>()),
      hotKeys_(std::make_unique<XcbHotKeyService>(*connection_, log)),
      workspace_(std::make_unique<LinuxWorkspace>(
          queue, log, [connection = connection_.get()] { return connection->lastUserTime(); })),
      reticleWindow_(std::make_unique<QtReticleWindow>()) {
    // The panel's native window exists from the start, so the first summoning only maps it.
    reticleWindow_->winId();
}

X11Session::~X11Session() = default;

EventMonitorService& X11Session::eventMonitors() {
    return *eventMonitors_;
}

PointerLocator& X11Session::pointer() {
    return *pointer_;
}

HotKeyService& X11Session::hotKeys() {
    return *hotKeys_;
}

Workspace& X11Session::workspace() {
    return *workspace_;
}

ReticleWindow& X11Session::reticleWindow() {
    return *reticleWindow_;
}

// The same object as reticleWindow(), seen as the view.
ReticleView& X11Session::reticleView() {
    return *reticleWindow_;
}

// Called by the agent after a wake. The connection is kept; only what was registered over it is
// renewed.
void X11Session::rearmInput() {
    hotKeys_->rearm();
    eventMonitors_->rearm();
}

}  // namespace waypointer
