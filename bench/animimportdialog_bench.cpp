// The animation import dialog's preview: one step of its 40 ms timer on a 640 x 480 GIF (the
// frame drawn, its area copied, converted to 64 x 32 and the source view rendered), whole and
// cropped. The goal: well under the 40 ms between two steps.
#include "image/newimage.h"
#include "import/cropview.h"
#include "import/formimportanim.h"
#include "import/gifmaker.h"
#include "support/filebytes.h"
#include "support/scriptedprompts.h"
#include "benchapp.h"

#include <QLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <chrono>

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
