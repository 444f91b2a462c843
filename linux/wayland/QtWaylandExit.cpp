#include "QtWaylandExit.hpp"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace waypointer::linux_platform {

int exitBeforeQtWaylandTeardown(int status) {
    if (QGuiApplication::platformName() != QStringLiteral("wayland")) {
        return status;
    }
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    // What Qt holds is still reachable here, so only what our code lost is reported.
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

}  // namespace waypointer::linux_platform
