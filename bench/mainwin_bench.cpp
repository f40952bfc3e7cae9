// Start-up of the main window and the image file commands.
#include "app/mainform.h"
#include "support/scriptedprompts.h"  // reports go nowhere, questions answer Yes
#include "benchapp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

using namespace vorn;

// From the state's creation to the main window exposed on screen, dialogs included
// (everything main() does after the QApplication exists).
static void BM_MainWindowShown(benchmark::State& st) {
    // The milliseconds spent creating the QApplication are kept apart from the timed loop and
    // reported as a counter at the end.
    const double appInitMs = bench::ensureApplication();
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // HOME points at a temporary directory for the whole loop and is put back afterwards, so
    // whatever goes under the home directory lands there.
    qputenv("HOME", home.path().toLocal8Bit());
    for (auto _ : st) {
        auto state = FlashState::create();
        test::ScriptedPrompts prompts;
        auto form = std::make_unique<TMainForm>(*state, prompts);
        form->show();
        QElapsedTimer waited;
        waited.start();
        // Polls in 5 ms slices until the native window exists and is exposed, giving up after 5000
        // ms so a window that never shows cannot hang the run.
        while (!(form->windowHandle() && form->windowHandle()->isExposed()) && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        QApplication::processEvents();  // the first paint
        // Destroying the form and flushing what it leaves to the event loop are kept out of the
        // timing, so each iteration charges start-up only.
        st.PauseTiming();
        form.reset();
        QApplication::processEvents();
        st.ResumeTiming();
    }
    qputenv("HOME", oldHome);
    st.counters["qapplication_init_ms"] = appInitMs;
}
BENCHMARK(BM_MainWindowShown)->Unit(benchmark::kMillisecond);

namespace {

// Shared setup for the save and load benchmarks: a form on its own state, HOME moved into the
// temporary directory, and one file already saved so that loading has something to read.
struct FileBench {
    QTemporaryDir dir;
    std::unique_ptr<FlashState> state = FlashState::create();
    test::ScriptedPrompts prompts;
    std::unique_ptr<TMainForm> form;
    QString path;

    FileBench() {
        bench::ensureApplication();
        qputenv("HOME", dir.path().toLocal8Bit());
        form = std::make_unique<TMainForm>(*state, prompts);
        state->setColorMode(kModeDual);  // the largest image, 929768 bytes
        path = dir.filePath(QStringLiteral("bench.fvfd"));
        form->commands().SaveFlash(path);
    }
};

}  // namespace

static void BM_SaveFlashLargest(benchmark::State& st) {
    FileBench b;
    for (auto _ : st) benchmark::DoNotOptimize(b.form->commands().SaveFlash(b.path));
    // Errors are checked only after the loop, so a failing write still runs every iteration before
    // the benchmark is marked skipped.
    if (!b.prompts.errors.isEmpty()) st.SkipWithError("write failed");
    // Throughput uses the fixed 929768 bytes named at the dual-mode setup, not the size of the
    // file on disk.
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * 929768);
}
BENCHMARK(BM_SaveFlashLargest)->Unit(benchmark::kMillisecond);

static void BM_LoadFlashLargest(benchmark::State& st) {
    FileBench b;
    for (auto _ : st) {
        b.form->commands().LoadFlash(b.path);
        benchmark::ClobberMemory();
    }
    // A load counts as failed when any error was reported or FlashFileName did not end up as the
    // saved path.
    if (!b.prompts.errors.isEmpty() || b.form->commands().FlashFileName != b.path) st.SkipWithError("read failed");
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * 929768);
}
BENCHMARK(BM_LoadFlashLargest)->Unit(benchmark::kMillisecond);
