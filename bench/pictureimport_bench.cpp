// The picture import on a 4000 x 3000 JPEG photo.
// - Opening it to the converted 128 x 64 preview (read, decode with the header and size
//   checks, the cut-short check, conversion): at most 1.3 times a bare decode of the same
//   file. Both are timed in turns within one benchmark, in processor time of the thread;
//   "ratio" is open / bare.
// - One conversion again after a bar moved: under 10 ms.
// - The source view of the dialog, reduced to fit its box: for reference.
#include "image/bitmap.h"
#include "image/flashstate.h"
#include "import/convert.h"
#include "import/cropview.h"
#include "import/picturefile.h"
#include "import/viewfit.h"
#include "benchapp.h"
#include "../tests/import/picturebytes.h"

#include <benchmark/benchmark.h>

#include <QImageReader>
#include <QTemporaryDir>

#include <ctime>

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

// This thread's processor time: the two paths are compared on what they cost, not on what
// else the machine runs meanwhile.
double threadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

QImage openToPreview(const QString& path) {
    const PictureLoad load = loadPictureFile(path);
    return ConvertImportToDest(load.picture, QSize(128, 64), 100, true, kModeColor, kDualMask);
}

}  // namespace

static void BM_OpenJpegToPreview(benchmark::State& st) {
    const QString& path = photoFile();
    double bareNs = 0, openNs = 0;
    for (auto _ : st) {
        double t = threadCpuNs();
        QImageReader reader(path);
        benchmark::DoNotOptimize(reader.read());
        bareNs += threadCpuNs() - t;
        t = threadCpuNs();
        benchmark::DoNotOptimize(openToPreview(path));
        openNs += threadCpuNs() - t;
    }
    const double n = double(st.iterations());
    st.counters["bare_ms"] = bareNs / n / 1e6;
    st.counters["open_ms"] = openNs / n / 1e6;
    st.counters["ratio"] = openNs / bareNs;
}
BENCHMARK(BM_OpenJpegToPreview)->Unit(benchmark::kMillisecond)->Iterations(12);

// Args: destination width after the bar moved, dithering.
static void BM_ReconvertAfterBarMove(benchmark::State& st) {
    const QImage source = loadPictureFile(photoFile()).picture;
    QImage dest = makeBitmap(int(st.range(0)), 64);
    int bright = 100;
    for (auto _ : st) {
        bright = bright == 100 ? 101 : 100;
        ConvertImportToDest(source, dest, bright, st.range(1) != 0, kModeColor, kDualMask);
        benchmark::DoNotOptimize(dest.constBits());
    }
}
BENCHMARK(BM_ReconvertAfterBarMove)->Args({127, 1})->Args({127, 0})->Args({8, 1})->Unit(benchmark::kMillisecond);

// The dialog's source view: the photo area-averaged to fit the design-size box.
static void BM_SourceViewOfPhoto(benchmark::State& st) {
    bench::ensureApplication();
    const QImage source = loadPictureFile(photoFile()).picture;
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
