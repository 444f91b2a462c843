#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace waypointer {

// A shared instance created on first use, exactly once even when first uses race, and kept
// for the holder's life.
template <typename T>
class LazyInstance {
public:
    // The arguments are used only by the call that creates the instance.
    template <typename... Args>
    T& get(Args&&... args) {
        std::call_once(once_,
                       [&] { instance_ = std::make_unique<T>(std::forward<Args>(args)...); });
        return *instance_;
    }

private:
    std::once_flag once_;
    std::unique_ptr<T> instance_;
};

}  // namespace waypointer
