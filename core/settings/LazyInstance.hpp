#pragma once

#include <memory>
#include <utility>

namespace waypointer {

// A shared instance created on first use and kept for the holder's life. First uses never
// race: everything that reaches a shared instance runs on the main thread.
template <typename T>
class LazyInstance {
public:
    // The arguments are used only by the call that creates the instance.
    template <typename... Args>
    T& get(Args&&... args) {
        if (!instance_) {
            instance_ = std::make_unique<T>(std::forward<Args>(args)...);
        }
        return *instance_;
    }

private:
    std::unique_ptr<T> instance_;
};

}  // namespace waypointer
