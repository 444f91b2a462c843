#include "foundation/QtMainQueue.hpp"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTimer>

using waypointer::linux_platform::QtMainQueue;

TEST(QtMainQueue, RunsDelayedWorkInOrderAndSkipsCancelledItems) {
    QtMainQueue queue;
    std::vector<int> ran;

    queue.asyncAfter(0.05, [&] { ran.push_back(2); });
    auto cancelled = queue.asyncAfter(0.01, [&] { ran.push_back(99); });
    queue.async([&] { ran.push_back(1); });
    cancelled->cancel();
    const double start = queue.now();
    queue.asyncAfter(0.1, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();

    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_GE(queue.now() - start, 0.1);
}
