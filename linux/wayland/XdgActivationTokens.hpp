#pragma once

#include <optional>
#include <string>

struct xdg_activation_v1;
struct wl_event_queue;

namespace waypointer::linux_platform {

class WaylandDisplay;

// Activation tokens for the applications the program starts: a compositor that prevents focus
// stealing lets a new window take the focus when it shows a token that the compositor issued
// for the user's latest input. Asked for on a queue of their own, so that waiting for one
// dispatches nothing else of the connection. The display must outlive the tokens' source.
class XdgActivationTokens {
public:
    explicit XdgActivationTokens(WaylandDisplay& display);
    ~XdgActivationTokens();
    XdgActivationTokens(const XdgActivationTokens&) = delete;
    XdgActivationTokens& operator=(const XdgActivationTokens&) = delete;

    // A token for starting the application with the given app id (empty when unknown); none
    // where the compositor issues no tokens or the connection broke while waiting.
    std::optional<std::string> tokenFor(const std::string& appId);

private:
    WaylandDisplay& display_;
    xdg_activation_v1* activation_ = nullptr;
    wl_event_queue* queue_ = nullptr;
};

}  // namespace waypointer::linux_platform
