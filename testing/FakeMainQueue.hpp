#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "platform/MainQueue.hpp"

namespace waypointer::testing {

// A main queue on a virtual clock. Work runs only when the test advances time or drains the
// queue; items due at the same moment run in the order they were scheduled.
class FakeMainQueue : public MainQueue {
public:
    void async(std::function<void()> work) override;
    ScheduledWork asyncAfter(double seconds, std::function<void()> work) override;
    double now() const override { return now_; }

    // Runs everything due up to now + seconds, moving the clock to each item's time.
    void advance(double seconds);
    // Runs the work due now, including work it queues for now.
    void runPending() { advance(0); }
    std::size_t pendingCount() const;

private:
    void enqueue(double seconds, std::shared_ptr<WorkItem> item);

    double now_ = 1000;
    std::uint64_t sequence_ = 0;
    std::multimap<std::pair<double, std::uint64_t>, std::shared_ptr<WorkItem>> queue_;
};

}  // namespace waypointer::testing
