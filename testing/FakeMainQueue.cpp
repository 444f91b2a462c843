#include "FakeMainQueue.hpp"

#include <algorithm>

namespace waypointer::testing {

void FakeMainQueue::async(std::function<void()> work) {
    asyncAfter(0, std::move(work));
}

WorkItemPtr FakeMainQueue::asyncAfter(double seconds, std::function<void()> work) {
    auto item = std::make_shared<WorkItem>(std::move(work));
    queue_.emplace(std::make_pair(now_ + std::max(0.0, seconds), sequence_++), item);
    return item;
}

void FakeMainQueue::advance(double seconds) {
    const double until = now_ + seconds;
    while (!queue_.empty() && queue_.begin()->first.first <= until) {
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
