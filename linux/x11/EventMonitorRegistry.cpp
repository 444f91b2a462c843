#include "x11/EventMonitorRegistry.hpp"

#include <algorithm>
#include <vector>

namespace waypointer::linux_platform {

EventMonitorRegistry::Token EventMonitorRegistry::add(MonitorScope scope, EventMask mask,
                                                      Handler handler) {
    const Token token = nextToken_++;
    monitors_.emplace(token, Monitor{scope, mask, std::make_shared<Handler>(std::move(handler))});
    return token;
}

void EventMonitorRegistry::remove(Token token) {
    monitors_.erase(token);
}

bool EventMonitorRegistry::wants(EventType type) const {
    return std::any_of(monitors_.begin(), monitors_.end(), [type](const auto& entry) {
        return (entry.second.mask & eventMaskFor(type)) != 0;
    });
}

void EventMonitorRegistry::deliver(const Event& event, MonitorScope scope) {
    std::vector<Token> recipients;
    for (const auto& [token, monitor] : monitors_) {
        if (monitor.scope == scope && (monitor.mask & eventMaskFor(event.type)) != 0) {
            recipients.push_back(token);
        }
    }
    const OptionalEvent delivered = event;
    for (const Token token : recipients) {
        const auto found = monitors_.find(token);
        if (found == monitors_.end()) {
            continue;
        }
        // Holds the handler alive should it remove its own monitor while running.
        const std::shared_ptr<Handler> handler = found->second.handler;
        if (*handler) {
            (*handler)(delivered);
        }
    }
}

}  // namespace waypointer::linux_platform
