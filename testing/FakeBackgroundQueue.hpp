#pragma once

#include <deque>
#include <functional>

#include "platform/BackgroundQueue.hpp"

namespace waypointer::testing {

// Runs each piece of work and its completion at once, unless the test holds them back to see
// what happens while the work is under way.
class FakeBackgroundQueue : public BackgroundQueue {
public:
    void run(std::function<void()> work, std::function<void()> done) override {
        held_.push_back({std::move(work), std::move(done)});
        if (!holding) {
            finishAll();
        }
    }

    // Runs the held pieces, and any they add, in order.
    void finishAll() {
        while (!held_.empty()) {
            auto [work, done] = std::move(held_.front());
            held_.pop_front();
            work();
            done();
        }
    }

    std::size_t heldCount() const { return held_.size(); }

    bool holding = false;

private:
    std::deque<std::pair<std::function<void()>, std::function<void()>>> held_;
};

}  // namespace waypointer::testing
