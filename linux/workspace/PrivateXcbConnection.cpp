/*
 * Reads events from an X connection and hands them to a single handler on Qt's loop. The socket
 * notifier and the loop's about-to-block signal both end in dispatch, differing only in the xcb
 * function that fetches the next event.
 */
#include "workspace/PrivateXcbConnection.hpp"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QSocketNotifier>
#include <cstdlib>
#include <memory>

namespace waypointer::linux_platform {

// screenNumber_ is declared before connection_, so its zero is set before xcb_connect writes the
// default screen there; swapping the two members would lose that number.
PrivateXcbConnection::PrivateXcbConnection() : connection_(xcb_connect(nullptr, &screenNumber_)) {
    if (!connected()) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                  QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated,
                     [this] { dispatch(&xcb_poll_for_event); });
    // Waiting for a reply can read events into xcb's queue without the socket turning readable
    // again; they are handed on before the loop goes to sleep.
    loopWatch_ = std::make_unique<QObject>();
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, loopWatch_.get(),
                         [this] { dispatch(&xcb_poll_for_queued_event); });
    }
}

PrivateXcbConnection::~PrivateXcbConnection() {
    // Both event sources go first, since disconnecting closes the descriptor the notifier watches.
    // xcb_disconnect is also due for a connection that failed.
    loopWatch_.reset();
    notifier_.reset();
    xcb_disconnect(connection_);
}

bool PrivateXcbConnection::connected() const {
    return xcb_connection_has_error(connection_) == 0;
}

void PrivateXcbConnection::setEventHandler(EventHandler handler) {
    handler_ = std::move(handler);
}

void PrivateXcbConnection::dispatch(xcb_generic_event_t* (*nextEvent)(xcb_connection_t*)) {
    while (xcb_generic_event_t* next = nextEvent(connection_)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(next, &std::free);
        // Without a handler, events are still drained and freed.
        if (handler_) {
            handler_(*event);
        }
    }
}

}  // namespace waypointer::linux_platform
