// The picture import on a 4000 x 3000 JPEG photo.
// - Opening it to the converted 128 x 64 preview (read, decode with the header and size
//   checks, the cut-short check, conversion): at most 1.3 times a bare decode of the same
//   file. Both are timed in turns within one benchmark, in processor time of the thread;
//   "ratio" is open / bare.
// - One conversion again after a bar moved, on the 32-bit picture the decoder gives: at most
//   5 ms, and within 1.2 times the same conversion of its 24-bit copy, timed in turns with it.
// - The source view of the dialog, reduced to fit its box: for reference.
// - Memory: loading a 3000 x 2000 picture of each kind adds at its peak what the file and the need
//   its header gives add up to, give or take a few rows of the decoders' own (ratio = peak /
//   (file + need) within 1 +- 0.03); refusing a tiny file that states a huge picture adds next to
//   nothing.
#include "image/bitmap.h"
#include "image/flashstate.h"
#include "import/convert.h"
#include "import/cropview.h"
#include "import/formimport.h"
#include "import/picturefile.h"
#include "import/viewfit.h"
#include "support/newimages.h"
#include "support/scriptedprompts.h"
#include "../tests/import/picturebytes.h"
#include "benchapp.h"
#include "inturns.h"
#include "peakmemory.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QImageReader>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <thread>

using namespace vorn;

namespace {

constexpr tVornMask kDualMask{0x0000FF, 0x00FF00, true, true, false};

const QString& photoFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("photo.jpg"));
        test::writeAll(p, test::encoded(test::photo(4000, 3000), "jpeg", 90));
        return p;
    }();
    return path;
}

QImage openToPreview(const QString& path) {
    const Result<PictureLoad> load = loadPictureFile(path);
    return ConvertImportToDest(load.value().picture, QSize(128, 64), 100, true, kModeColor, kDualMask);
}

}  // namespace

static void BM_OpenJpegToPreview(benchmark::State& st) {
    const QString& path = photoFile();
    bench::timeInTurns(
        st,
        [&] {
            QImageReader reader(path);
            benchmark::DoNotOptimize(reader.read());
        },
        [&] { benchmark::DoNotOptimize(openToPreview(path)); }, "bare_ms", "open_ms");
}
BENCHMARK(BM_OpenJpegToPreview)->Unit(benchmark::kMillisecond)->Iterations(12);

// Args: destination width after the bar moved, dithering. "ours" is the picture as loaded
// (32-bit), "peer" its 24-bit copy.
static void BM_ReconvertAfterBarMove(benchmark::State& st) {
    const QImage source = loadPictureFile(photoFile()).value().picture;
    const QImage source24 = source.convertToFormat(kBitmapFormat);
    QImage dest = makeBitmap(int(st.range(0)), 64);
    int bright = 100;
    const auto reconvert = [&](const QImage& src) {
        bright = bright == 100 ? 101 : 100;
        ConvertImportToDest(src, dest, bright, st.range(1) != 0, kModeColor, kDualMask);
        benchmark::DoNotOptimize(dest.constBits());
    };
    bench::timeInTurns(
        st, [&] { reconvert(source24); }, [&] { reconvert(source); }, "bits24_ms", "bits32_ms");
    st.counters["format"] = source.format();
}
BENCHMARK(BM_ReconvertAfterBarMove)
    ->Args({127, 1})
    ->Args({127, 0})
    ->Args({8, 1})
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::least);

// The dialog's source view: the photo area-averaged to fit the design-size box.
static void BM_SourceViewOfPhoto(benchmark::State& st) {
    bench::ensureApplication();
    const QImage source = loadPictureFile(photoFile()).value().picture;
    CropView view;
    view.setTransparentColour(true);
    view.setGeometry(bestViewRect(source.size(), QSize(886, 578)));
    for (auto _ : st) {
        view.setPicture(source);
        benchmark::DoNotOptimize(view.rendered());
    }
    st.counters["view_w"] = view.width();
}
BENCHMARK(BM_SourceViewOfPhoto)->Unit(benchmark::kMillisecond);

