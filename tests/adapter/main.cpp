#include <gtest/gtest.h>
#include <QApplication>
#include <cstdlib>

// The adapters need one application object for the whole run: widgets, screens and the
// event loop all hang off it. Without a display (listing the tests at build time) Qt's
// offscreen platform stands in; tests that need X11 skip themselves there.
int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
