/*
 * Orders work by due time and then by a running number, and performs it inside advance() on the
 * caller's thread, so no real time passes.
 */
#include "FakeMainQueue.hpp"

#include <algorithm>

namespace waypointer::testing {

void FakeMainQueue::async(std::function<void()> work) {
    enqueue(0, std::make_shared<WorkItem>(std::move(work)));
}

ScheduledWork FakeMainQueue::asyncAfter(double seconds, std::function<void()> work) {
    auto item = std::make_shared<WorkItem>(std::move(work));
    enqueue(seconds, item);
    return ScheduledWork(item);
}

void FakeMainQueue::enqueue(double seconds, std::shared_ptr<WorkItem> item) {
    // A negative delay counts as zero. At 1000, delays of 2 and 0 give the keys (1002, 0) and
    // (1000, 1), so the second runs first.
    queue_.emplace(std::make_pair(now_ + std::max(0.0, seconds), sequence_++), std::move(item));
}

void FakeMainQueue::advance(double seconds) {
    const double until = now_ + seconds;
    while (!queue_.empty() && queue_.begin()->first.first <= until) {
        // Taken out before it runs, so the work can queue more; what falls due by `until` still
        // runs in this loop.
        auto node = queue_.extract(queue_.begin());
        now_ = std::max(now_, node.key().first);
        node.mapped()->perform();
    }
    now_ = until;
}

std::size_t FakeMainQueue::pendingCount() const {
    return std::count_if(queue_.begin(), queue_.end(),
                         [](const auto& entry) { return !entry.second->isCancelled(); });
}

}  // namespace waypointer::testing
