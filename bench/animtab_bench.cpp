// The animation tab's two steps that run on timers. A record sync: the working frame
// packed into the record, then the slot list and the frame strip repainted, every
// visible thumbnail and frame rendered afresh (target: under 4 ms). A playback step at
// rate 25: the next frame shown through the frame bar and the strip, what it changes
// repainted (target: within 1 ms, well inside the preview's 40 ms pace). Measured on the
// largest list (mono, 30 slots of 50 frames, every frame 64 x 32) with the tab shown at
// the main window's size.
#include "editors/animtab.h"
#include "image/bitmap.h"
#include "image/imagetraits.h"
#include "image/newimage.h"
#include "support/controls.h"
#include "support/editordialogs.h"
#include "support/scriptedprompts.h"  // nothing is asked or reported here
#include "benchapp.h"
#include "inturns.h"

#include <QApplication>
#include <QTableWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace vorn;

namespace {

// A shown tab over a mono image whose every slot has 50 frames of a busy pattern.
struct BusyTab {
    std::unique_ptr<FlashState> state = FlashState::create();
    test::ScriptedPrompts prompts;
    EditorHooks hooks{*state};
    test::EditorDialogs dialogs{prompts};
    AnimTab tab{*state, prompts, hooks, dialogs.text, dialogs.colours};

    explicit BusyTab(bool shown) {
        resetImage(*state, kModeMono);
        for (sanim& a : state->flashMono.anim) {
            a.frames = kAnimFrames;
            for (int i = 0; i < kAnimPlaneBytes; ++i) a.data[i] = u8(i * 37 + (i >> 8));
        }
        tab.resize(1138, 675);
        tab.refreshFlash();
        if (shown) {
            tab.show();
            QCoreApplication::processEvents();
        }
    }
};

}  // namespace

// Arg 1: the tab is shown, so the repaints paint; Arg 0: hidden, the sync alone.
static void BM_AnimRecordSync(benchmark::State& st) {
    bench::ensureApplication();
    BusyTab b(st.range(0) != 0);
    QImage& bmp = b.tab.editor().bitmap();
    int i = 0;
    for (auto _ : st) {
        setPixel(bmp, i % 64, (i / 64) % 32, TColor(i & 1 ? 0xFFFFFF : 0));
        ++i;
        b.tab.syncTick();
    }
    st.counters["rows"] = test::control<QTableWidget>(b.tab, "sgAnim")->rowCount();
}
BENCHMARK(BM_AnimRecordSync)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One tick of the preview at rate 25, the record sync running as after a stroke, in turns with
// a plain repaint of the tab (goal: a step within 1 ms). Every frame differs from the one before
// all over, and the strip scrolls along with most steps.
static void BM_AnimPlaybackStep(benchmark::State& st) {
    bench::ensureApplication();
    BusyTab b(true);
    test::control<QTimer>(b.tab, "AnimTimer")->start();
    b.tab.btnPlayAnimationClick();
    test::control<QTimer>(b.tab, "AnimateTimer")->stop();  // the steps come from here
    bench::timeInTurns(
        st,
        [&] {
            b.tab.repaint();
            QCoreApplication::processEvents();
        },
        [&] {
            b.tab.AnimateTimerTimer();
            QCoreApplication::processEvents();  // the view and the scrolled strip paint here
        },
        "repaint_ms", "step_ms", bench::Clock::Wall);
    test::control<QTimer>(b.tab, "AnimTimer")->stop();
    st.counters["interval_ms"] = test::control<QTimer>(b.tab, "AnimateTimer")->interval();
}
BENCHMARK(BM_AnimPlaybackStep)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", bench::least);
