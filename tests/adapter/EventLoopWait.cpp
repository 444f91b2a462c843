#include "EventLoopWait.hpp"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace waypointer::testing {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const QDeadlineTimer deadline(timeout);
    // Wakes the loop regularly so that conditions outside it (other processes, the X server
    // seen through another connection) are checked again.
    QTimer tick;
    tick.start(10);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace waypointer::testing
