/*
 * Passes work from run() to a single worker through a deque guarded by the mutex, and posts each
 * finished piece's completion to the main queue. The worker keeps using that queue by reference,
 * so it must outlive this object.
 */
#include "foundation/ThreadedBackgroundQueue.hpp"

namespace waypointer::linux_platform {

ThreadedBackgroundQueue::ThreadedBackgroundQueue(MainQueue& mainQueue) : mainQueue_(mainQueue) {}

ThreadedBackgroundQueue::~ThreadedBackgroundQueue() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // falling asleep.
        ending_ = true;
        pieces_.clear();
    }
    wake_.notify_one();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void ThreadedBackgroundQueue::run(std::function<void()> work, std::function<void()> done) {
    {
        const std::lock_guard lock(mutex_);
        pieces_.push_back(Piece{std::move(work), std::move(done)});
        if (!worker_.joinable()) {
            worker_ = std::thread([this] { workOff(); });
        }
    }
    wake_.notify_one();
}

void ThreadedBackgroundQueue::workOff() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return ending_ || !pieces_.empty(); });
        if (ending_) {
            return;
        }
        Piece piece = std::move(pieces_.front());
        pieces_.pop_front();
        // Unlocked while the work runs, so that run() never waits for it.
        lock.unlock();
        piece.work();
        // The main queue is safe to post to from any thread.
        mainQueue_.async(std::move(piece.done));
        lock.lock();
    }
}

}  // namespace waypointer::linux_platform
