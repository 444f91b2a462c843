#include "foundation/QtMainQueue.hpp"

#include <QTimer>
#include <cmath>

namespace waypointer::linux_platform {

QtMainQueue::QtMainQueue() {
    clock_.start();
}

void QtMainQueue::async(std::function<void()> work) {
    QMetaObject::invokeMethod(&context_, std::move(work), Qt::QueuedConnection);
}

WorkItemPtr QtMainQueue::asyncAfter(double seconds, std::function<void()> work) {
    auto item = std::make_shared<WorkItem>(std::move(work));
    const int milliseconds = static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000.0));
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &context_, [item] { item->perform(); });
    return item;
}

double QtMainQueue::now() const {
    return static_cast<double>(clock_.nsecsElapsed()) / 1e9;
}

}  // namespace waypointer::linux_platform
