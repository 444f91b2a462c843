/*
 * Talks to the X server over a connection of its own, so a test can put up windows and read back
 * what the window manager publishes. The getters go through atom() and cardinals(), which both
 * block until the server replies, then take the first value or fall back on zero when there is
 * none. Window creation and desktop moves are only queued by xcb, so those methods end with a
 * flush. The window manager acts on them in its own time, so a caller has to poll the getters for
 * the effect.
 */
#include "TestDisplay.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace waypointer::testing {

namespace {

constexpr std::uint32_t iconicState = 3;

// xcb hands out replies allocated with malloc and leaves freeing them to the caller. A null reply
// is fine here, since unique_ptr does not call its deleter on null.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T* reply) {
    return {reply, &std::free};
}

}  // namespace

TestDisplay::TestDisplay() : connection_(xcb_connect(nullptr, nullptr)) {
    // xcb_connect returns a connection object even when it fails, so the error state has to be
    // asked for instead of comparing with null.
    if (xcb_connection_has_error(connection_)) {
        throw std::runtime_error("the test cannot connect to the X server");
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

TestDisplay::~TestDisplay() {
    for (const xcb_window_t window : created_) {
        xcb_destroy_window(connection_, window);
    }
    xcb_disconnect(connection_);
}

xcb_window_t TestDisplay::createWindow(const TestWindowSpec& spec) {
    const xcb_window_t window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    // WM_CLASS holds two null-terminated strings in a row: instance "a" and class "B" become the
    // four bytes a, 0, B, 0. Both terminators are part of the value, and setText() keeps them
    // because it sends the string's size.
    setText(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
            spec.instanceName + '\0' + spec.className + '\0');
    if (!spec.gtkApplicationId.empty()) {
        setText(window, atom("_GTK_APPLICATION_ID"), atom("UTF8_STRING"), spec.gtkApplicationId);
    }
    // Zero means the window carries no _NET_WM_PID at all, and processIdOf() then reads it back as
    // 0.
    if (spec.processId != 0) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &spec.processId);
    }
    if (spec.dock) {
        const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, &dock);
    }
    // Mapping comes after the properties, so that the window manager already finds them when it
    // first handles the window.
    xcb_map_window(connection_, window);
    xcb_flush(connection_);
    created_.push_back(window);
    return window;
}

bool TestDisplay::hasWindowManager() {
    return !cardinals(root_, atom("_NET_SUPPORTING_WM_CHECK")).empty();
}

std::vector<xcb_window_t> TestDisplay::clientList() {
    return cardinals(root_, atom("_NET_CLIENT_LIST"));
}

xcb_window_t TestDisplay::activeWindow() {
    const auto active = cardinals(root_, atom("_NET_ACTIVE_WINDOW"));
    return active.empty() ? xcb_window_t{XCB_WINDOW_NONE} : active.front();
}

std::uint32_t TestDisplay::currentDesktop() {
    const auto desktop = cardinals(root_, atom("_NET_CURRENT_DESKTOP"));
    // A missing property also reads as 0, which is the number of the first desktop, so the two
    // cannot be told apart here.
    return desktop.empty() ? 0 : desktop.front();
}

std::uint32_t TestDisplay::processIdOf(xcb_window_t window) {
    const auto processId = cardinals(window, atom("_NET_WM_PID"));
    return processId.empty() ? 0 : processId.front();
}

std::uint32_t TestDisplay::desktopOf(xcb_window_t window) {
    const auto desktop = cardinals(window, atom("_NET_WM_DESKTOP"));
    return desktop.empty() ? 0 : desktop.front();
}

std::vector<xcb_window_t> TestDisplay::windowsOfProcess(std::int64_t processId) {
    std::vector<xcb_window_t> windows = clientList();
    // The 32-bit id is widened to the signed 64-bit one for the comparison, so a negative
    // processId matches nothing.
    std::erase_if(windows, [&](xcb_window_t window) { return processIdOf(window) != processId; });
    return windows;
}

bool TestDisplay::isIconic(xcb_window_t window) {
    const auto state = cardinals(window, atom("WM_STATE"));
    // WM_STATE holds the state first and the icon window after it. A window without the property
    // counts as not iconic.
    return !state.empty() && state.front() == iconicState;
}

void TestDisplay::moveToDesktop(xcb_window_t window, std::uint32_t desktop) {
    // EWMH wants this request sent to the root window with both substructure masks, since that is
    // where the window manager listens. The message names the window to move in its own field.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("_NET_WM_DESKTOP");
    message.data.data32[0] = desktop;
    // The source indication: 2 stands for a pager or another direct user action, 1 for an ordinary
    // application.
    message.data.data32[1] = 2;
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

xcb_atom_t TestDisplay::atom(const char* name) {
    // The 0 for only_if_exists makes the server create an unknown atom, so XCB_ATOM_NONE comes
    // back only when there is no reply.
    const auto reply = owned(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<std::uint32_t> TestDisplay::cardinals(xcb_window_t window, xcb_atom_t property) {
    // The length counts 32-bit units, so at most 4096 values are read and a longer list is cut
    // there. Accepting any type lets one method read cardinals, windows and WM_STATE alike.
    const auto reply = owned(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        nullptr));
    // The server answers for a property that is not set with format 0, so absence ends up here
    // too.
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes: 12 bytes make 3 values. They are copied out because the reply
    // is freed on return.
    return std::vector<std::uint32_t>(values,
                                      values + xcb_get_property_value_length(reply.get()) / 4);
}

void TestDisplay::setText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                          const std::string& text) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<std::uint32_t>(text.size()), text.data());
}

}  // namespace waypointer::testing
