#include "FakeEventMonitorService.hpp"

#include <vector>

namespace waypointer::testing {

EventMonitorService::Token FakeEventMonitorService::addGlobalMonitor(EventMask mask,
                                                                     GlobalHandler handler) {
    const Token token = nextToken_++;
    globals_[token] = {mask, std::move(handler)};
    return token;
}

EventMonitorService::Token FakeEventMonitorService::addLocalMonitor(EventMask mask,
                                                                    LocalHandler handler) {
    const Token token = nextToken_++;
    locals_[token] = {mask, std::move(handler)};
    return token;
}

void FakeEventMonitorService::removeMonitor(Token token) {
    globals_.erase(token);
    locals_.erase(token);
}

// Like the real service, each event reaches one kind of monitor: here the global ones.
void FakeEventMonitorService::send(const Event& event) {
    std::vector<Token> tokens;
    for (const auto& [token, monitor] : globals_) {
        if (monitor.mask & eventMaskFor(event.type)) {
            tokens.push_back(token);
        }
    }
    for (Token token : tokens) {
        auto it = globals_.find(token);
        if (it != globals_.end()) {
            auto handler = it->second.handler;
            handler(event);
        }
    }
}

bool FakeEventMonitorService::hasMonitorFor(EventType type) const {
    for (const auto& [token, monitor] : globals_) {
        if (monitor.mask & eventMaskFor(type)) {
            return true;
        }
    }
    return false;
}

}  // namespace waypointer::testing
