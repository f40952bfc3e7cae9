// Start-up of the main window and the image file commands.
#include "app/mainform.h"
#include "app/prompts.h"
#include "app/startup.h"
#include "benchapp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWindow>

using namespace vorn;

namespace {

// Reports and questions go nowhere: the commands run without dialogs.
class SilentPrompts final : public Prompts {
public:
    bool ask(const QString&) override { return true; }
    bool confirm(const QString&) override { return true; }
    void report(const QString&) override {}
    void error(const QString&) override { ++errors; }
    QString openFile(const FileDialogSpec&) override { return {}; }
    QString saveFile(const FileDialogSpec&) override { return {}; }
    bool chooseFont(QFont&) override { return false; }
    int errors = 0;
};


}  // namespace

// From the state's creation to the main window exposed on screen, dialogs included
// (everything main() does after the QApplication exists).
static void BM_MainWindowShown(benchmark::State& st) {
    const double appInitMs = bench::ensureApplication();
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    for (auto _ : st) {
        auto state = FlashState::create();
        SilentPrompts prompts;
        auto form = std::make_unique<TMainForm>(*state, prompts);
        createDialogs(*form);
        form->show();
        QElapsedTimer waited;
        waited.start();
        while (!(form->windowHandle() && form->windowHandle()->isExposed()) && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        QApplication::processEvents();  // the first paint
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

struct FileBench {
    QTemporaryDir dir;
    std::unique_ptr<FlashState> state = FlashState::create();
    SilentPrompts prompts;
    std::unique_ptr<TMainForm> form;
    QString path;

    FileBench() {
        bench::ensureApplication();
        qputenv("HOME", dir.path().toLocal8Bit());
        form = std::make_unique<TMainForm>(*state, prompts);
        state->VornColor = kModeDual;  // the largest image, 929768 bytes
        path = dir.filePath(QStringLiteral("bench.fvfd"));
        form->SaveFlash(path);
    }
};

}  // namespace

static void BM_SaveFlashLargest(benchmark::State& st) {
    FileBench b;
    for (auto _ : st) benchmark::DoNotOptimize(b.form->SaveFlash(b.path));
    if (b.prompts.errors) st.SkipWithError("write failed");
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * 929768);
}
BENCHMARK(BM_SaveFlashLargest)->Unit(benchmark::kMillisecond);

static void BM_LoadFlashLargest(benchmark::State& st) {
    FileBench b;
    for (auto _ : st) {
        b.form->LoadFlash(b.path);
        benchmark::ClobberMemory();
    }
    if (b.prompts.errors || b.form->FlashFileName != b.path) st.SkipWithError("read failed");
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * 929768);
}
BENCHMARK(BM_LoadFlashLargest)->Unit(benchmark::kMillisecond);
