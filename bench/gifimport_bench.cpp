// The GIF animation import: loading (decode, composition, thumbnails) and writing a slot, against
// a bare giflib decode of the same bytes; the peak memory of a long animation. Kinds of GIF
// loaded in turns with giflib's DGifSlurp of the same bytes ("ratio" = load / slurp): a screen
// recording whose frames change a small area (goal: at most 2) and a tiny sticker (at most 3).
#include "image/flashstate.h"
#include "image/newimage.h"
#include "import/animimport.h"
#include "import/gifmaker.h"
#include "inturns.h"
#include "peakmemory.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

using namespace vorn;

namespace {

// A 6 x 6 x 6 colour cube and 40 greys.
std::vector<TColor> palette() {
    std::vector<TColor> c;
    for (int b = 0; b < 6; ++b)
        for (int g = 0; g < 6; ++g)
            for (int r = 0; r < 6; ++r) c.push_back(TColor(r * 51) | TColor(g * 51) << 8 | TColor(b * 51) << 16);
    for (int i = 0; i < 40; ++i) c.push_back(TColor(i * 255 / 39) * 0x010101u);
    return c;
}

// Full-screen frames of a cartoon-like animation: drifting colour bands, a moving disc and a
// sprinkle of noise, so the LZW data is neither trivial nor random.
test::Bytes animation(int w, int h, int frames) {
    test::GifWriter writer(w, h, palette());
    std::uint32_t noise = 12345;
    for (int f = 0; f < frames; ++f) {
        const int cx = (w / 2) + int((w / 3) * std::sin(f * 0.2)), cy = h / 2 + int((h / 4) * std::cos(f * 0.3));
        writer.image(0, 0, w, h, [&](int y, GifPixelType* out) {
            for (int x = 0; x < w; ++x) {
                noise = noise * 1103515245u + 12345u;
                int idx = ((x + 4 * f) / 16 + (y / 12) * 6) % 216;
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 60 * 60) idx = 216 + (x + y) % 40;
                if ((noise >> 16) % 23 == 0) idx = int((noise >> 8) % 256);
                out[x] = GifPixelType(idx);
            }
        });
    }
    return writer.finish();
}

// A screen recording: a full first frame of window-like bands and text lines, then frames of
// a small area each (typing, a moving pointer, a blinking caret), many with transparent pixels
// where the area did not change, as recorders write them.
test::Bytes screenRecording(int w, int h, int frames) {
    test::GifWriter writer(w, h, palette());
    writer.image(0, 0, w, h, [&](int y, GifPixelType* out) {
        for (int x = 0; x < w; ++x) {
            int idx = y < 24                                           ? 215 - (x / 80)
                      : (y % 18 < 14 && (x / 7) % 9 != 0 && x % 7 < 5) ? 216 + (y * 3) % 12
                                                                       : 215;
            if (x < 8 || x >= w - 8 || y >= h - 8) idx = 180;
            out[x] = GifPixelType(idx);
        }
    });
    constexpr int kClear = 255;  // transparent: the pixel stays as it was
    std::uint32_t noise = 99;
    for (int f = 1; f < frames; ++f) {
        noise = noise * 1103515245u + 12345u;
        const int kind = f % 3;
        const int fw = kind == 0 ? 56 : kind == 1 ? 16 : 2, fh = kind == 0 ? 18 : kind == 1 ? 24 : 14;
        const int left = std::clamp(int(40 + (f * 13) % (w - 120) + (noise >> 28)), 0, w - fw);
        const int top = std::clamp(int(30 + ((f / 40) * 18) % (h - 60)), 0, h - fh);
        writer.image(
            left, top, fw, fh,
            [&](int y, GifPixelType* out) {
                for (int x = 0; x < fw; ++x) {
                    const bool ink = kind == 1 ? (x <= y / 2 && x + y / 3 < 14) : (x + y * 3 + f) % 5 < 2;
                    out[x] = GifPixelType(ink ? (kind == 2 ? 0 : 216 + (f % 7)) : kind == 0 ? 215 : kClear);
                }
            },
            {}, kClear);
    }
    return writer.finish();
}

// A small sticker: every frame the whole screen.
test::Bytes sticker(int w, int h, int frames) {
    test::GifWriter writer(w, h, palette());
    for (int f = 0; f < frames; ++f)
        writer.image(0, 0, w, h, [&](int y, GifPixelType* out) {
            for (int x = 0; x < w; ++x) out[x] = GifPixelType(((x + f) / 3 + (y - f) / 4 * 7) % 216);
        });
    return writer.finish();
}

const test::Bytes& gif640x480x50() {
    static const test::Bytes b = animation(640, 480, 50);
    return b;
}

std::span<const std::uint8_t> bytesOf(const test::Bytes& b) { return {b.data(), b.size()}; }

int readMemory(GifFileType* gif, GifByteType* buf, int n) {
    auto* in = static_cast<std::span<const std::uint8_t>*>(gif->UserData);
    const std::size_t k = std::min<std::size_t>(std::size_t(n), in->size());
    if (k) std::memcpy(buf, in->data(), k);
    *in = in->subspan(k);
    return int(k);
}

