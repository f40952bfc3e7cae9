// Fuzz target: any bytes through the picture import's loading path as the dialog runs it: the
// bytes written to a file, what loading it needs asked from its header (which must be what the
// load itself counts), the file read and decoded within the memory budget with the cut-short
// checks, a crop driven by mouse positions mapped from a view, and the conversion, all at settings
// taken from the input.
//
// Input: 10 bytes of settings, then the picture file's bytes.
//   0: width 8 + b % 121          1: height 8 + b % 57
//   2, 3: brightness 1 + (little-endian 16 bits) % 300
//   4: bit 0 dithering, bits 1-2 colour mode (3: no mode)
//   5: bit 0 crop, bit 1 catch a handle where the press lands
//   6, 7: press position in view pixels, 8, 9: release position (signed, times 4)
#include "image/bitmap.h"
#include "import/convert.h"
#include "import/cropbox.h"
#include "import/picturefile.h"
#include "import/viewfit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <optional>

using namespace vorn;

namespace {

constexpr std::size_t kSettings = 10;
// Small enough for quick runs; the checks do not depend on the size of the budget.
constexpr std::int64_t kFuzzBudget = std::int64_t(2) << 20;
constexpr tVornMask kDualMask{0x0000FF, 0x00FF00, true, true, false};

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QImage cropped(const QImage& source, const std::uint8_t* s) {
    const QRect view = bestViewRect(source.size(), QSize(886, 578));
    const QPoint press = mapToPicture(view.size(), source.size(), {std::int8_t(s[6]) * 4, std::int8_t(s[7]) * 4});
    const QPoint release = mapToPicture(view.size(), source.size(), {std::int8_t(s[8]) * 4, std::int8_t(s[9]) * 4});
    CropBox box;
    box.setSpriteSize(3 + (s[5] >> 2));
    if (!box.start(source.size())) return source;
    box.move(press.x(), press.y(), false);
    box.press(press.x(), press.y(), (s[5] & 2) != 0);
    box.move(release.x(), release.y(), true);
    box.release();
    const BoxRect a = box.finish();
    const QRect cut(a.Left, a.Top, a.width(), a.height());
    if (!source.rect().contains(cut) || cut.width() < CropBox::kMinSide || cut.height() < CropBox::kMinSide)
        __builtin_trap();  // the box left the picture or got too small
    return source.copy(cut);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool silenced = (qInstallMessageHandler(quiet), true);  // the decoders' warnings
    (void)silenced;
    if (size < kSettings) return 0;
    const std::uint8_t* s = data;
    const QSize dest(8 + s[0] % 121, 8 + s[1] % 57);
    const int bright = 1 + (s[2] | s[3] << 8) % 300;
    const bool dither = s[4] & 1;
    const std::int32_t mode = (s[4] >> 1) & 3;

    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("picture"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) __builtin_trap();
        const auto n = qint64(size - kSettings);
        if (f.write(reinterpret_cast<const char*>(data + kSettings), n) != n) __builtin_trap();
    }
    // What the dialog asks before a load is what the load itself counts, when it can tell.
    const std::optional<std::int64_t> need = pictureFileNeed(path);
    const QByteArrayView bytes(data + kSettings, qsizetype(size - kSettings));
    if (need && *need != bytes.size() + pictureNeed(bytes).bytes) __builtin_trap();
    const Result<PictureLoad> load = loadPictureFile(path, kFuzzBudget);
    if (load ? load->picture.isNull() : load.error().isEmpty()) __builtin_trap();  // a picture or a reason
    if (!load) return 0;                                                           // the dialog then changes nothing
    QImage source = load->picture;
    if (source.format() != QImage::Format_RGB32 || 4 * std::int64_t(source.width()) * source.height() > kFuzzBudget)
        __builtin_trap();
    if (s[5] & 1) source = cropped(source, s);

    const QImage out = ConvertImportToDest(source, dest, bright, dither, ColorMode{mode}, kDualMask);
    if (out.size() != dest) __builtin_trap();
    for (int y = 0; y < out.height() && mode < 3; ++y)
        for (int x = 0; x < out.width(); ++x) {
            const TColor c = getPixel(out, x, y);
            for (int shift : {0, 8, 16})
                if (((c >> shift) & 0xFF) != 0 && ((c >> shift) & 0xFF) != 0xFF) __builtin_trap();  // not an LED colour
        }
    return 0;
}
