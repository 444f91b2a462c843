/*
 * Talks to an X11 window manager through EWMH properties and client messages, over a connection of
 * its own. The constructor prepares the atoms, the root window and the event mask; while the root
 * is unset, queries come back empty and requests to activate or iconify do nothing. Window details
 * are read in bulk, with all requests sent before any reply is collected. Property changes on the
 * root reach the handlers through handleEvent, also those that arrive while serverTime waits for
 * its own event.
 */
#include "workspace/EwmhWindowManager.hpp"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "workspace/PrivateXcbConnection.hpp"

namespace waypointer::linux_platform {

namespace {

// EWMH uses this value in place of a desktop number for a window that shows on all desktops.
constexpr std::uint32_t onAllDesktops = 0xFFFFFFFF;
constexpr std::uint32_t iconicState = 3;
// In bytes, while xcb_get_property counts in units of four, so the requests pass 1024 / 4 = 256.
// Longer text is cut off there.
constexpr std::uint32_t longestTextRead = 1024;

// xcb allocates replies and events with malloc, so they must be released with free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// The top bit marks an event that a client sent with SendEvent. Masking it off makes 0x9c and 0x1c
// the same type, a property change.
std::uint8_t eventType(const xcb_generic_event_t& event) {
    return event.response_type & 0x7f;
}

Reply<xcb_get_property_reply_t> propertyReply(xcb_connection_t* connection,
                                              xcb_get_property_cookie_t cookie) {
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(connection, cookie, nullptr));
}

std::string textOf(xcb_get_property_reply_t* reply) {
    // A property that is not set comes back with format 0 and so gives empty text; formats 16 and
    // 32 hold numbers, not characters.
    if (!reply || reply->format != 8) {
        return {};
    }
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    return std::string(data, xcb_get_property_value_length(reply));
}

// WM_CLASS holds "instance\0class\0".
void readWindowClass(const std::string& wmClass, ClientWindow& window) {
    // For "term\0Term\0" the separator is at 4, which gives the instance "term" and the class
    // "Term". Text without a zero becomes the instance as a whole and leaves the class empty.
    const auto separator = wmClass.find('\0');
    window.instanceName = wmClass.substr(0, separator);
    if (separator != std::string::npos) {
        const std::string rest = wmClass.substr(separator + 1);
        window.className = rest.substr(0, rest.find('\0'));
    }
}

}  // namespace

