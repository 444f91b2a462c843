#pragma once

#include <xcb/xcb.h>

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

#include "foundation/ObserverList.hpp"

namespace waypointer::linux_platform {

struct XcbFree {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, XcbFree>;

// A connection of our own to the X server, read from Qt's event loop on the main thread.
// Adapters share it: each registers a listener and sees every event the connection receives.
// Needs a Qt application object to exist first.
class XcbConnection {
public:
    using EventListener = std::function<void(const xcb_generic_event_t*)>;

    // Connects to the named display, or to $DISPLAY when none is given.
    explicit XcbConnection(const char* displayName = nullptr);
    ~XcbConnection();
    XcbConnection(const XcbConnection&) = delete;
    XcbConnection& operator=(const XcbConnection&) = delete;

    bool isConnected() const;
    xcb_connection_t* get() const { return connection_; }
    xcb_window_t rootWindow() const { return rootWindow_; }
    // Server time of the latest key, button or modifier event this connection received; 0
    // before the first.
    xcb_timestamp_t lastUserTime() const { return lastUserTime_; }

    // Listeners run on the main thread, in the order they were added, while their
    // subscriptions live. Adding or removing a listener from inside a listener is safe; a
    // removed listener is not called again.
    Subscription addEventListener(EventListener listener);

    // Waits for a request's reply; null when the server answered with an error. Events that
    // arrived meanwhile are dispatched from the event loop, not from inside this call, so the
    // caller is never re-entered.
    template <typename Reply, typename Cookie>
    XcbReply<Reply> reply(Reply* (*replyFunction)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                          Cookie cookie) {
        xcb_generic_error_t* error = nullptr;
        XcbReply<Reply> result(replyFunction(connection_, cookie, &error));
        std::free(error);
        scheduleDispatch();
        return result;
    }
    // Waits for a checked request to be processed; true when the server accepted it.
    bool check(xcb_void_cookie_t cookie);
    void flush();

private:
    void findRootWindow(int screenNumber);
    void findExtensions();
    void watchSocket();
    void scheduleDispatch();
    void dispatchPendingEvents();
    void notifyListeners(const xcb_generic_event_t* event);
    void recordUserTime(const xcb_generic_event_t* event);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t rootWindow_ = XCB_NONE;
    std::uint8_t inputOpcode_ = 0;
    std::uint8_t xkbFirstEvent_ = 0;
    xcb_timestamp_t lastUserTime_ = 0;
    ObserverList<EventListener> listeners_;
    bool dispatchScheduled_ = false;
    QObject context_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace waypointer::linux_platform
