/*
 * Owns the connection to the X server and feeds its events to the listeners from Qt's event loop.
 * Dispatching starts when the socket becomes readable, when the loop is about to sleep, or through
 * a queued call after a reply or check, because waiting for an answer can move events into xcb's
 * own queue. Each event first updates the latest user time and then goes to the listeners.
 */
#include "x11/XcbConnection.hpp"

#include <xcb/xinput.h>

#include <QAbstractEventDispatcher>

#include "x11/XcbXkb.hpp"

namespace waypointer::linux_platform {

namespace {

// Relies on the consecutive numbers of the event types: key and button presses and releases are
// neighbours, and the motion types lie just outside both ranges.
bool isXInputUserEvent(std::uint16_t eventType) {
    const bool device = eventType >= XCB_INPUT_KEY_PRESS && eventType <= XCB_INPUT_BUTTON_RELEASE;
    const bool raw =
        eventType >= XCB_INPUT_RAW_KEY_PRESS && eventType <= XCB_INPUT_RAW_BUTTON_RELEASE;
    return device || raw;
}

bool isCoreUserEvent(std::uint8_t type) {
    return type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE || type == XCB_BUTTON_PRESS ||
           type == XCB_BUTTON_RELEASE;
}

}  // namespace

XcbConnection::XcbConnection(const char* displayName) {
    int screenNumber = 0;
    connection_ = xcb_connect(displayName, &screenNumber);
    // xcb_connect returns an object even on failure, so the error state is tested rather than the
    // pointer, and the destructor disconnects in either case.
    if (!isConnected()) {
        return;
    }
    findRootWindow(screenNumber);
    findExtensions();
    watchSocket();
}

XcbConnection::~XcbConnection() {
    // The notifier goes first, so it never watches a descriptor that is already closed.
    notifier_.reset();
    xcb_disconnect(connection_);
}

bool XcbConnection::isConnected() const {
    return xcb_connection_has_error(connection_) == 0;
}

void XcbConnection::findRootWindow(int screenNumber) {
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Stops early if the list has fewer screens; the root window then stays XCB_NONE.
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) {
        xcb_screen_next(&screens);
    }
    if (screens.rem > 0) {
        rootWindow_ = screens.data->root;
    }
}

// Extension numbers let the connection recognise input events of XInput and XKB when it
// records the user's latest input time.
void XcbConnection::findExtensions() {
    // Both queries are sent before either answer is awaited, which saves a round trip.
    xcb_prefetch_extension_data(connection_, &xcb_input_id);
    xcb_prefetch_extension_data(connection_, &xcb_xkb_id);
    if (const auto* input = xcb_get_extension_data(connection_, &xcb_input_id);
        input != nullptr && input->present) {
        inputOpcode_ = input->major_opcode;
    }
    if (const auto* xkb = xcb_get_extension_data(connection_, &xcb_xkb_id);
        xkb != nullptr && xkb->present) {
        xkbFirstEvent_ = xkb->first_event;
    }
}

void XcbConnection::watchSocket() {
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                  QSocketNotifier::Read);
    // With context_ as the receiver, Qt drops these callbacks when it is destroyed.
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, &context_,
                     [this] { dispatchPendingEvents(); });
    // Requests that were never flushed, and events xcb read while sending or waiting for a
    // reply, would otherwise wait for the next wake-up of the socket.
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &context_, [this] {
            flush();
            dispatchPendingEvents();
        });
    }
    scheduleDispatch();
}

Subscription XcbConnection::addEventListener(EventListener listener) {
    return listeners_.add(std::move(listener));
}

bool XcbConnection::check(xcb_void_cookie_t cookie) {
    xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
    // A broken connection can also yield no error, so the absence of one is not enough.
    const bool accepted = error == nullptr && isConnected();
    std::free(error);
    scheduleDispatch();
    return accepted;
}

void XcbConnection::flush() {
    xcb_flush(connection_);
}

void XcbConnection::scheduleDispatch() {
    // Several replies in a row post a single dispatch.
    if (dispatchScheduled_) {
        return;
    }
    dispatchScheduled_ = true;
    QMetaObject::invokeMethod(
        &context_, [this] { dispatchPendingEvents(); }, Qt::QueuedConnection);
}

void XcbConnection::dispatchPendingEvents() {
    // Cleared before the loop, so a listener that waits for a reply can schedule another round.
    dispatchScheduled_ = false;
    // Each event is freed at the end of its pass, so listeners must copy what they want to keep.
    while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
        // Done first, so a listener asking for the last user time already gets this event's.
        recordUserTime(event.get());
        notifyListeners(event.get());
    }
    // A broken connection leaves the socket readable for ever; stop watching it.
    if (!isConnected() && notifier_) {
        notifier_->setEnabled(false);
    }
}

void XcbConnection::notifyListeners(const xcb_generic_event_t* event) {
    listeners_.forEach([event](const EventListener& listener) { listener(event); });
}

void XcbConnection::recordUserTime(const xcb_generic_event_t* event) {
    const std::uint8_t type = event->response_type & 0x7f;
    if (isCoreUserEvent(type)) {
        // Key and button events keep their time in the same place, so one cast serves all four.
        lastUserTime_ = reinterpret_cast<const xcb_key_press_event_t*>(event)->time;
    } else if (type == XCB_GE_GENERIC && inputOpcode_ != 0) {
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if (generic->extension == inputOpcode_ && isXInputUserEvent(generic->event_type)) {
            lastUserTime_ = reinterpret_cast<const xcb_input_key_press_event_t*>(event)->time;
        }
    } else if (type == xkbFirstEvent_ && xkbFirstEvent_ != 0) {
        // Without XKB its number stays 0, which is also the type of an X error, hence the test
        // against 0.
        const auto* xkb = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
        if (xkb->xkbType == XCB_XKB_STATE_NOTIFY) {
            lastUserTime_ = xkb->time;
        }
    }
}

}  // namespace waypointer::linux_platform