EwmhWindowManager::EwmhWindowManager(Log& log)
    : ownConnection_(std::make_unique<PrivateXcbConnection>()),
      connection_(ownConnection_->connection()),
      screenNumber_(ownConnection_->screenNumber()) {
    if (!ownConnection_->connected()) {
        log.write(LogLevel::error,
                  "cannot connect to the X server: running applications stay unknown");
        return;
    }
    ownConnection_->setEventHandler(
        [this](const xcb_generic_event_t& event) { handleEvent(event); });
    ewmhReady_ =
        xcb_ewmh_init_atoms_replies(&ewmh_, xcb_ewmh_init_atoms(connection_, &ewmh_), nullptr) != 0;
    // The number indexes the screens below, so it must be less than their count: with one screen,
    // only 0 will do. Returning here leaves the root unset, which the other methods test for.
    if (!ewmhReady_ || screenNumber_ >= ewmh_.nb_screens) {
        return;
    }
    root_ = ewmh_.screens[screenNumber_]->root;
    gtkApplicationId_ = internAtom("_GTK_APPLICATION_ID");
    wmChangeState_ = internAtom("WM_CHANGE_STATE");
    timeProperty_ = internAtom("_WAYPOINTER_TIMESTAMP");
    timeWindow_ = createTimeWindow();
    // Adds to, rather than replaces, what this connection already listens to on the root.
    auto attributes = Reply<xcb_get_window_attributes_reply_t>(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, root_), nullptr));
    const std::uint32_t mask =
        (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

EwmhWindowManager::~EwmhWindowManager() {
    // The connection is still open here, since the member that owns it is destroyed after this
    // body has run.
    if (timeWindow_ != XCB_WINDOW_NONE) {
        xcb_destroy_window(connection_, timeWindow_);
        xcb_flush(connection_);
    }
    if (ewmhReady_) {
        xcb_ewmh_connection_wipe(&ewmh_);
    }
}

std::vector<WindowId> EwmhWindowManager::clientList() const {
    if (root_ == XCB_WINDOW_NONE) {
        return {};
    }
    return windowList(xcb_ewmh_get_client_list(&ewmh_, screenNumber_));
}

std::vector<WindowId> EwmhWindowManager::stackingOrder() const {
    if (root_ == XCB_WINDOW_NONE) {
        return {};
    }
    return windowList(xcb_ewmh_get_client_list_stacking(&ewmh_, screenNumber_));
}

std::vector<WindowId> EwmhWindowManager::windowList(xcb_get_property_cookie_t cookie) const {
    xcb_ewmh_get_windows_reply_t windows;
    if (!xcb_ewmh_get_windows_reply(&ewmh_, cookie, &windows, nullptr)) {
        return {};
    }
    // The array belongs to the reply, so it is copied before the wipe frees it.
    std::vector<WindowId> list(windows.windows, windows.windows + windows.windows_len);
    xcb_ewmh_get_windows_reply_wipe(&windows);
    return list;
}

WindowId EwmhWindowManager::activeWindow() const {
    if (root_ == XCB_WINDOW_NONE) {
        return 0;
    }
    auto* ewmh = &ewmh_;
    xcb_window_t window = XCB_WINDOW_NONE;
    if (!xcb_ewmh_get_active_window_reply(ewmh, xcb_ewmh_get_active_window(ewmh, screenNumber_),
                                          &window, nullptr)) {
        return 0;
    }
    // The result is 0 both when the window manager reports no active window and when the property
    // cannot be read.
    return window;
}

std::vector<ClientWindow> EwmhWindowManager::describe(const std::vector<WindowId>& windows) const {
    if (root_ == XCB_WINDOW_NONE) {
        return {};
    }
    // All requests go out before the first reply is awaited: one round trip for all windows.
    std::vector<WindowCookies> cookies;
    cookies.reserve(windows.size());
    for (const WindowId window : windows) {
        cookies.push_back({xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS,
                                            XCB_ATOM_STRING, 0, longestTextRead / 4),
                           xcb_get_property(connection_, 0, window, gtkApplicationId_,
                                            ewmh_.UTF8_STRING, 0, longestTextRead / 4),
                           xcb_ewmh_get_wm_pid(&ewmh_, window),
                           xcb_ewmh_get_wm_window_type(&ewmh_, window),
                           xcb_ewmh_get_wm_desktop(&ewmh_, window)});
    }
    std::vector<ClientWindow> described;
    // cookies[i] was made for windows[i]. Windows that are gone are left out, so results must be
    // matched by id and not by position: asking for 5, 6 and 7 when 6 has closed gives 5 and 7.
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (auto window = readReplies(windows[i], cookies[i])) {
            described.push_back(*window);
        }
    }
    return described;
}

std::optional<ClientWindow> EwmhWindowManager::readReplies(WindowId id,
                                                           const WindowCookies& cookies) const {
    ClientWindow window;
    window.id = id;
    // Every reply is collected, even for a window that turns out to be gone.
    const auto wmClass = propertyReply(connection_, cookies.wmClass);
    // A reply that nobody fetches would stay queued inside xcb, so the test for a missing window
    // waits until the other four are in.
    const auto gtkApplicationId = propertyReply(connection_, cookies.gtkApplicationId);
    if (!xcb_ewmh_get_wm_pid_reply(&ewmh_, cookies.processId, &window.processId, nullptr)) {
        window.processId = 0;
    }
    xcb_ewmh_get_atoms_reply_t types;
    if (xcb_ewmh_get_wm_window_type_reply(&ewmh_, cookies.windowType, &types, nullptr)) {
        // Types are listed in order of preference, so the first one decides: dock before normal
        // counts as furniture, normal before dock does not. An empty list matches neither type.
        const xcb_atom_t preferred =
            types.atoms_len > 0 ? types.atoms[0] : xcb_atom_t{XCB_ATOM_NONE};
        window.furniture = preferred == ewmh_._NET_WM_WINDOW_TYPE_DOCK ||
                           preferred == ewmh_._NET_WM_WINDOW_TYPE_DESKTOP;
        xcb_ewmh_get_atoms_reply_wipe(&types);
    }
    // A failed read and the all-desktops value both leave the desktop absent, which activate takes
    // as no need to switch.
    std::uint32_t desktop = onAllDesktops;
    if (xcb_ewmh_get_wm_desktop_reply(&ewmh_, cookies.desktop, &desktop, nullptr) &&
        desktop != onAllDesktops) {
        window.desktop = desktop;
    }
    // Only a window that no longer exists gives no reply at all.
    if (!wmClass) {
        return std::nullopt;
    }
    readWindowClass(textOf(wmClass.get()), window);
    window.gtkApplicationId = textOf(gtkApplicationId.get());
    return window;
}

