// One record sync of the logo tab: the working picture packed into the selected slot,
// then the whole list repainted, every visible thumbnail rendered afresh. Measured on
// the largest list (mono, 64 slots, every slot 128 x 64) with the tab shown at the main
// window's size. Target: under 4 ms a sync.
#include "editors/logotab.h"
#include "image/bitmap.h"
#include "image/newimage.h"
#include "support/controls.h"
#include "support/editordialogs.h"
#include "support/scriptedprompts.h"  // nothing is asked or reported here
#include "benchapp.h"

#include <QApplication>
#include <QTableWidget>

#include <benchmark/benchmark.h>

using namespace vorn;

// Arg 1: the tab is shown, so the repaint paints; Arg 0: hidden, the sync alone.
static void BM_LogoRecordSync(benchmark::State& st) {
    bench::ensureApplication();
    const auto state = FlashState::create();
    test::ScriptedPrompts prompts;
    EditorHooks hooks(*state);
    test::EditorDialogs dialogs(prompts);
    LogoTab tab(*state, prompts, hooks, dialogs.text, dialogs.colours, dialogs.preview);
    tab.resize(1138, 675);
    resetImage(*state, kModeMono);
    tab.afterImageReset(kModeMono);
    tab.refreshFlash();
    if (st.range(0)) {
        tab.show();
        QCoreApplication::processEvents();
    }
    QImage& bmp = tab.editor().bitmap();
    int i = 0;
    for (auto _ : st) {
        setPixel(bmp, i % 128, (i / 128) % 64, TColor(i & 1 ? 0xFFFFFF : 0));
        ++i;
        tab.syncTick();
    }
    st.counters["rows"] = test::control<QTableWidget>(tab, "sgLogo")->rowCount();
}
BENCHMARK(BM_LogoRecordSync)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
