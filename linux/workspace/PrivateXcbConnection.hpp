#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <string>

class QObject;
class QSocketNotifier;

namespace waypointer::linux_platform {

// A connection to the X server of our own, whose events are handed to one handler from Qt's
// event loop.
class PrivateXcbConnection {
public:
    using EventHandler = std::function<void(const xcb_generic_event_t& event)>;

    // Connects to $DISPLAY; a failed connection reports no events and answers no requests.
    PrivateXcbConnection();
    ~PrivateXcbConnection();
    PrivateXcbConnection(const PrivateXcbConnection&) = delete;
    PrivateXcbConnection& operator=(const PrivateXcbConnection&) = delete;

    xcb_connection_t* connection() const { return connection_; }
    int screenNumber() const { return screenNumber_; }
    bool connected() const;
    // The root window of its screen; none without a connection.
    xcb_window_t root() const;
    // The atom of the name; none when the server gives none.
    xcb_atom_t internAtom(const std::string& name) const;
    void setEventHandler(EventHandler handler);

private:
    void dispatch(xcb_generic_event_t* (*nextEvent)(xcb_connection_t*));

    int screenNumber_ = 0;
    xcb_connection_t* connection_;
    EventHandler handler_;
    std::unique_ptr<QSocketNotifier> notifier_;
    // Owns the connection to the loop's about-to-block signal.
    std::unique_ptr<QObject> loopWatch_;
};

}  // namespace waypointer::linux_platform
