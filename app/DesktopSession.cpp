/*
 * Chooses the desktop backend when the agent is built: a Wayland display server gets
 * WaylandSession, any other answer X11Session, and the caller owns the result.
 */
#include "DesktopSession.hpp"

#include "WaylandSession.hpp"
#include "X11Session.hpp"
#include "foundation/DisplayServer.hpp"

namespace waypointer {

std::unique_ptr<DesktopSession> DesktopSession::open(MainQueue& queue, Log& log) {
    if (linux_platform::sessionDisplayServer() == linux_platform::DisplayServer::wayland) {
        return std::make_unique<WaylandSession>(queue, log);
    }
    return std::make_unique<X11Session>(queue, log);
}

}  // namespace waypointer
