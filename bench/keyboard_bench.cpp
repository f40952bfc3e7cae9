// The on-screen keyboard's hover step: the pointer moves from key to key, and every move
// rebuilds the picture with all caps, the marks and the new hover frame. Target: well
// under 8 ms a move, so the frame keeps up with the pointer.
#include "keyboard/formkeyboard.h"
#include "keyboard/keyboardpicture.h"
#include "benchapp.h"

#include <QComboBox>

#include <benchmark/benchmark.h>

using namespace vorn;

// Arg: the character set (0 Standard ASCII, 1 Polskie, 2 Devanagari India).
static void BM_KeyboardHoverMove(benchmark::State& st) {
    bench::ensureApplication();
    TFormKeyboard d;
    d.cbCharset->setCurrentIndex(static_cast<int>(st.range(0)));
    d.bmpSrc = d.keyboardPicture();  // as an opening leaves it
    d.input.ShiftPress = d.input.Key_Press = true;
    d.input.KeyNr = 27;
    const tkb& a = keyRect(d.kb, 18);
    const tkb& b = keyRect(d.kb, 19);
    int i = 0;
    for (auto _ : st) {
        const tkb& k = (i++ & 1) ? a : b;
        d.ImgMouseMove((k.sx + k.ex) / 2, (k.sy + k.ey) / 2);
        benchmark::DoNotOptimize(d.Img->picture().constBits());
    }
}
BENCHMARK(BM_KeyboardHoverMove)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
