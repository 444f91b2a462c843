/*
 * Checks the order, cancelling and extreme delays of work given to the main queue. Work runs only
 * while the Qt event loop does, so each test queues its items first, adds a last one that quits
 * the loop, and then enters exec. The expectations are read after the loop has ended.
 */
#include "foundation/QtMainQueue.hpp"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTimer>
#include <limits>
#include <string>
#include <vector>

using waypointer::ScheduledWork;
using waypointer::linux_platform::QtMainQueue;

TEST(QtMainQueue, RunsDelayedWorkInOrderAndSkipsCancelledItems) {
    QtMainQueue queue;
    std::vector<int> ran;

    const auto second = queue.asyncAfter(0.05, [&] { ran.push_back(2); });
    auto cancelled = queue.asyncAfter(0.01, [&] { ran.push_back(99); });
    // Queued after the 0.05 second item yet expected before it: the delay decides the order, not
    // the order of the calls.
    queue.async([&] { ran.push_back(1); });
    cancelled.cancel();
    const double start = queue.now();
    const auto quit = queue.asyncAfter(0.1, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();

    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_GE(queue.now() - start, 0.1);
}

namespace {

// A Qt message handler is a plain function pointer and cannot capture, so the messages are
// collected here.
std::vector<std::string> warnings;

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) {
        warnings.push_back(message.toStdString());
    }
}

}  // namespace

// A stored hover time or retry delay can be any number: work delayed beyond what the timer
// counts (about 24.8 days), or endlessly, waits rather than being refused or run at once.
TEST(QtMainQueue, DelaysBeyondTheTimersRangeWaitInsteadOfFailing) {
    QtMainQueue queue;
    bool ran = false;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    std::vector<ScheduledWork> waiting;
    // 3e9 seconds are 3e12 milliseconds, far above the 2147483647 that a 32-bit int holds.
    for (const double seconds : {3e9, std::numeric_limits<double>::infinity()}) {
        waiting.push_back(queue.asyncAfter(seconds, [&] { ran = true; }));
    }
    const auto quit = queue.asyncAfter(0.05, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    qInstallMessageHandler(previous);

    EXPECT_FALSE(ran);
    EXPECT_EQ(warnings, std::vector<std::string>{});
}