namespace {

struct MemoryCase {
    const char* name;
    std::function<QByteArray()> bytes;
};

QImage photoAs(QImage::Format f) { return test::photo(3000, 2000).convertToFormat(f); }

const std::vector<MemoryCase>& memoryCases() {
    static const std::vector<MemoryCase> cases{
        {"jpeg", [] { return test::encoded(photoAs(QImage::Format_RGB32), "jpeg", 90); }},
        {"progressive_jpeg", [] { return test::progressiveJpeg(photoAs(QImage::Format_RGB32)); }},
        {"quarter_turned_jpeg",
         [] { return test::withOrientation(test::encoded(photoAs(QImage::Format_RGB32), "jpeg", 90), 6); }},
        {"grey_jpeg", [] { return test::encoded(photoAs(QImage::Format_Grayscale8), "jpeg", 90); }},
        {"png", [] { return test::encoded(photoAs(QImage::Format_RGB32), "png"); }},
        {"16bit_png", [] { return test::encoded(photoAs(QImage::Format_RGBA64), "png"); }},
        {"palette_png", [] { return test::encoded(photoAs(QImage::Format_Indexed8), "png"); }},
        {"24bit_bmp", [] { return test::encoded(photoAs(QImage::Format_RGB32), "bmp"); }},
        {"8bit_bmp", [] { return test::encoded(photoAs(QImage::Format_Indexed8), "bmp"); }},
        {"gif", [] { return test::gifBytes(3000, 2000); }},
        {"refused_progressive_jpeg",
         [] { return test::withJpegSize(test::progressiveJpeg(test::photo(16, 16)), 16384, 16384); }},
        {"refused_run_length_bmp", [] { return test::bmpClaiming(16384, 16384, 8, 1, QByteArray("\0\1", 2)); }},
        {"refused_short_bmp", [] { return test::bmpClaiming(8000, 8000, 24, 0, QByteArray(64, '\0')); }},
    };
    return cases;
}

}  // namespace

// Arg: the case.
static void BM_PictureLoadMemory(benchmark::State& st) {
    const MemoryCase& c = memoryCases()[std::size_t(st.range(0))];
    st.SetLabel(c.name);
    static QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    const QByteArray bytes = c.bytes();
    test::writeAll(path, bytes);
    const PictureNeed need = pictureNeed(bytes);
    // Large blocks straight from the system and back: a freed block reused from the heap would
    // hide this load's growth.
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    double peak = 0;
    bool measured = true, ok = false;
    for (auto _ : st) {
        std::optional<Result<PictureLoad>> load;
        const std::int64_t grew = bench::peakGrowth([&] { load.emplace(loadPictureFile(path)); });
        measured = grew >= 0 && measured;
        peak = std::max(peak, double(grew));
        ok = load->ok();
    }
    st.counters["file_MB"] = double(bytes.size()) / (1 << 20);
    st.counters["need_MB"] = double(need.bytes) / (1 << 20);
    st.counters["loaded"] = ok;
    if (measured) {
        st.counters["peak_MB"] = peak / (1 << 20);
        if (ok) st.counters["ratio"] = peak / double(bytes.size() + need.bytes);
    }
}
BENCHMARK(BM_PictureLoadMemory)->DenseRange(0, 12)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- the largest pictures the budget admits, through the dialog --------------------------
//
// - Memory: loading an 11000 x 11000 PNG, a 9000 x 9000 PNG and a 9000 x 9000 GIF picture into
//   the picture dialog, once and twice in a row: the most the process holds beyond what it held
//   before the first load ("once_MB", "twice_MB"), against the 512 MB an import may use (the
//   ratios must stay below 1); "process_before_MB" is what the process held before.
// - The window's thread: the longest time it does not turn its event loop during each step of
//   an import (load, each bar, dithering, the crop's start and cut, OK), measured by a timer
//   that ticks every 5 ms; each must stay under 500 ms. Of the 11000 x 11000 PNG, whose cut is
//   lent (a copy would not fit beside it), and of an 8000 x 8000 JPEG, whose cut is copied:
//   "crop_cut_ratio" is the cut's stall against one QImage::copy of the same area on this thread
//   (the cut runs off it, so well below 1).
// - One conversion of the largest 32-bit picture the budget admits (11585 x 11585), against a
//   pass that reads the same memory: for reference.
// - A JPEG load of 8000 x 8000 cancelled halfway: the time from Cancel to the load's return
//   against the time of a whole load ("ratio" = cancel / whole; the goal is 100 ms or a fifth of
//   a whole load, whichever is longer).

