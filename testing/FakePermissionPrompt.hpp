#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/PermissionPrompt.hpp"

namespace waypointer::testing {

// A prompt the test answers: with `trusted` the permission is there at once, otherwise the
// request waits until the test grants it.
class FakePermissionPrompt : public PermissionPrompt {
public:
    bool trusted = false;
    std::optional<PermissionRequest> shown;

    Subscription requestAccess(const PermissionRequest& request,
                               std::function<void()> granted) override {
        if (trusted) {
            granted();
            return {};
        }
        shown = request;
        waiting_ = std::make_shared<std::function<void()>>(std::move(granted));
        return Subscription([waiting = std::weak_ptr(waiting_)] {
            if (const auto callback = waiting.lock()) {
                *callback = nullptr;
            }
        });
    }

    // Grants the permission and calls back the request that waits, if it still lives.
    void grant() {
        trusted = true;
        if (const auto waiting = std::exchange(waiting_, nullptr); waiting && *waiting) {
            (*waiting)();
        }
    }

private:
    std::shared_ptr<std::function<void()>> waiting_;
};

}  // namespace waypointer::testing
