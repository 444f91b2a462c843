#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace waypointer::linux_platform {

// Turns SIGTERM and SIGINT into a Qt signal on the main thread (through a self-pipe), so the
// program can leave its event loop and exit cleanly.
class UnixSignalWatcher : public QObject {
    Q_OBJECT
public:
    UnixSignalWatcher();
    ~UnixSignalWatcher() override;

signals:
    void terminationRequested();

private:
    void readSignal();

    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace waypointer::linux_platform