namespace {

// A PNG of w x h RGB pixels in steps and stripes that deflate well.
QByteArray hugePng(int w, int h) {
    const qsizetype stride = 1 + 3 * qsizetype(w);
    QByteArray raw(qsizetype(h) * stride, Qt::Uninitialized);
    for (int y = 0; y < h; ++y) {
        char* p = raw.data() + y * stride;
        *p++ = 0;  // no filter
        for (int x = 0; x < w; ++x) {
            *p++ = char((x / 7 + y / 5) & 0xFF);
            *p++ = char((x / 3) ^ (y / 64));
            *p++ = char(y / 43);
        }
    }
    QByteArray ihdr;
    for (int v : {w, h}) ihdr += test::raw({v >> 24, v >> 16, v >> 8, v});
    ihdr += test::raw({8, 2, 0, 0, 0});
    QByteArray zlib = qCompress(raw, 6).mid(4);
    raw = QByteArray();
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + test::pngChunk("IHDR", ihdr) + test::pngChunk("IDAT", zlib) +
           test::pngChunk("IEND", {});
}

struct HugeFile {
    const char* name;
    std::function<QByteArray()> make;
};

const std::vector<HugeFile>& hugeFiles() {
    static const std::vector<HugeFile> files{
        {"png_11000.png", [] { return hugePng(11000, 11000); }},
        {"png_9000.png", [] { return hugePng(9000, 9000); }},
        {"gif_9000.gif", [] { return test::gifBytes(9000, 9000); }},
        {"jpeg_8000.jpg", [] { return test::encoded(test::photo(8000, 8000), "jpeg", 90); }},
    };
    return files;
}

// The file of case k, made once.
QString hugeFile(std::size_t k) {
    static QTemporaryDir dir;
    static std::vector<QString> made(hugeFiles().size());
    if (made[k].isEmpty()) {
        made[k] = dir.filePath(QLatin1String(hugeFiles()[k].name));
        test::writeAll(made[k], hugeFiles()[k].make());
        malloc_trim(0);
    }
    return made[k];
}

// Lets the event loop turn for a while, so that what a step left to do (painting) is done.
void settle() {
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

// The picture dialog at its design size, as the logo tab shows it.
struct OpenDialog {
    std::unique_ptr<FlashState> state = test::newImages(kModeColor);
    test::ScriptedPrompts prompts;
    EditorHooks hooks{*state};
    TFormImport form{hooks, prompts, QString()};

    OpenDialog() {
        form.resize(886, 728);
        form.show();
        settle();
    }
    void load(const QString& path) {
        prompts.files.push_back(path);
        form.btnImportPicture->click();
    }
};

// The longest time in ms that `step`, and what it leaves to the event loop, keep the loop of
// this thread from turning.
double longestStall(const std::function<void()>& step) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    double worst = 0;
    const auto tick = [&] {
        const Clock::time_point now = Clock::now();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    };
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, tick);
    timer.start(5);
    last = Clock::now();
    step();
    settle();
    tick();
    return worst;
}

}  // namespace

// Arg: the file.
static void BM_PictureDialogPeakMemory(benchmark::State& st) {
    bench::ensureApplication();
    const auto k = std::size_t(st.range(0));
    const QString path = hugeFile(k);
    st.SetLabel(hugeFiles()[k].name);
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    double once = 0, twice = 0, before = 0;
    bool measured = true, secondShown = false;
    QString refusal;
    for (auto _ : st) {
        {
            OpenDialog d;
            malloc_trim(0);
            before = double(bench::statusBytes("VmRSS:"));
            const std::int64_t grew = bench::peakGrowth([&] { d.load(path); });
            measured = measured && grew >= 0;
            once = std::max(once, double(grew));
        }
        {
            OpenDialog d;
            const std::int64_t grew = bench::peakGrowth([&] {
                d.load(path);
                const QSize first = d.form.source().size();  // not the picture: holding it would keep it
                d.load(path);
                secondShown = d.prompts.errors.isEmpty() && d.form.source().size() == first;
            });
            measured = measured && grew >= 0;
            twice = std::max(twice, double(grew));
            if (!d.prompts.errors.isEmpty()) refusal = d.prompts.errors.last();
        }
    }
    if (!refusal.isEmpty())
        st.SetLabel(QStringLiteral("%1; second load: %2").arg(hugeFiles()[k].name, refusal).toStdString());
    if (!measured) return;
    constexpr double budget = double(kImportBudget);
    st.counters["file_MB"] = double(QFileInfo(path).size()) / (1 << 20);
    st.counters["process_before_MB"] = before / (1 << 20);
    st.counters["once_MB"] = once / (1 << 20);
    st.counters["twice_MB"] = twice / (1 << 20);
    st.counters["once_ratio"] = once / budget;
    st.counters["twice_ratio"] = twice / budget;
    st.counters["second_shown"] = secondShown;
}
BENCHMARK(BM_PictureDialogPeakMemory)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

