// The animation import dialog: one step of its 40 ms preview timer on a 640 x 480 GIF (the
// frame drawn, its area converted to 64 x 32 and the source view rendered), whole and cropped,
// with the goal well under the 40 ms between two steps; and the whole dialog on the largest
// screens the import budget admits.
#include "image/newimage.h"
#include "import/cropview.h"
#include "import/formimportanim.h"
#include "import/gifmaker.h"
#include "support/filebytes.h"
#include "support/scriptedprompts.h"
#include "benchapp.h"
#include "peakmemory.h"

#include <QCoreApplication>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

using namespace vorn;

namespace {

// Full-screen frames of moving colour bands, each pixel its own index.
test::Bytes bands(int w, int h, int frames) {
    std::vector<TColor> palette;
    for (int k = 0; k < 256; ++k) palette.push_back(TColor(k) | TColor(255 - k) << 8 | TColor((k * 5) & 0xFF) << 16);
    test::GifWriter writer(w, h, palette);
    for (int f = 0; f < frames; ++f)
        writer.image(0, 0, w, h, [&](int y, GifPixelType* out) {
            for (int x = 0; x < w; ++x) out[x] = GifPixelType((x / 3 + y / 5 + 7 * f) & 0xFF);
        });
    return writer.finish();
}

}  // namespace

// Arg: 1 when a cut has left the middle 320 x 240 of every frame.
static void BM_AnimImportPreviewStep(benchmark::State& st) {
    bench::ensureApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("walk.gif"));
    const test::Bytes bytes = bands(640, 480, 50);
    if (!test::writeAll(path, std::span<const std::uint8_t>(bytes))) std::abort();
    auto s = FlashState::create();
    resetAllImages(*s);
    test::ScriptedPrompts prompts;
    EditorHooks hooks(*s);
    TFormImportAnim form(hooks, prompts);
    form.resize(890, 735);
    form.layout()->activate();
    prompts.files.push_back(path);
    form.btnImportPicture->click();
    if (!form.gif()) std::abort();
    if (st.range(0)) {
        form.btnCropPicture->click();
        form.btnCropPicture->click();  // 4 pixels off every side
    }
    form.btnPlay->click();
    double worst = 0;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        form.TimerTimer();
        benchmark::DoNotOptimize(form.ImageImport->rendered());
        worst = std::max(worst,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    form.btnStop->click();
    st.counters["worst_ms"] = worst;
    st.counters["source_w"] = form.source().width();
    st.counters["view_w"] = form.ImageImport->width();
}
BENCHMARK(BM_AnimImportPreviewStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// A logical screen of side x side pixels and 600 frames of one pixel each, spread over it: about
// 14 KB of file that asks for the largest screens the budget admits.
test::Bytes hugeScreen(int side) {
    std::vector<TColor> palette;
    for (int k = 0; k < 256; ++k) palette.push_back(TColor(k) | TColor(255 - k) << 8 | TColor((k * 7) & 0xFF) << 16);
    test::GifWriter writer(side, side, palette, 3);
    for (int i = 0; i < 600; ++i)
        writer.image((i * 4099) % side, (i * 2053) % side, 1, 1,
                     [&](int, GifPixelType* out) { out[0] = GifPixelType(1 + i % 250); });
    return writer.finish();
}

// One memcpy over n bytes, the fastest of three: the unit the costs below are told in.
double memcpyMs(std::size_t n) {
    std::vector<char> from(n, 1), to(n, 0);
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        std::memcpy(to.data(), from.data(), n);
        benchmark::DoNotOptimize(to.data());
        best = std::min(best, msSince(t0));
    }
    return best;
}

// The longest time the window's thread went without turning its event loop while an action
// ran: a 1 ms timer that notes the gaps between its calls.
class StallMeter {
public:
    StallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { beat(); });
        timer_.start();
    }
    // The action, then whatever it left for the event loop (the views' repaints).
    template <class Action>
    double worstDuring(Action&& action) {
        last_ = Clock::now();
        worst_ = 0;
        action();
        QCoreApplication::processEvents();
        beat();
        return worst_;
    }