// The whole file slurped by giflib, nothing else.
void bareDecode(const test::Bytes& bytes) {
    std::span<const std::uint8_t> in = bytesOf(bytes);
    int err = 0;
    GifFileType* gif = DGifOpen(&in, readMemory, &err);
    if (!gif || DGifSlurp(gif) != GIF_OK) std::abort();
    benchmark::DoNotOptimize(gif->SavedImages[gif->ImageCount - 1].RasterBits[0]);
    DGifCloseFile(gif, &err);
}

double leastSecondsOf(const auto& fn, int repeats) {
    double best = 1e9;
    for (int i = 0; i < repeats; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// What the dialog does from a chosen file to a written slot: load, show frame 0, import 1..50.
void loadAndImport(const test::Bytes& bytes, FlashState& s) {
    Result<GifLoad> r = LoadGIF(bytesOf(bytes));
    QImage source;
    r->gif->GIF_GetFullFrame(0, source);
    AnimImportSettings st;
    st.crop = QRect(QPoint(0, 0), r->gif->screenSize());
    st.size = QSize(64, 32);
    st.dither = true;
    if (!ImportAnimation(*r->gif, AnimRange::whole(50), st, s, 0)) std::abort();
}

}  // namespace

static void BM_GifBareDecode(benchmark::State& st) {
    const test::Bytes& bytes = gif640x480x50();
    for (auto _ : st) bareDecode(bytes);
    st.counters["file_KB"] = double(bytes.size()) / 1024;
}
BENCHMARK(BM_GifBareDecode)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", bench::least);

static void BM_GifLoad(benchmark::State& st) {
    const test::Bytes& bytes = gif640x480x50();
    const double bare = leastSecondsOf([&] { bareDecode(bytes); }, 5);
    double best = 1e9;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        Result<GifLoad> r = LoadGIF(bytesOf(bytes));
        benchmark::DoNotOptimize(r->gif->thumbnail(49).constBits());
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    st.counters["x_bare_decode"] = best / bare;  // fastest round against the fastest bare decode
}
BENCHMARK(BM_GifLoad)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", bench::least);

// The goal: a 50-frame 640 x 480 GIF loaded and imported to 64 x 32 (colour, dithered).
static void BM_GifLoadAndImport50(benchmark::State& st) {
    const test::Bytes& bytes = gif640x480x50();
    auto s = FlashState::create();
    resetAllImages(*s);
    s->setColorMode(kModeColor);
    const double bare = leastSecondsOf([&] { bareDecode(bytes); }, 5);
    double best = 1e9;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        loadAndImport(bytes, *s);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    st.counters["x_bare_decode"] = best / bare;
}
BENCHMARK(BM_GifLoadAndImport50)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", bench::least);

// The import alone (OK pressed on a loaded GIF), by colour mode.
static void BM_GifImport50(benchmark::State& st) {
    Result<GifLoad> r = LoadGIF(bytesOf(gif640x480x50()));
    auto s = FlashState::create();
    resetAllImages(*s);
    s->VornColor = std::int32_t(st.range(0));
    AnimImportSettings set;
    set.crop = QRect(0, 0, 640, 480);
    set.size = QSize(64, 32);
    set.dither = st.range(1) != 0;
    for (auto _ : st)
        if (!ImportAnimation(*r->gif, AnimRange::whole(50), set, *s, 0)) std::abort();
}
BENCHMARK(BM_GifImport50)
    ->ArgNames({"mode", "dither"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::least);

// The goal: 500 frames of 640 x 420 in under a second, memory bounded by the frames kept. The
// peak is the process's resident high-water mark over the load, from a reset just before it.
static void BM_GifLoad500(benchmark::State& st) {
    const test::Bytes bytes = animation(640, 420, 500);
    double peak = 0, kept = 0;
    bool measured = true;
    for (auto _ : st) {
        st.PauseTiming();
        malloc_trim(0);  // freed memory of the last round must not hide this one's growth
        measured = bench::resetPeak() && measured;
        const std::int64_t before = bench::statusBytes("VmRSS:");
        st.ResumeTiming();
        Result<GifLoad> r = LoadGIF(bytesOf(bytes));
        st.PauseTiming();
        peak = std::max(peak, double(bench::statusBytes("VmHWM:") - before));
        kept = double(r->gif->keptBytes());
        r->gif.reset();
        st.ResumeTiming();
    }
    st.counters["file_MB"] = double(bytes.size()) / (1 << 20);
    st.counters["kept_MB"] = kept / (1 << 20);
    if (measured) st.counters["peak_MB"] = peak / (1 << 20);
}
BENCHMARK(BM_GifLoad500)->Unit(benchmark::kMillisecond)->Iterations(3)->ComputeStatistics("min", bench::least);

// Args: 0 the screen recording, 640 x 420 with 512 frames; 1 the sticker, 14 x 25 with 24.
static void BM_GifLoadAgainstSlurp(benchmark::State& st) {
    static const test::Bytes recording = screenRecording(640, 420, 512), small = sticker(14, 25, 24);
    const test::Bytes& bytes = st.range(0) == 0 ? recording : small;
    bench::timeInTurns(
        st, [&] { bareDecode(bytes); },
        [&] {
            Result<GifLoad> r = LoadGIF(bytesOf(bytes));
            benchmark::DoNotOptimize(r->gif->thumbnail(0).constBits());
        },
        "slurp_ms", "load_ms");
    st.counters["file_KB"] = double(bytes.size()) / 1024;
}
BENCHMARK(BM_GifLoadAgainstSlurp)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::least);