// Arg: the file.
static void BM_PictureDialogLongestStall(benchmark::State& st) {
    bench::ensureApplication();
    const auto k = std::size_t(st.range(0));
    const QString path = hugeFile(k);
    st.SetLabel(hugeFiles()[k].name);
    for (auto _ : st) {
        OpenDialog d;
        TFormImport& f = d.form;
        st.counters["load_ms"] = longestStall([&] { d.load(path); });
        st.counters["width_ms"] = longestStall([&] { f.sbWidth->setValue(100); });
        st.counters["height_ms"] = longestStall([&] { f.sbHeight->setValue(40); });
        st.counters["bright_ms"] = longestStall([&] { f.sbBright->setValue(150); });
        st.counters["dither_ms"] = longestStall([&] { f.cbDither->click(); });
        st.counters["crop_start_ms"] = longestStall([&] { f.btnCropPicture->click(); });
        const BoxRect a = f.ImageImport->crop().box().aRect;
        const QRect area(a.Left, a.Top, a.width(), a.height());
        const double cut = longestStall([&] { f.btnCropPicture->click(); });
        st.counters["crop_cut_ms"] = cut;
        // A lent cut keeps the pixels around it: more is held for the source than its own.
        st.counters["cut_copied"] = f.sourceBytes() == f.source().sizeInBytes();
        st.counters["width_after_cut_ms"] = longestStall([&] { f.sbWidth->setValue(128); });
        st.counters["source_w"] = f.source().width();
        // One copy of the same area of the picture as loaded, on this thread.
        d.load(path);
        malloc_trim(0);
        const auto t0 = std::chrono::steady_clock::now();
        QImage copy = f.source().copy(area);
        const double copyMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(copy.constBits());
        st.counters["copy_ms"] = copyMs;
        st.counters["crop_cut_ratio"] = cut / copyMs;
    }
}
BENCHMARK(BM_PictureDialogLongestStall)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

// Args: destination width, dithering.
static void BM_ConvertLargestPicture(benchmark::State& st) {
    constexpr int side = 11585;  // 4 bytes a pixel: just under 512 MB
    QImage source(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(source.scanLine(y));
        for (int x = 0; x < side; ++x) row[x] = qRgb(x & 0xFF, (x ^ y) & 0xFF, y & 0xFF);
    }
    QImage dest = makeBitmap(int(st.range(0)), 64);
    const auto* words = reinterpret_cast<const std::uint64_t*>(source.constBits());
    const std::size_t count = std::size_t(source.sizeInBytes()) / 8;
    int bright = 100;
    bench::timeInTurns(
        st,
        [&] {
            std::uint64_t sum = 0;
            for (std::size_t i = 0; i < count; ++i) sum += words[i];
            benchmark::DoNotOptimize(sum);
        },
        [&] {
            bright = bright == 100 ? 101 : 100;
            ConvertImportToDest(source, dest, bright, st.range(1) != 0, kModeColor, kDualMask);
            benchmark::DoNotOptimize(dest.constBits());
        },
        "pass_ms", "convert_ms");
}
BENCHMARK(BM_ConvertLargestPicture)->Args({128, 1})->Args({8, 0})->Unit(benchmark::kMillisecond)->Iterations(2);

static void BM_JpegCancelLatency(benchmark::State& st) {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("big.jpg"));
        test::writeAll(p, test::encoded(test::photo(8000, 8000), "jpeg", 90));
        malloc_trim(0);
        return p;
    }();
    using Clock = std::chrono::steady_clock;
    double wholeMs = 0, cancelMs = 0;
    for (auto _ : st) {
        const Clock::time_point t0 = Clock::now();
        benchmark::DoNotOptimize(loadPictureFile(path).ok());
        const double whole = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        // Cancel from another thread halfway through a whole load, as the window's Cancel does.
        JobState job;
        std::atomic<bool> loaded{false};
        Clock::time_point stoppedAt;
        std::thread canceller([&] {
            const auto until = Clock::now() + std::chrono::microseconds(std::int64_t(whole * 500));
            while (Clock::now() < until && !loaded) std::this_thread::yield();
            stoppedAt = Clock::now();
            job.cancel();
        });
        const bool ok = loadPictureFile(path, kImportBudget, job.progress()).ok();
        const Clock::time_point returned = Clock::now();
        loaded = true;
        canceller.join();
        if (ok) st.SkipWithError("the load ended before Cancel");
        wholeMs += whole;
        cancelMs += std::chrono::duration<double, std::milli>(returned - stoppedAt).count();
    }
    const double n = double(st.iterations());
    st.counters["whole_ms"] = wholeMs / n;
    st.counters["cancel_ms"] = cancelMs / n;
    st.counters["ratio"] = cancelMs / wholeMs;
}
BENCHMARK(BM_JpegCancelLatency)->Unit(benchmark::kMillisecond)->Iterations(3);
