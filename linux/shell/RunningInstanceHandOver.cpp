#include "shell/RunningInstanceHandOver.hpp"

#include <gio/gio.h>

#include <algorithm>

#include "shell/InstanceBus.hpp"
#include "workspace/GioPointers.hpp"

namespace waypointer::linux_platform {

namespace {

struct ConnectionClose {
    void operator()(GDBusConnection* connection) const {
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
    }
};
using ConnectionPtr = std::unique_ptr<GDBusConnection, ConnectionClose>;

// A connection of our own rather than GIO's shared one, so the primary start, which goes on
// to run for the whole session, keeps no second bus connection open.
ConnectionPtr connectToSessionBus() {
    GCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!address) {
        return nullptr;
    }
    return ConnectionPtr(g_dbus_connection_new_for_address_sync(
        address.get(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr));
}

// D-Bus strings are UTF-8; bytes that are not become U+FFFD, as they do in Qt's arguments.
GVariant* urlList(const std::vector<std::string>& urls) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("as"));
    for (const std::string& url : urls) {
        GCharPtr valid(g_utf8_make_valid(url.c_str(), static_cast<gssize>(url.size())));
        g_variant_builder_add(&builder, "s", valid.get());
    }
    return g_variant_new("(as)", &builder);
}

bool noInstanceOwnsTheName(const GError* error) {
    return g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER);
}

}  // namespace

RunningInstanceHandOver::Outcome RunningInstanceHandOver::handOver(
    const std::vector<std::string>& arguments, std::string* error) {
    const bool hasOptions = std::any_of(arguments.begin(), arguments.end(), [](const auto& a) {
        return !a.empty() && a.front() == '-';
    });
    if (hasOptions) {
        return Outcome::notHandedOver;
    }
    const ConnectionPtr bus = connectToSessionBus();
    if (!bus) {
        return Outcome::notHandedOver;
    }
    // Without auto-start, a name nobody owns fails at once, and this start becomes the instance.
    GError* rawError = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus.get(), InstanceBus::serviceName, InstanceBus::objectPath, InstanceBus::serviceName,
        arguments.empty() ? "Reopen" : "HandleURLs",
        arguments.empty() ? nullptr : urlList(arguments), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
        InstanceBus::handOverTimeoutMs, nullptr, &rawError);
    const GErrorPtr callError(rawError);
    if (reply) {
        g_variant_unref(reply);
        return Outcome::handedOver;
    }
    if (noInstanceOwnsTheName(callError.get())) {
        return Outcome::notHandedOver;
    }
    g_dbus_error_strip_remote_error(callError.get());
    *error = std::string("the running Waypointer did not take the request: ") + callError->message;
    return Outcome::failed;
}

}  // namespace waypointer::linux_platform
