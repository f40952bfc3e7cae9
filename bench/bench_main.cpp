// Runs the benchmarks inside one QApplication that lives on main's stack, so it is gone
// before Qt's own static objects are destroyed at exit.
#include "app/appinfo.h"
#include "benchapp.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {
double appInitMs = -1;
}  // namespace

double vorn::bench::ensureApplication() { return appInitMs; }

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QElapsedTimer t;
    t.start();
    QApplication app(argc, argv);
    appInitMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    QCoreApplication::setApplicationName(vorn::applicationTitle());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
