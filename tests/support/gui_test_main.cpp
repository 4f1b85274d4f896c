#include <QApplication>

#include <gtest/gtest.h>

// GUI tests need one application object for the whole run; CTest runs them offscreen.
// Listing the tests happens outside CTest's environment, so offscreen is the default here too.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
