#include <gtest/gtest.h>
#include <QCoreApplication>

// The adapters read their sockets on Qt's event loop, which hangs off one application object
// for the whole run.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
