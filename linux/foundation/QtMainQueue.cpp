#include "foundation/QtMainQueue.hpp"

#include <QCoreApplication>
#include <QEvent>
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

class WorkEvent : public QEvent {
public:
    explicit WorkEvent(std::function<void()> work) : QEvent(workType()), work_(std::move(work)) {}

    static QEvent::Type workType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    void perform() const { work_(); }

private:
    std::function<void()> work_;
};

}  // namespace

bool QtMainQueue::Receiver::event(QEvent* event) {
#if defined(__SANITIZE_THREAD__)
    // Qt hands posted events to the main thread under locks of its own, which ThreadSanitizer
    // cannot see; this pairs with the release in async() before anything of the event is read.
    __tsan_acquire(this);
#endif
    if (event->type() != WorkEvent::workType()) {
        return QObject::event(event);
    }
    static_cast<WorkEvent*>(event)->perform();
    return true;
}

QtMainQueue::QtMainQueue() {
    clock_.start();
}

// The event is made here, on the calling thread, so that everything of it exists before the
// hand-over that the main thread acquires.
void QtMainQueue::async(std::function<void()> work) {
    auto* event = new WorkEvent(std::move(work));
#if defined(__SANITIZE_THREAD__)
    __tsan_release(&receiver_);
#endif
    QCoreApplication::postEvent(&receiver_, event);
}

ScheduledWork QtMainQueue::asyncAfter(double seconds, std::function<void()> work) {
    auto item = std::make_shared<WorkItem>(std::move(work));
    QTimer::singleShot(timerMilliseconds(seconds), Qt::PreciseTimer, &receiver_,
                       [item] { item->perform(); });
    return ScheduledWork(item);
}

double QtMainQueue::now() const {
    return static_cast<double>(clock_.nsecsElapsed()) / 1e9;
}

}  // namespace waypointer::linux_platform
