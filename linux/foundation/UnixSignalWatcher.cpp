/*
 * Carries a signal out of its handler into the event loop: the handler writes a byte to a pipe,
 * and the notifier on the read end calls readSignal(). The write end is a global because a handler
 * is given no object.
 */
#include "foundation/UnixSignalWatcher.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace waypointer::linux_platform {

namespace {

int signalPipeWriteEnd = -1;

void forwardSignal(int signalNumber) {
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Only async-signal-safe work here; a full pipe just drops the duplicate.
    [[maybe_unused]] const auto written = ::write(signalPipeWriteEnd, &byte, 1);
}

}  // namespace

UnixSignalWatcher::UnixSignalWatcher() {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    // Set before the handlers are installed, as a signal may arrive right after.
    signalPipeWriteEnd = pipe_[1];
    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &UnixSignalWatcher::readSignal);
}

UnixSignalWatcher::~UnixSignalWatcher() {
    // Default handling returns before the pipe closes, so later signals do not write to a closed
    // descriptor.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    signalPipeWriteEnd = -1;
    notifier_.reset();
    for (int fd : pipe_) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void UnixSignalWatcher::readSignal() {
    unsigned char byte = 0;
    // Empties the pipe until the non-blocking read fails; signals that piled up give one
    // notification.
    while (::read(pipe_[0], &byte, 1) == 1) {
    }
    emit terminationRequested();
}

}  // namespace waypointer::linux_platform
