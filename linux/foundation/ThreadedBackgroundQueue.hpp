#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/BackgroundQueue.hpp"
#include "platform/MainQueue.hpp"

namespace waypointer::linux_platform {

// One worker thread, started with the first piece of work. Ending the queue waits for the
// piece that is running and drops those that have not started.
class ThreadedBackgroundQueue : public BackgroundQueue {
public:
    explicit ThreadedBackgroundQueue(MainQueue& mainQueue);
    ~ThreadedBackgroundQueue() override;
    ThreadedBackgroundQueue(const ThreadedBackgroundQueue&) = delete;
    ThreadedBackgroundQueue& operator=(const ThreadedBackgroundQueue&) = delete;

    void run(std::function<void()> work, std::function<void()> done) override;

private:
    struct Piece {
        std::function<void()> work;
        std::function<void()> done;
    };

    void workOff();

    MainQueue& mainQueue_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Piece> pieces_;
    bool ending_ = false;
    std::thread worker_;
};

}  // namespace waypointer::linux_platform
