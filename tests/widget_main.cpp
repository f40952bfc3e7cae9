// Widget tests run on Qt's offscreen platform inside one QApplication.
#include "app/appinfo.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(vorn::applicationTitle());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
