/*
 * Keeps hot key registrations in a list and plays the keyboard for a test: press() looks up the
 * combination and calls the handler with the id it was registered under. The handler can be set
 * before or after registering, since it is looked up at each press.
 */
#pragma once

#include <set>
#include <tuple>
#include <vector>

#include "platform/HotKeyService.hpp"

namespace waypointer::testing {

// Hot keys held in memory; a combination listed in `taken` is refused as if another program
// held it.
class FakeHotKeyService : public HotKeyService {
public:
    struct Registration {
        std::int64_t keyCode;
        std::int64_t modifiers;
        HotKeyId id;
    };

    bool registerHotKey(std::int64_t keyCode, std::int64_t modifiers, HotKeyId id) override {
        // Key code and modifiers must both match to collide, so one key may be held with several
        // modifier sets. The id is not checked for duplicates.
        if (taken.count({keyCode, modifiers}) || isRegistered(keyCode, modifiers)) {
            return false;
        }
        registrations.push_back({keyCode, modifiers, id});
        return true;
    }

    void unregisterHotKey(HotKeyId id) override {
        // Removes all registrations with this id; an unknown id changes nothing.
        std::erase_if(registrations, [&](const Registration& r) { return r.id == id; });
    }

    void setHandler(Handler handler) override { handler_ = std::move(handler); }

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
    std::set<std::pair<std::int64_t, std::int64_t>> taken;

private:
    Handler handler_;
};

}  // namespace waypointer::testing
