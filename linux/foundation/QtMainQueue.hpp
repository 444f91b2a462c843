#pragma once

#include <QElapsedTimer>
#include <QObject>

#include "platform/MainQueue.hpp"

namespace waypointer::linux_platform {

// The main queue over Qt's event loop on the main thread.
class QtMainQueue : public MainQueue {
public:
    QtMainQueue();

    void async(std::function<void()> work) override;
    ScheduledWork asyncAfter(double seconds, std::function<void()> work) override;
    double now() const override;

private:
    // Runs the work posted to it when the main thread's event loop delivers it.
    class Receiver : public QObject {
    public:
        bool event(QEvent* event) override;
    };

    Receiver receiver_;
    QElapsedTimer clock_;
};

}  // namespace waypointer::linux_platform
