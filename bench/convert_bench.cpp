// The conversion of an imported picture. Decoders hand over 32-bit pictures (JPEG photos come
// as RGB32, and the picture file loader makes every picture so), so those are what is measured;
// the 24-bit picture of the same pixels is converted in turns with it as the peer, and the
// 32-bit path is to stay within 1.2 times it.
#include "image/bitmap.h"
#include "import/convert.h"
#include "inturns.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace vorn;

namespace {

// A photo-like 32-bit picture: smooth gradients with some texture, every channel used.
QImage photo(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* p = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            p[x] = qRgb(int(128 + 127 * std::sin(0.01 * x + 0.013 * y)), (y * 255) / h + ((x * 7 + y * 13) & 31),
                        (x * 255) / w ^ (y & 15));
    }
    return img;
}

constexpr tVornMask kDualMask{0x0000FF, 0x00FF00, true, true, false};

}  // namespace

// Args: source width, height, destination width, height, mode (0 mono, 1 dual, 2 colour), dithering.
// "ours" is the 32-bit photo, "peer" its 24-bit copy.
static void BM_ConvertImport(benchmark::State& st) {
    const QImage src32 = photo(int(st.range(0)), int(st.range(1)));
    const QImage src24 = src32.convertToFormat(kBitmapFormat);
    QImage dest = makeBitmap(int(st.range(2)), int(st.range(3)));
    const auto convert = [&](const QImage& src) {
        ConvertImportToDest(src, dest, 110, st.range(5) != 0, ColorMode{std::int32_t(st.range(4))}, kDualMask);
        benchmark::DoNotOptimize(dest.constBits());
    };
    bench::timeInTurns(
        st, [&] { convert(src24); }, [&] { convert(src32); }, "bits24_ms", "bits32_ms");
}
BENCHMARK(BM_ConvertImport)
    ->ArgNames({"sW", "sH", "dW", "dH", "mode", "dither"})
    ->ArgsProduct({{4000}, {3000}, {128}, {64}, {0, 1, 2}, {0, 1}})
    ->ArgsProduct({{640}, {480}, {64}, {32}, {0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::least);

// The GIF thumbnails: resampling alone to at most 160 x 80.
static void BM_ShrinkThumbnail(benchmark::State& st) {
    const QImage src = photo(640, 480).convertToFormat(kBitmapFormat);  // GIF frames are 24-bit
    QImage thumb = makeBitmap(107, 80);
    for (auto _ : st) {
        RGB2PICX(src, thumb, 100, false, 0xFFFFFF, false);
        benchmark::DoNotOptimize(thumb.constBits());
    }
}
BENCHMARK(BM_ShrinkThumbnail)->Unit(benchmark::kMicrosecond);
