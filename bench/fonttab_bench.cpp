// The 64x64 font tab, shown at the main window's size with the other three tabs beside
// it (so every DrawFont ends with all four height boxes).
//  - One drag step on the glyph editor: pointer to cell, pixel set, width rule, glyph
//    stretched onto the 451 x 451 picture, preview, grid bars, height boxes. Target:
//    under 2 ms. Arg 1 also lets the window paint the step.
//  - A full repaint of the visible bank grid, every thumbnail rendered afresh from the
//    record. Target: under 8 ms.
#include "editors/pixeleditor.h"
#include "fonts/fontselection.h"
#include "fonts/fonttabs.h"
#include "image/newimage.h"
#include "support/fontcontrols.h"
#include "../tests/support/scriptedprompts.h"  // nothing is asked or reported here
#include "benchapp.h"

#include <QApplication>
#include <QTableWidget>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

using namespace vorn;

namespace {

struct ShownFontTabs {
    double appMs = bench::ensureApplication();  // before any widget
    std::unique_ptr<FlashState> state = FlashState::create();
    EditorHooks hooks{*state};
    test::ScriptedPrompts prompts;
    FontSelection selection;
    std::array<QWidget, 4> pages;
    std::unique_ptr<FontTabs> tabs;

    ShownFontTabs() {
        resetAllImages(*state);
        for (QWidget& p : pages) new QVBoxLayout(&p);
        tabs = std::make_unique<FontTabs>(*state, prompts, hooks, selection,
                                          std::array<QWidget*, 4>{&pages[0], &pages[1], &pages[2], &pages[3]});
        // Every glyph of the first bank half lit, so the thumbnails are not trivial.
        for (int g = 0; g < 256; ++g)
            for (int y = 0; y < 64; y += 2) setGlyphRow(state->flashcolor.font64[0], g, y, 0xF0F0F0F00F0F0F0Full);
        pages[3].resize(1138, 675);
        pages[3].show();
        tabs->tab(3)->refreshFlash();
        QCoreApplication::processEvents();
    }
};

}  // namespace

static void BM_GlyphDragStep64(benchmark::State& st) {
    ShownFontTabs f;
    FontTab& tab = *f.tabs->tab(3);
    const MouseState left{Qt::LeftButton, {}, false}, right{Qt::RightButton, {}, false};
    int i = 0;
    for (auto _ : st) {
        const int X = (i * 7) % 451, Y = (i * 13) % 451;
        tab.Img_Action(i & 64 ? right : left, X, Y);
        if (st.range(0)) QCoreApplication::processEvents();
        ++i;
    }
}
BENCHMARK(BM_GlyphDragStep64)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

static void BM_BankGridRepaint64(benchmark::State& st) {
    ShownFontTabs f;
    FontTab& tab = *f.tabs->tab(3);
    for (auto _ : st) tab.sgFRepaint();
    const QTableWidget* grid = test::fontControl<QTableWidget>(tab, "sgF");
    const QRect visible = grid->viewport()->rect();
    st.counters["rows"] = grid->rowAt(visible.bottom()) - grid->rowAt(0) + 1;
}
BENCHMARK(BM_BankGridRepaint64)->Unit(benchmark::kMicrosecond);