void EwmhWindowManager::activate(const ClientWindow& window, std::uint32_t time) {
    if (root_ == XCB_WINDOW_NONE) {
        return;
    }
    std::uint32_t currentDesktop = 0;
    const bool knowsDesktop = xcb_ewmh_get_current_desktop_reply(
        &ewmh_, xcb_ewmh_get_current_desktop(&ewmh_, screenNumber_), &currentDesktop, nullptr);
    // Window managers refuse or defer activating a window on a desktop that is not shown.
    if (knowsDesktop && window.desktop && *window.desktop != currentDesktop) {
        // Goes out ahead of the activation because the server keeps the order: with desktop 0
        // shown and the window on 2, the switch to 2 is requested first.
        xcb_ewmh_request_change_current_desktop(&ewmh_, screenNumber_, *window.desktop, time);
    }
    // In EWMH this source type stands for pagers and other clients that act directly for the user,
    // as opposed to an application raising its own window.
    xcb_ewmh_request_change_active_window(&ewmh_, screenNumber_, window.id,
                                          XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, time, XCB_WINDOW_NONE);
    xcb_flush(connection_);
}

void EwmhWindowManager::iconify(WindowId window) {
    if (root_ == XCB_WINDOW_NONE) {
        return;
    }
    // ICCCM has clients iconify a window by message. It names the window but is sent to the root,
    // with the substructure masks, because that is where the window manager listens.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = wmChangeState_;
    message.data.data32[0] = iconicState;
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

void EwmhWindowManager::restore(WindowId window) {
    // Mapping an iconified window is the ICCCM request to bring it back to the normal state.
    xcb_map_window(connection_, window);
    xcb_flush(connection_);
}

// Gets the time from a property event on a window kept for this purpose. It blocks until that
// event arrives, and may run the active window and client list handlers before it returns.
std::uint32_t EwmhWindowManager::serverTime() {
    if (timeWindow_ == XCB_WINDOW_NONE) {
        return XCB_CURRENT_TIME;
    }
    // Appending nothing changes no value but still makes the server report the change, with
    // its current time.
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, timeWindow_, timeProperty_,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection_);
    std::vector<Reply<xcb_generic_event_t>> otherEvents;
    std::uint32_t time = XCB_CURRENT_TIME;
    // A null event means that the connection broke; the loop then ends and XCB_CURRENT_TIME is
    // returned.
    while (auto event = Reply<xcb_generic_event_t>(xcb_wait_for_event(connection_))) {
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        // The type is tested first, because the fields behind `change` mean something only in a
        // property event.
        if (eventType(*event) == XCB_PROPERTY_NOTIFY && change->window == timeWindow_) {
            time = change->time;
            break;
        }
        otherEvents.push_back(std::move(event));
    }
    // Passed on in the order they came, so that root changes met during the wait are not lost.
    // Doing it after the loop keeps handlers from running, and perhaps waiting for events
    // themselves, in the middle of it.
    for (const auto& event : otherEvents) {
        handleEvent(*event);
    }
    return time;
}

void EwmhWindowManager::setActiveWindowHandler(ActiveWindowHandler handler) {
    activeWindowHandler_ = std::move(handler);
}

void EwmhWindowManager::setClientListHandler(ClientListHandler handler) {
    clientListHandler_ = std::move(handler);
}

void EwmhWindowManager::handleEvent(const xcb_generic_event_t& event) {
    if (eventType(event) != XCB_PROPERTY_NOTIFY || root_ == XCB_WINDOW_NONE) {
        return;
    }
    const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    // Changes on the time window come over the same connection and are dropped here.
    if (change.window != root_) {
        return;
    }
    if (change.atom == ewmh_._NET_CLIENT_LIST) {
        // The handler gets no list; it has to ask for the current one itself.
        if (clientListHandler_) {
            clientListHandler_();
        }
    } else if (change.atom == ewmh_._NET_ACTIVE_WINDOW) {
        // The event says that the property changed but not to what, so the value is read back.
        // After several quick changes, an earlier event may already report the latest window.
        const WindowId active = activeWindow();
        // Losing the active window is not reported, so the handler hears of real windows only.
        if (active != 0 && activeWindowHandler_) {
            activeWindowHandler_(active);
        }
    }
}

xcb_atom_t EwmhWindowManager::internAtom(const char* name) const {
    auto reply = Reply<xcb_intern_atom_reply_t>(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t EwmhWindowManager::createTimeWindow() const {
    const xcb_window_t window = xcb_generate_id(connection_);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // The window is never mapped and just receives property events. An input-only window must have
    // depth 0, which XCB_COPY_FROM_PARENT is here, and border width 0, or the server rejects it.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    return window;
}

}  // namespace waypointer::linux_platform
