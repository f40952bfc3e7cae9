// One pen step of the pixel editor on its largest view: a 128 x 64 logo in a panel as
// large as a full-HD screen (zoom 15, a 1921 x 961 view). Target: under 2 ms a step.
#include "editors/drawtools.h"
#include "editors/pixeleditor.h"
#include "image/bitmap.h"
#include "interfaces/prompts.h"
#include "support/controls.h"
#include "support/scriptedprompts.h"
#include "benchapp.h"

#include <QApplication>
#include <QWindow>

#include <benchmark/benchmark.h>

using namespace vorn;

namespace {

constexpr QSize kPanel{1920, 1080};

// View positions of a drag across the picture, one per step.
QPoint stepPosition(int i, int zoom) { return {(i % 128) * zoom + zoom / 2, ((i / 128) % 64) * zoom + zoom / 2}; }

}  // namespace

// The drawing core alone: map the pointer, paint the pixel, redraw the view picture.
static void BM_PenStepCore(benchmark::State& st) {
    QImage img = makeBitmap(128, 64);
    const int zoom = bestZoom(kPanel, 128, 64);
    QImage view = makeViewBitmap(128, 64, zoom);
    int i = 0;
    for (auto _ : st) {
        const QPoint v = stepPosition(i++, zoom);
        const QPoint p = mapPointer(v.x(), v.y(), zoom);
        setPixel(img, p.x(), p.y(), TColor(i) & 0xFFFFFF);
        renderView(view, img, 128, 64, zoom);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PenStepCore)->Unit(benchmark::kMicrosecond);

// The editor's move handler with the left button held; with Arg 1 the shown view is
// also repainted onto the window at once, as the screen would show it.
static void BM_PenStepEditor(benchmark::State& st) {
    bench::ensureApplication();
    FlashState* state = FlashState::create().release();
    test::ScriptedPrompts prompts;  // nothing is asked or reported here
    PixelEditor ed(kLogoTwin, *state, prompts, {});
    test::control(ed, "PanelImage")->setFixedSize(kPanel);
    const bool paint = st.range(0) != 0;
    if (paint) {
        ed.show();
        for (int k = 0; k < 100 && !(ed.windowHandle() && ed.windowHandle()->isExposed()); ++k)
            QCoreApplication::processEvents();
    }
    ed.CreateBigImg();
    ed.Img_Stretch();
    const int zoom = ed.rec().Wspolczynnik;
    const MouseState left{Qt::LeftButton, Qt::NoModifier, false};
    int i = 0;
    for (auto _ : st) {
        const QPoint v = stepPosition(i++, zoom);
        ed.BigImgMouseMove(left, v.x(), v.y());
        if (paint) test::control(ed, "BigImg")->repaint();
    }
    st.counters["zoom"] = zoom;
    st.counters["view_px"] = double(ed.viewBitmap().width()) * ed.viewBitmap().height();
    delete state;
}
BENCHMARK(BM_PenStepEditor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
