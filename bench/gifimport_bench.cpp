// The GIF animation import: loading (decode, composition, thumbnails) and writing a slot, against
// a bare giflib decode of the same bytes; the peak memory of a long animation. Kinds of GIF
// loaded from a file, as the dialog reads it, in turns with giflib's DGifSlurp of the same file
// ("ratio" = load / slurp): a screen recording whose frames change a small area (goal: at most
// 2) and a tiny sticker (at most 3). How evenly the load of a huge screen tells its progress.
#include "image/flashstate.h"
#include "image/newimage.h"
#include "import/animimport.h"
#include "import/gifmaker.h"
#include "support/filebytes.h"
#include "inturns.h"
#include "peakmemory.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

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

QString fileWith(const QTemporaryDir& dir, const char* name, const test::Bytes& bytes) {
    const QString path = dir.filePath(QLatin1String(name));
    if (!test::writeAll(path, bytesOf(bytes))) std::abort();
    return path;
}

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

// The file giflib slurps whole, nothing else.
void slurpFile(const QString& path) {
    int err = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &err);
    if (!gif || DGifSlurp(gif) != GIF_OK) std::abort();
    benchmark::DoNotOptimize(gif->SavedImages[gif->ImageCount - 1].RasterBits[0]);
    DGifCloseFile(gif, &err);
}

// The read(2) calls of this process so far (the "syscr" of /proc/self/io); -1 when unknown.
std::int64_t readCalls() {
    std::ifstream io("/proc/self/io");
    for (std::string key; io >> key;) {
        std::int64_t n = 0;
        io >> n;
        if (key == "syscr:") return n;
    }
    return -1;
}

// Args: 0 the screen recording, 640 x 420 with 512 frames; 1 the sticker, 14 x 25 with 24.
// "reads" is the read(2) calls of one load: where system calls are dear they decide the ratio.
static void BM_GifLoadAgainstSlurp(benchmark::State& st) {
    static QTemporaryDir dir;
    static const QString recording = fileWith(dir, "recording.gif", screenRecording(640, 420, 512)),
                         small = fileWith(dir, "sticker.gif", sticker(14, 25, 24));
    const QString& path = st.range(0) == 0 ? recording : small;
    bench::timeInTurns(
        st, [&] { slurpFile(path); },
        [&] {
            Result<GifLoad> r = LoadGIF(path);
            benchmark::DoNotOptimize(r->gif->thumbnail(0).constBits());
        },
        "slurp_ms", "load_ms", bench::Clock::Wall);  // the file's reads are system calls
    st.counters["file_KB"] = double(QFileInfo(path).size()) / 1024;
    const std::int64_t before = readCalls();
    if (!LoadGIF(path)) std::abort();
    if (before >= 0) st.counters["reads"] = double(readCalls() - before);
}
BENCHMARK(BM_GifLoadAgainstSlurp)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::least);

// The load of an 8192 x 8192 screen of 600 one-pixel frames from its file (most of it filling
// the screen and reducing it for the first thumbnail): the longest time without a progress
// report, from the start to the first, between two, and from the last to the end, as a share of
// the load ("gap_share", goal at most 0.25).
static void BM_GifLoadProgressGaps(benchmark::State& st) {
    static QTemporaryDir dir;
    static const QString path = [] {
        std::vector<TColor> c(256);
        for (std::size_t i = 0; i < c.size(); ++i) c[i] = TColor(i * 0x010307u);
        test::GifWriter writer(8192, 8192, c, 3);
        for (int i = 0; i < 600; ++i)
            writer.image((i * 4099) % 8192, (i * 2053) % 8192, 1, 1,
                         [&](int, GifPixelType* out) { out[0] = GifPixelType(1 + i % 250); });
        return fileWith(dir, "screen.gif", writer.finish());
    }();
    double share = 0, reports = 0, ms = 0;
    for (auto _ : st) {
        std::vector<std::chrono::steady_clock::time_point> at{std::chrono::steady_clock::now()};
        Result<GifLoad> r = LoadGIF(path, kImportBudget, [&](std::int64_t, std::int64_t) {
            at.push_back(std::chrono::steady_clock::now());
            return true;
        });
        at.push_back(std::chrono::steady_clock::now());
        if (!r) std::abort();
        r->gif.reset();
        double longest = 0;
        for (std::size_t i = 1; i < at.size(); ++i)
            longest = std::max(longest, std::chrono::duration<double>(at[i] - at[i - 1]).count());
        const double whole = std::chrono::duration<double>(at.back() - at.front()).count();
        share = std::max(share, longest / whole);
        reports = double(at.size() - 2);
        ms = whole * 1e3;
    }
    st.counters["gap_share"] = share;
    st.counters["reports"] = reports;
    st.counters["load_ms"] = ms;
}
BENCHMARK(BM_GifLoadProgressGaps)->Unit(benchmark::kMillisecond)->Iterations(2);
