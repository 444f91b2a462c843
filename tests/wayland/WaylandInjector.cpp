/*
 * Runs the injector tool as a child process and turns each input call into a command line and a
 * blocking wait for its answer. `isReady()` has to come first, since it consumes the "ready" line
 * that the first command would otherwise read as its own answer and fail on.
 */
#include "WaylandInjector.hpp"

namespace waypointer::testing_support {

namespace {

// Bounds each single wait, not a whole call: `nextLine()` starts it anew whenever part of a line
// arrives.
constexpr int timeoutMs = 10000;

}  // namespace

WaylandInjector::WaylandInjector(const QSize& layout) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(WAYPOINTER_WAYLAND_INJECTOR,
                   {QString::number(layout.width()), QString::number(layout.height())});
}

WaylandInjector::~WaylandInjector() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(timeoutMs)) {
        process_.kill();
        process_.waitForFinished(timeoutMs);
    }
}

bool WaylandInjector::isReady() {
    return process_.waitForStarted(timeoutMs) && nextLine() == "ready";
}

bool WaylandInjector::moveTo(int x, int y) {
    return send(QString("abs %1 %2").arg(x).arg(y));
}

bool WaylandInjector::key(int code, bool pressed) {
    return send(QString("key %1 %2").arg(code).arg(pressed ? 1 : 0));
}

bool WaylandInjector::button(int code, bool pressed) {
    return send(QString("btn %1 %2").arg(code).arg(pressed ? 1 : 0));
}

bool WaylandInjector::chord(std::initializer_list<int> pressOrder,
                            std::initializer_list<int> releaseOrder) {
    bool sent = true;
    for (const int code : pressOrder) {
        // The key is sent before `sent` is looked at, so one failure does not skip the releases
        // that follow.
        sent = key(code, true) && sent;
    }
    for (const int code : releaseOrder) {
        sent = key(code, false) && sent;
    }
    return sent;
}

// Each command is followed by a sync, whose answer comes once the compositor has handled
// everything sent before it.
bool WaylandInjector::send(const QString& command) {
    return process_.write((command + "\nsync\n").toUtf8()) >= 0 && nextLine() == "ok";
}

QByteArray WaylandInjector::nextLine() {
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(timeoutMs)) {
            // An empty answer equals neither "ready" nor "ok", so a timeout or a dead tool comes
            // out as false.
            return {};
        }
    }
    return process_.readLine().trimmed();
}

}  // namespace waypointer::testing_support
