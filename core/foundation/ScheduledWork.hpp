#pragma once

#include <memory>
#include <utility>

#include "foundation/WorkItem.hpp"

namespace waypointer {

// Delayed work waiting on the main queue, cancelled when this handle is destroyed, cancelled
// or given other work. Whoever schedules work that captures itself keeps the handle as a
// member, so the work can never run after its owner is gone.
class [[nodiscard]] ScheduledWork {
public:
    ScheduledWork() = default;
    explicit ScheduledWork(std::shared_ptr<WorkItem> item) : item_(std::move(item)) {}
    ScheduledWork(ScheduledWork&& other) noexcept = default;
    ScheduledWork& operator=(ScheduledWork&& other) noexcept {
        if (this != &other) {
            cancel();
            item_ = std::move(other.item_);
        }
        return *this;
    }
    ScheduledWork(const ScheduledWork&) = delete;
    ScheduledWork& operator=(const ScheduledWork&) = delete;
    ~ScheduledWork() { cancel(); }

    void cancel() {
        if (item_) {
            item_->cancel();
            item_.reset();
        }
    }
    // Scheduled, and neither run nor cancelled yet.
    bool isPending() const { return item_ && item_->isPending(); }

private:
    std::shared_ptr<WorkItem> item_;
};

}  // namespace waypointer
