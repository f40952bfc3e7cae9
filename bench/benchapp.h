// The one QApplication of the benchmark process, on the offscreen platform.
#pragma once

#include "app/appinfo.h"

#include <QApplication>
#include <QElapsedTimer>

namespace vorn::bench {

// Creates the application on first use; returns how long its construction took, in ms.
inline double ensureApplication() {
    static double initMs = -1;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "vorn_bench";
        static char* argv[] = {name, nullptr};
        QElapsedTimer t;
        t.start();
        static QApplication app(argc, argv);
        QCoreApplication::setApplicationName(applicationTitle());
        initMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    }
    return initMs;
}

}  // namespace vorn::bench
