#include "foundation/QtMainQueue.hpp"

#include <QTimer>
#include <cmath>
#include <limits>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace waypointer::linux_platform {

namespace {

// Qt's timers count in int milliseconds (about 24.8 days); a longer delay, which only an odd
// stored setting asks for, is cut to that. Negative and undefined delays mean at once.
int timerMilliseconds(double seconds) {
    const double milliseconds = std::ceil(seconds * 1000.0);
    if (!(milliseconds > 0)) {
        return 0;
    }
    constexpr int longest = std::numeric_limits<int>::max();
    return milliseconds < longest ? static_cast<int>(milliseconds) : longest;
}

}  // namespace

QtMainQueue::QtMainQueue() {
    clock_.start();
}

void QtMainQueue::async(std::function<void()> work) {
#if defined(__SANITIZE_THREAD__)
    // Qt hands the work to the main thread under locks of its own, which ThreadSanitizer
    // cannot see; without this it would take what the work reads for a race.
    __tsan_release(this);
    work = [this, work = std::move(work)] {
        __tsan_acquire(this);
        work();
    };
#endif
    QMetaObject::invokeMethod(&context_, std::move(work), Qt::QueuedConnection);
}

ScheduledWork QtMainQueue::asyncAfter(double seconds, std::function<void()> work) {
    auto item = std::make_shared<WorkItem>(std::move(work));
    QTimer::singleShot(timerMilliseconds(seconds), Qt::PreciseTimer, &context_,
                       [item] { item->perform(); });
    return ScheduledWork(item);
}

double QtMainQueue::now() const {
    return static_cast<double>(clock_.nsecsElapsed()) / 1e9;
}

}  // namespace waypointer::linux_platform
