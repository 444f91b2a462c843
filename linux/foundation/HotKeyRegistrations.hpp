#pragma once

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/HotKeyService.hpp"

namespace waypointer::linux_platform {

// The hot keys a service holds, each under its id and a combination in the platform's own
// terms (a binding's keys, a key code). An id or a combination is held once: the platform
// would replace the first silently, or report both.
template <typename Combination>
class HotKeyRegistrations {
public:
    struct Registration {
        HotKeyId id;
        Combination combination;
    };

    bool isTaken(HotKeyId id, const Combination& combination) const {
        return std::any_of(
            registrations_.begin(), registrations_.end(), [&](const Registration& registration) {
                return registration.id == id || registration.combination == combination;
            });
    }

    void add(Registration registration) { registrations_.push_back(std::move(registration)); }

    // The registration of the id, taken out; none when the id is not held.
    std::optional<Registration> remove(HotKeyId id) {
        const auto found =
            std::find_if(registrations_.begin(), registrations_.end(),
                         [&](const Registration& registration) { return registration.id == id; });
        if (found == registrations_.end()) {
            return std::nullopt;
        }
        Registration removed = std::move(*found);
        registrations_.erase(found);
        return removed;
    }

    const std::vector<Registration>& all() const { return registrations_; }

private:
    std::vector<Registration> registrations_;
};

}  // namespace waypointer::linux_platform
