#pragma once

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "platform/HotKeyService.hpp"

namespace waypointer::testing {

// Hot keys held in memory; a combination listed in `taken` is refused as if another program
// held it, and such a refusal waits until `free` gives the combination up.
class FakeHotKeyService : public HotKeyService {
public:
    struct Registration {
        std::int64_t keyCode;
        std::int64_t modifiers;
        HotKeyId id;
    };

    bool registerHotKey(std::int64_t keyCode, std::int64_t modifiers, HotKeyId id) override {
        if (isRegistered(keyCode, modifiers)) {
            return false;
        }
        if (taken.count({keyCode, modifiers})) {
            waiting.push_back({keyCode, modifiers, id});
            return false;
        }
        registrations.push_back({keyCode, modifiers, id});
        return true;
    }

    void unregisterHotKey(HotKeyId id) override {
        std::erase_if(registrations, [&](const Registration& r) { return r.id == id; });
        std::erase_if(waiting, [&](const Registration& r) { return r.id == id; });
    }

    void setHandler(Handler handler) override { handler_ = std::move(handler); }
    void setHeldHandler(HeldHandler handler) override { heldHandler_ = std::move(handler); }

    // The other program lets the combination go: the first refusal waiting for it is granted.
    void free(std::int64_t keyCode, std::int64_t modifiers) {
        taken.erase({keyCode, modifiers});
        const auto found = std::find_if(waiting.begin(), waiting.end(), [&](const auto& r) {
            return r.keyCode == keyCode && r.modifiers == modifiers;
        });
        if (found == waiting.end()) {
            return;
        }
        const Registration granted = *found;
        waiting.erase(found);
        registrations.push_back(granted);
        if (heldHandler_) {
            heldHandler_(granted.id, true);
        }
    }

    bool isRegistered(std::int64_t keyCode, std::int64_t modifiers) const {
        for (const auto& r : registrations) {
            if (r.keyCode == keyCode && r.modifiers == modifiers) {
                return true;
            }
        }
        return false;
    }

    // Presses or releases a registered combination; does nothing for others.
    void press(std::int64_t keyCode, std::int64_t modifiers, bool pressed = true) {
        // The handler may register or unregister keys: `r` is a copy, and the loop ends right
        // after the call.
        for (const auto r : registrations) {
            if (r.keyCode == keyCode && r.modifiers == modifiers && handler_) {
                handler_(r.id, pressed);
                return;
            }
        }
    }

    std::vector<Registration> registrations;
    std::vector<Registration> waiting;
    std::set<std::pair<std::int64_t, std::int64_t>> taken;

private:
    Handler handler_;
    HeldHandler heldHandler_;
};

}  // namespace waypointer::testing
