/*
 * Follows one resource in the text that the X server keeps on the root window. The constructor
 * opens a connection of its own, asks for property events, reads the first value and then installs
 * the handler. From there each property event goes through handle, read and parse, and the
 * callback runs when the result differs from dpi_. On another platform than xcb, or when the
 * connection fails, the value stays empty and nothing is watched.
 */
#include "reticle/XftDpiWatch.hpp"

#include <QGuiApplication>
#include <charconv>
#include <cstdlib>
#include <string>

#include "workspace/PrivateXcbConnection.hpp"

namespace waypointer::linux_platform {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

XftDpiWatch::XftDpiWatch(std::function<void()> changed) : changed_(std::move(changed)) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return;
    }
    x_ = std::make_unique<PrivateXcbConnection>();
    if (!x_->connected()) {
        x_.reset();
        return;
    }
    xcb_connection_t* connection = x_->connection();
    root_ = x_->root();
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Events are selected before the first read, so a change made between the two still arrives as
    // an event.
    xcb_change_window_attributes(connection, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    dpi_ = read();
    x_->setEventHandler([this](const xcb_generic_event_t& event) { handle(event); });
}

// Defined here because the unique_ptr can only destroy PrivateXcbConnection where that type is
// complete.
XftDpiWatch::~XftDpiWatch() = default;

std::optional<double> XftDpiWatch::parse(std::string_view resources) {
    constexpr std::string_view name = "Xft.dpi";
    while (!resources.empty()) {
        const auto end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || trimmed(line.substr(0, colon)) != name) {
            continue;
        }
        const std::string_view value = trimmed(line.substr(colon + 1));
        double dpi = 0;
        const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), dpi);
        // The whole value must be a positive number: "120" gives 120, while "120x" leaves a rest
        // and gives none. The first line with the name decides; later ones are not looked at.
        if (error == std::errc() && rest == value.data() + value.size() && dpi > 0) {
            return dpi;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> XftDpiWatch::read() const {
    xcb_connection_t* connection = x_->connection();
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, root_, XCB_ATOM_RESOURCE_MANAGER,
                                                XCB_ATOM_STRING, 0, 1 << 20),
                               nullptr);
    std::optional<double> dpi;
    // The reply is null when the request failed, and a property that is not set comes back with
    // format 0.
    if (reply && reply->format == 8) {
        dpi =
            parse(std::string_view(static_cast<const char*>(xcb_get_property_value(reply)),
                                   static_cast<std::size_t>(xcb_get_property_value_length(reply))));
    }
    std::free(reply);
    return dpi;
}

void XftDpiWatch::handle(const xcb_generic_event_t& event) {
    // The top bit only marks events sent by another client, so it is masked off before comparing.
    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
        return;
    }
    const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    if (notify.window != root_ || notify.atom != XCB_ATOM_RESOURCE_MANAGER) {
        return;
    }
    const std::optional<double> dpi = read();
    // The property holds other resources too, so most edits may leave this value alone. dpi_ is
    // set first, so the callback already sees the new value.
    if (dpi != dpi_) {
        dpi_ = dpi;
        changed_();
    }
}

}  // namespace waypointer::linux_platform
