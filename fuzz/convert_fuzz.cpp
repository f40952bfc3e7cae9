// Fuzz target: the picture-to-LED conversion with any picture size, format, target
// size, brightness, threshold, mask, dithering and colour mode taken from the input.
#include "image/bitmap.h"
#include "import/convert.h"
#include "fuzzinput.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace vorn;

// Each value is read in the order below, so one input byte shifts every later choice; a short
// input reads its remaining choices as zero, giving BGR888, empty sizes and no flags.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    static constexpr QImage::Format kFormats[] = {QImage::Format_BGR888,     QImage::Format_RGB32,
                                                  QImage::Format_ARGB32,     QImage::Format_RGB888,
                                                  QImage::Format_Grayscale8, QImage::Format_Mono};
    const QImage::Format format = kFormats[in.range(0, 5)];
    // A zero width or height gives a null source, which skips the pixel fill and still goes
    // through both conversions.
    const int sw = in.range(0, 64), sh = in.range(0, 48);
    const int dw = in.range(0, 130), dh = in.range(0, 66);
    const int bright = in.range(0, 400);
    const bool dither = in.flag();
    const std::int32_t mode = in.range(-1, 3);
    const bool threshold = in.flag(), blackWhite = in.flag();
    const TColor mask = in.u32() & 0xFFFFFF;
    tVornMask vornMask{};
    // A set flag takes the fixed colour without reading a u32, so the reads after it start four
    // bytes earlier.
    vornMask.Mask_C1 = in.flag() ? 0x0000FF : TColor(in.u32() & 0xFFFFFF);
    vornMask.Mask_C2 = in.flag() ? 0x00FF00 : TColor(in.u32() & 0xFFFFFF);
    vornMask.Red = in.flag();
    vornMask.Green = in.flag();
    vornMask.Blue = in.flag();

    QImage source(sw, sh, format);
    if (!source.isNull()) {
        // The rest of the input fills the pixels, repeated as needed.
        const auto pixels = in.rest();
        for (int y = 0; y < sh; ++y) {
            uchar* row = source.scanLine(y);
            const qsizetype n = source.bytesPerLine();
            // The whole line, padding included, is filled; with 3 payload bytes and 8 per line,
            // row 1 starts at pixels[8 % 3 = 2].
            for (qsizetype i = 0; i < n; ++i)
                row[i] = pixels.empty() ? uchar(0) : pixels[std::size_t(y * n + i) % pixels.size()];
        }
    }
    QImage dest = ConvertImportToDest(source, QSize(dw, dh), bright, dither, ColorMode{mode}, vornMask);
    QImage box = makeBitmap(dw, dh);
    // The second conversion draws the same source into a fresh picture of the target size.
    RGB2PICX(source, box, bright, threshold, mask, blackWhite);
    return 0;
}
