/*
 * Passes the address to GIO and turns its error into text; success means that a launch was made,
 * not that the page loaded.
 */
#include "shell/WebPageOpener.hpp"

#include <gio/gio.h>

namespace waypointer::linux_platform {

std::optional<std::string> openWebPage(const std::string& address) {
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) {
        return std::nullopt;
    }
    // Copied before the error that owns the message is cleared.
    std::string reason = error ? error->message : "no application opens such addresses";
    g_clear_error(&error);
    return reason;
}

}  // namespace waypointer::linux_platform
