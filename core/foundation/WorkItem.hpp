#pragma once

#include <functional>

namespace waypointer {

// A unit of work queued on the main queue, which can be cancelled until it runs. The queue
// holds it; whoever scheduled it holds it through a ScheduledWork.
class WorkItem {
public:
    explicit WorkItem(std::function<void()> work) : work_(std::move(work)) {}

    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }
    bool isPending() const { return !cancelled_ && work_ != nullptr; }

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

}  // namespace waypointer
