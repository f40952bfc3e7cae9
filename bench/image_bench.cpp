/*
 * Times three steps of the image code: resetting all images, rendering logo or animation frame 0
 * into a QImage, and packing that QImage back. The render and pack benchmarks each run once per
 * colour mode 0 to 2. newImages gives them a state with every image reset and the mode set. Each
 * pack benchmark renders once before its loop, so the loop times the packing alone.
 */
#include "editors/slotcodec.h"
#include "image/bitmap.h"
#include "image/newimage.h"

#include <benchmark/benchmark.h>

using namespace vorn;

namespace {

// Returns a state owned by the caller, with all images reset first and then VornColor set to the
// Arg, narrowed to 32 bits.
std::unique_ptr<FlashState> newImages(std::int64_t mode) {
    auto s = FlashState::create();
    resetAllImages(*s);
    s->VornColor = static_cast<std::int32_t>(mode);
    return s;
}

}  // namespace

static void BM_ResetThreeImages(benchmark::State& st) {
    auto s = FlashState::create();
    for (auto _ : st) {
        resetAllImages(*s);
        // Reading one field of the state after each reset keeps the compiler from dropping the
        // reset's work.
        benchmark::DoNotOptimize(s->flashcolor.Color);
    }
}
BENCHMARK(BM_ResetThreeImages)->Unit(benchmark::kMicrosecond);

// Arg: colour mode 0 mono, 1 dual, 2 colour.
static void BM_LogoRender(benchmark::State& st) {
    auto s = newImages(st.range(0));
    QImage bmp;
    for (auto _ : st) {
        LogoMakeBitmap(*s, bmp, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LogoRender)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

static void BM_LogoPack(benchmark::State& st) {
    auto s = newImages(st.range(0));
    QImage bmp;
    // Rendered once outside the loop: every iteration then packs the same bitmap, so the timing
    // holds LogoMakeRAW alone.
    LogoMakeBitmap(*s, bmp, 0);
    for (auto _ : st) {
        LogoMakeRAW(*s, bmp, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LogoPack)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

static void BM_FrameRender(benchmark::State& st) {
    auto s = newImages(st.range(0));
    QImage bmp;
    for (auto _ : st) {
        AnimMakeBitmap(*s, bmp, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameRender)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

static void BM_FramePack(benchmark::State& st) {
    auto s = newImages(st.range(0));
    QImage bmp;
    // As with the logo, frame 0 is rendered once so that only AnimMakeRAW is timed.
    AnimMakeBitmap(*s, bmp, 0, 0);
    for (auto _ : st) {
        AnimMakeRAW(*s, bmp, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FramePack)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