private:
    void beat() {
        worst_ = std::max(worst_, msSince(last_));
        last_ = Clock::now();
    }
    QTimer timer_;
    Clock::time_point last_ = Clock::now();
    double worst_ = 0;
};

}  // namespace

// The dialog on the largest GIF screens the 512 MB budget admits (Arg: the side, 8192 or 9440
// pixels square, 600 one-pixel frames), from the chosen file to a written slot, with the
// dialog shown. Goals:
// - the window's thread never stalls more than 0.5 s, and what scales with the screen costs it
//   at most a few passes over the screen: "*_stall_x_pass" is the worst stall of a step as a
//   share of one memcpy over the screen (load, one preview step, a strip selection, a crop cut
//   of 4 pixels off every side, a move of the brightness bar, a second load, OK with 50 frames);
// - one preview step costs at most 10 passes over the crop area ("tick_x_pass": from the tick to
//   its frame shown, against a memcpy over the crop area);
// - the whole opening, with a second load of the same GIF, peaks below the 512 MB budget
//   ("peak_MB" the resident growth, "budget_MB" 512).
static void BM_AnimImportHugeScreen(benchmark::State& st) {
    bench::ensureApplication();
    const int side = int(st.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.gif"));
    const test::Bytes bytes = hugeScreen(side);
    if (!test::writeAll(path, std::span<const std::uint8_t>(bytes))) std::abort();
    const double pass = memcpyMs(3 * std::size_t(side) * std::size_t(side));
    for (auto _ : st) {
        auto s = FlashState::create();
        resetAllImages(*s);
        test::ScriptedPrompts prompts;
        EditorHooks hooks(*s);
        TFormImportAnim form(hooks, prompts);
        StallMeter meter;
        double load = 0, tickStall = 0, tickMs = 0, strip = 0, crop = 0, bar = 0, ok = 0, reload = 0;
        bool written = false;
        const std::int64_t peak = bench::peakGrowth([&] {
            QTimer::singleShot(0, &form, [&] {
                prompts.files = {path, path};
                load = meter.worstDuring([&] { form.btnImportPicture->click(); });
                if (!form.gif()) std::abort();
                form.btnPlay->click();
                const auto t0 = Clock::now();
                tickStall = meter.worstDuring([&] { form.TimerTimer(); });
                while (form.previewRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                tickMs = msSince(t0);
                form.btnStop->click();
                strip = meter.worstDuring([&] { form.sgFramesAnimSelectCell(5); });
                crop = meter.worstDuring([&] {
                    form.btnCropPicture->click();
                    QCoreApplication::processEvents();
                    form.btnCropPicture->click();
                });
                bar = meter.worstDuring([&] { form.sbBright->setValue(120); });
                reload = meter.worstDuring([&] { form.btnImportPicture->click(); });
                form.sbEnd->setValue(50);
                ok = meter.worstDuring([&] { form.btnOK->click(); });
            });
            written = form.ShowModals(0);
        });
        if (!written || !prompts.errors.isEmpty()) st.SkipWithError("the import failed");
        st.counters["pass_ms"] = pass;
        st.counters["load_stall_ms"] = load;
        st.counters["load_stall_x_pass"] = load / pass;
        st.counters["tick_stall_ms"] = tickStall;
        st.counters["tick_x_pass"] = tickMs / pass;
        st.counters["strip_stall_x_pass"] = strip / pass;
        st.counters["crop_stall_x_pass"] = crop / pass;
        st.counters["bar_stall_x_pass"] = bar / pass;
        st.counters["reload_stall_x_pass"] = reload / pass;
        st.counters["ok_stall_ms"] = ok;
        st.counters["ok_stall_x_pass"] = ok / pass;
        if (peak >= 0) st.counters["peak_MB"] = double(peak) / (1 << 20);
        st.counters["budget_MB"] = double(kImportBudget) / (1 << 20);
    }
}
BENCHMARK(BM_AnimImportHugeScreen)->ArgName("side")->Arg(8192)->Arg(9440)->Iterations(1)->Unit(benchmark::kMillisecond);
