// The exports of the logo and animation tabs on their largest input: the GIF of a full
// colour animation (50 frames of 64 x 32), the C text and the BMP of a 128 x 64 logo.
// Target: each well under 50 ms, so a click answers at once.
#include "editors/gifexport.h"
#include "editors/logoexport.h"
#include "image/newimage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

using namespace vorn;

namespace {

std::unique_ptr<FlashState> noisyColourImage() {
    auto s = FlashState::create();
    resetAllImages(*s);
    std::mt19937 rng(7);
    for (auto& a : s->flashcolor.anim)
        for (int i = 0; i < kAnimPlaneBytes; ++i) {
            a.dataR[i] = std::uint8_t(rng());
            a.dataG[i] = std::uint8_t(rng());
            a.dataB[i] = std::uint8_t(rng());
        }
    for (auto& l : s->flashcolor.logo)
        for (int i = 0; i < kLogoPlaneBytes; ++i) l.dataR[i] = l.dataG[i] = l.dataB[i] = std::uint8_t(rng());
    return s;
}

}  // namespace

static void BM_GifOfFiftyFrames(benchmark::State& st) {
    const auto s = noisyColourImage();
    for (auto _ : st) {
        const Result<QByteArray> gif = encodeGif(animationFrames(*s, 0, 50, QSize(64, 32)), QSize(64, 32));
        if (!gif) std::abort();
        benchmark::DoNotOptimize(gif->data());
    }
}
BENCHMARK(BM_GifOfFiftyFrames)->Unit(benchmark::kMillisecond);

static void BM_LogoCText(benchmark::State& st) {
    const auto s = noisyColourImage();
    for (auto _ : st) benchmark::DoNotOptimize(LogoColor2CLines(s->flashcolor, 0));
}
BENCHMARK(BM_LogoCText)->Unit(benchmark::kMicrosecond);

static void BM_LogoBitmapFile(benchmark::State& st) {
    const auto s = noisyColourImage();
    for (auto _ : st) benchmark::DoNotOptimize(logoBitmapFile(*s, 0));
}
BENCHMARK(BM_LogoBitmapFile)->Unit(benchmark::kMicrosecond);
