/*
 * Opens a separate X connection and feeds its events to one handler from Qt's loop. Socket
 * readiness and the dispatcher's about-to-block signal both lead into the same draining loop, the
 * first reading the socket, the second only emptying xcb's queue.
 */
#include "workspace/PrivateXcbConnection.hpp"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QSocketNotifier>
#include <cstdlib>
#include <memory>

namespace waypointer::linux_platform {

// screenNumber_ is declared before connection_, so its initial 0 is set before xcb_connect writes
// the default screen there; the opposite order would overwrite it.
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
    // Both event sources go before the disconnect, which closes the descriptor the notifier
    // watches. A failed connection must be disconnected too.
    loopWatch_.reset();
    notifier_.reset();
    xcb_disconnect(connection_);
}

bool PrivateXcbConnection::connected() const {
    return xcb_connection_has_error(connection_) == 0;
}

xcb_window_t PrivateXcbConnection::root() const {
    if (!connected()) {
        return XCB_WINDOW_NONE;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Screens can only be stepped through in order: number 1 takes one step to the second screen.
    for (int index = 0; index < screenNumber_ && screens.rem > 0; ++index) {
        xcb_screen_next(&screens);
    }
    return screens.rem > 0 ? screens.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

xcb_atom_t PrivateXcbConnection::internAtom(const std::string& name) const {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void PrivateXcbConnection::setEventHandler(EventHandler handler) {
    handler_ = std::move(handler);
}

void PrivateXcbConnection::dispatch(xcb_generic_event_t* (*nextEvent)(xcb_connection_t*)) {
    while (xcb_generic_event_t* next = nextEvent(connection_)) {
        // The event is freed after the handler returns, so handlers must copy what they keep.
        // Without a handler, events are still drained.
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(next, &std::free);
        if (handler_) {
            handler_(*event);
        }
    }
}

}  // namespace waypointer::linux_platform
