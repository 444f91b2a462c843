#pragma once

#include <functional>
#include <memory>

namespace waypointer {

// A unit of work scheduled on the main queue that can be cancelled until it runs.
class WorkItem {
public:
    explicit WorkItem(std::function<void()> work) : work_(std::move(work)) {}

    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

    // Runs the work unless it was cancelled; a work item runs at most once.
    void perform() {
        if (cancelled_ || !work_) {
            return;
        }
        auto work = std::move(work_);
        work_ = nullptr;
        work();
    }

private:
    std::function<void()> work_;
    bool cancelled_ = false;
};

using WorkItemPtr = std::shared_ptr<WorkItem>;

}  // namespace waypointer
