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
#include "import/picturefile.h"
#include "import/viewfit.h"
#include "../tests/import/picturebytes.h"
#include "benchapp.h"
#include "inturns.h"
#include "peakmemory.h"

#include <QImageReader>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <ctime>
#include <functional>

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
