/*
 * Asks the compositor for an activation token and blocks for one round trip until the answer is
 * in. A request lives for a single call: it is created, moved to the private queue, given the
 * input serial and app id, committed and destroyed. Without the activation global there is no
 * queue, and no token either.
 */
#include "wayland/XdgActivationTokens.hpp"

#include "wayland/WaylandDisplay.hpp"
#include "xdg-activation-v1-client-protocol.h"

namespace waypointer::linux_platform {

namespace {

const xdg_activation_token_v1_listener tokenListener = {
    .done = [](void* data, xdg_activation_token_v1*,
               const char* token) { *static_cast<std::optional<std::string>*>(data) = token; },
};

}  // namespace

XdgActivationTokens::XdgActivationTokens(WaylandDisplay& display)
    : display_(display),
      activation_(
          static_cast<xdg_activation_v1*>(display.bindGlobal(xdg_activation_v1_interface, 1))) {
    if (activation_) {
        queue_ = wl_display_create_queue(display.get());
    }
}

XdgActivationTokens::~XdgActivationTokens() {
    if (activation_) {
        xdg_activation_v1_destroy(activation_);
        wl_event_queue_destroy(queue_);
    }
}

std::optional<std::string> XdgActivationTokens::tokenFor(const std::string& appId) {
    if (!activation_ || !display_.isConnected()) {
        return std::nullopt;
    }
    xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(activation_);
    // Set before the commit, so that the done event cannot land on the default queue, which this
    // round trip does not dispatch.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(request), queue_);
    // The done callback writes here through the pointer, so the variable must outlive the request;
    // it stays empty when no answer comes.
    std::optional<std::string> token;
    xdg_activation_token_v1_add_listener(request, &tokenListener, &token);
    if (WaylandSeat* seat = display_.seat(); seat && seat->lastInputSerial() != 0) {
        xdg_activation_token_v1_set_serial(request, seat->lastInputSerial(), seat->get());
    }
    if (!appId.empty()) {
        xdg_activation_token_v1_set_app_id(request, appId.c_str());
    }
    // The compositor answers a commit at once, so one round trip brings the token. What the
    // round trip reads for the display's own queue waits there until the loop goes to sleep.
    xdg_activation_token_v1_commit(request);
    wl_display_roundtrip_queue(display_.get(), queue_);
    xdg_activation_token_v1_destroy(request);
    return token;
}

}  // namespace waypointer::linux_platform
