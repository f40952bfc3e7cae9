#include "image/bitmap.h"
#include "import/convert.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace vorn;

namespace {

// A photo-like picture: smooth gradients with some texture, every channel used.
QImage photo(int w, int h) {
    QImage img = makeBitmap(w, h);
    for (int y = 0; y < h; ++y) {
        uchar* p = img.scanLine(y);
        for (int x = 0; x < w; ++x, p += 3) {
            p[0] = uchar((x * 255) / w ^ (y & 15));
            p[1] = uchar((y * 255) / h + ((x * 7 + y * 13) & 31));
            p[2] = uchar(128 + 127 * std::sin(0.01 * x + 0.013 * y));
        }
    }
    return img;
}

constexpr tVornMask kDualMask{0x0000FF, 0x00FF00, true, true, false};

}  // namespace

// Args: source width, height, destination width, height, mode (0 mono, 1 dual, 2 colour), dithering.
static void BM_ConvertImport(benchmark::State& st) {
    const QImage src = photo(int(st.range(0)), int(st.range(1)));
    QImage dest = makeBitmap(int(st.range(2)), int(st.range(3)));
    for (auto _ : st) {
        ConvertImportToDest(src, dest, 110, st.range(5) != 0, std::int32_t(st.range(4)), kDualMask);
        benchmark::DoNotOptimize(dest.constBits());
    }
}
BENCHMARK(BM_ConvertImport)
    ->ArgNames({"sW", "sH", "dW", "dH", "mode", "dither"})
    ->ArgsProduct({{4000}, {3000}, {128}, {64}, {0, 1, 2}, {0, 1}})
    ->ArgsProduct({{640}, {480}, {64}, {32}, {0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The GIF thumbnails: resampling alone to at most 160 x 80.
static void BM_ShrinkThumbnail(benchmark::State& st) {
    const QImage src = photo(640, 480);
    QImage thumb = makeBitmap(107, 80);
    for (auto _ : st) {
        RGB2PICX(src, thumb, 100, false, 0xFFFFFF, false);
        benchmark::DoNotOptimize(thumb.constBits());
    }
}
BENCHMARK(BM_ShrinkThumbnail)->Unit(benchmark::kMicrosecond);
