#include "DesktopSession.hpp"

#include "X11Session.hpp"

namespace waypointer {

std::unique_ptr<DesktopSession> DesktopSession::open(MainQueue& queue, Log& log) {
    return std::make_unique<X11Session>(queue, log);
}

}  // namespace waypointer
