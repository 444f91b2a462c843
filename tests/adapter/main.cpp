#include <gtest/gtest.h>
#include <QApplication>

// Adapters need one Qt application for the whole run, created before any test.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
