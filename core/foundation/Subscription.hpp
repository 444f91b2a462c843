#pragma once

#include <functional>
#include <utility>

namespace waypointer {

// Holds a registration (an observer, a listener, a monitor) for as long as it lives:
// destroying it, cancelling it or assigning another ends the registration. Whoever registers
// a callback that captures itself keeps the subscription as a member, so the callback can
// never run after its owner is gone.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
    Subscription(Subscription&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            cancel();
            end_ = std::exchange(other.end_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    // Ends the registration now; later calls do nothing.
    void cancel() {
        if (auto end = std::exchange(end_, nullptr)) {
            end();
        }
    }
    bool isActive() const { return end_ != nullptr; }

private:
    std::function<void()> end_;
};

}  // namespace waypointer
