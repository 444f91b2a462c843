#include <gtest/gtest.h>

#include <QApplication>

#include "wayland/QtWaylandExit.hpp"

// The adapters read their sockets on Qt's event loop and paint with Qt, all of which hang off
// one application object for the whole run (on the session's Wayland display).
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return waypointer::linux_platform::exitBeforeQtWaylandTeardown(RUN_ALL_TESTS());
}
