// JPEG files made to keep the import busy, against the same picture as encoders write it.
// - An 8000 x 8000 progressive JPEG of flat tiles (620 KB) whose last refinement scan is repeated
//   2000 times, loaded from its file, in turns with the same picture with each scan once: at most
//   3 times as long ("ratio" = bomb / once), as it is refused once it passes the most scans a file
//   may have.
//   The same with the scan repeated up to exactly that limit, which still decodes: also at most 3,
//   and so for a grey picture, whose decode the same scan weighs most against.
// - The need asked of a file before a load, on files whose header lies past what the walk to it
//   may read, each made so that the walk takes all it may: far under the 50 ms the window's
//   thread may spend on it (a few ms at the most, walking fill bytes one by one).
#include "import/jpegdecoder.h"
#include "import/picturefile.h"
#include "../tests/import/picturebytes.h"
#include "inturns.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace vorn;

namespace {

// Tiles of flat colour on whole blocks: the picture in a few hundred KB and a refinement scan in
// a few hundred bytes, so that a file of thousands of scans stays small.
QImage tiles(int w, int h) {
    return test::pictureOf(
        w, h, [](int x, int y) { return qRgb(x / 64 * 7 & 0xFF, y / 64 * 5 & 0xFF, (x / 64 + y / 64) * 3 & 0xFF); });
}

// One picture as a file with each scan once, with its last refinement scan repeated up to the
// limit, and repeated 2000 times.
struct BombFiles {
    QTemporaryDir dir;
    QString once = dir.filePath(QStringLiteral("once.jpg"));
    QString atLimit = dir.filePath(QStringLiteral("limit.jpg"));
    QString bomb = dir.filePath(QStringLiteral("bomb.jpg"));
    qint64 bombBytes = 0;

    explicit BombFiles(const QByteArray& jpeg) {
        const QByteArray bombed = test::withScans(jpeg, int(test::jpegScans(jpeg).starts.size()) + 2000);
        bombBytes = bombed.size();
        test::writeAll(once, jpeg);
        test::writeAll(atLimit, test::withScans(jpeg, kJpegMaxScans));
        test::writeAll(bomb, bombed);
        malloc_trim(0);
    }
};

// Made once each: the encoding of 8000 x 8000 pixels takes seconds.
const BombFiles& colourFiles() {
    static const BombFiles files(test::progressiveJpeg(tiles(8000, 8000)));
    return files;
}
// Grey: the same refinement scan weighs more against a decode without colour.
const BombFiles& greyFiles() {
    static const BombFiles files(
        test::jpegWritten(tiles(8000, 8000), {.kind = test::JpegLayout::Grey, .progressive = true}));
    return files;
}

}  // namespace

// Args: grey, the scan repeated up to the limit (else 2000 times).
static void BM_JpegScanBomb(benchmark::State& st) {
    const BombFiles& f = st.range(0) ? greyFiles() : colourFiles();
    const QString& ours = st.range(1) ? f.atLimit : f.bomb;
    bool onceLoads = true, oursLoads = false;
    QString refusal;
    bench::timeInTurns(
        st, [&] { onceLoads = onceLoads && loadPictureFile(f.once).ok(); },
        [&] {
            const Result<PictureLoad> load = loadPictureFile(ours);
            oursLoads = load.ok();
            refusal = load.error();
        },
        "once_ms", "bomb_ms");
    if (!onceLoads) st.SkipWithError("the picture with each scan once does not load");
    st.SetLabel(refusal.toStdString());
    st.counters["loaded"] = oursLoads;
    st.counters["file_KB"] = double(st.range(1) ? QFileInfo(f.atLimit).size() : f.bombBytes) / 1024;
}
BENCHMARK(BM_JpegScanBomb)->Args({0, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond)->Iterations(2);

namespace {

struct HeaderCase {
    const char* name;
    QByteArray (*make)();
};

// Files whose header lies twice as far as the walk reads, each made so that the walk takes every
// read it may: a segment a read, a byte at a time, a sub-block at a time.
const HeaderCase kFarHeaders[] = {
    {"jpeg_behind_segments",
     [] {
         return test::withIccProfile(test::encoded(test::photo(64, 64), "jpeg"),
                                     int(kPictureProbeBytes >> 16) + 2 * kPictureWalkReads);
     }},
    {"jpeg_behind_fill_bytes",
     [] {
         const QByteArray jpeg = test::encoded(test::photo(64, 64), "jpeg");
         return jpeg.left(2) + QByteArray(kPictureProbeBytes + 2 * kPictureWalkReads * kPictureWalkWindow, '\xFF') +
                jpeg.mid(2);
     }},
    {"gif_behind_comments",
     [] {
         return test::withGifComment(test::gifBytes(64, 64),
                                     kPictureProbeBytes + 2 * kPictureWalkReads * kPictureWalkWindow);
     }},
};

}  // namespace

// Arg: the case.
static void BM_PictureFileNeedPastTheBound(benchmark::State& st) {
    const HeaderCase& c = kFarHeaders[std::size_t(st.range(0))];
    st.SetLabel(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(c.name));
    test::writeAll(path, c.make());
    bool known = false;
    for (auto _ : st) known = pictureFileNeed(path).has_value();
    st.counters["known"] = known;
}
BENCHMARK(BM_PictureFileNeedPastTheBound)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
