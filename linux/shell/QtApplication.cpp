/*
 * Queues the quit rather than calling it directly, so the caller of terminate() finishes before
 * the event loop ends.
 */
#include "shell/QtApplication.hpp"

#include <QCoreApplication>
#include <QMetaObject>

namespace waypointer::linux_platform {

void QtApplication::terminate() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

}  // namespace waypointer::linux_platform
