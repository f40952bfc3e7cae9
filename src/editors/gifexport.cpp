/*
 * Renders an animation slot into screen-sized frames and encodes them with giflib into an
 * in-memory GIF, which SaveGifAnimation then writes through writeFileSafely. encodeGif opens the
 * encoder with appendOutput as its writer, so every byte lands in a QByteArray. It writes the
 * screen descriptor with the eight-colour map, then one image descriptor and h lines for each
 * frame. After the first failure it writes nothing more, but it still closes the encoder.
 */
#include "editors/gifexport.h"

#include "editors/slotcodec.h"
#include "image/bitmap.h"
#include "image/safefile.h"

#include <gif_lib.h>

#include <algorithm>
#include <iterator>
#include <span>

namespace vorn {

namespace {

// Index k holds red for bit 0, green for bit 1 and blue for bit 2.
ColorMapObject* ledColourMap() {
    GifColorType colours[8];
    for (int k = 0; k < 8; ++k)
        colours[k] = {GifByteType(k & 1 ? 255 : 0), GifByteType(k & 2 ? 255 : 0), GifByteType(k & 4 ? 255 : 0)};
    return GifMakeMapObject(8, colours);
}

int appendOutput(GifFileType* gif, const GifByteType* data, int length) {
    // EGifOpen stored &out as UserData, and returning the full length reports every byte as
    // written.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

Failure gifFailure(int code) {
    const char* text = GifErrorString(code);
    return fail(text ? QString::fromLatin1(text) : QStringLiteral("GIF error %1").arg(code));
}

}  // namespace

std::vector<QImage> animationFrames(const FlashState& s, int nr, int frameCount, QSize screen) {
    std::vector<QImage> frames;
    bool known = false;
    // An unknown mode never runs the lambda, so known stays false.
    withActiveImage(s, [&](const auto& img) { known = nr >= 0 && nr < int(std::size(img.anim)); });
    if (!known || screen.isEmpty()) return frames;
    const int count = std::clamp(frameCount, 1, kAnimFrames);
    frames.reserve(std::size_t(count));
    QImage rendered;
    for (int f = 0; f < count; ++f) {
        AnimMakeBitmap(s, rendered, nr, f);
        QImage frame = makeBitmap(screen.width(), screen.height());
        const int w = std::min(rendered.width(), frame.width()), h = std::min(rendered.height(), frame.height());
        // Copies the first 3 * w bytes of each row, so whatever lies past the screen's right or
        // bottom edge is cut.
        for (int y = 0; y < h; ++y) std::copy_n(rendered.constScanLine(y), 3 * w, frame.scanLine(y));
        frames.push_back(std::move(frame));
    }
    return frames;
}

Result<QByteArray> encodeGif(const std::vector<QImage>& frames, QSize screen) {
    // GIF keeps each screen dimension in 16 bits.
    if (screen.isEmpty() || screen.width() > 0xFFFF || screen.height() > 0xFFFF)
        return fail(
            QStringLiteral("the picture size %1 x %2 cannot be written").arg(screen.width()).arg(screen.height()));
    QByteArray out;
    int code = 0;
    GifFileType* gif = EGifOpen(&out, appendOutput, &code);
    if (!gif) return gifFailure(code);
    const int w = screen.width(), h = screen.height();
    ColorMapObject* map = ledColourMap();
    bool ok = map && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    std::vector<GifPixelType> line(std::size_t(w), 0);
    for (const QImage& source : frames) {
        if (!ok) break;
        const QImage frame = source.format() == kBitmapFormat ? source : source.convertToFormat(kBitmapFormat);
        ok = EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < h; ++y) {
            // Cleared on every row so pixels beyond a narrower or shorter frame stay at index 0,
            // which is black.
            std::fill(line.begin(), line.end(), GifPixelType(0));
            if (y < frame.height()) {
                const uchar* px = frame.constScanLine(y);  // B, G, R
                const int n = std::min(w, frame.width());
                for (int x = 0; x < n; ++x, px += 3)
                    line[std::size_t(x)] = GifPixelType((px[2] ? 1 : 0) | (px[1] ? 2 : 0) | (px[0] ? 4 : 0));
            }
            ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
        }
    }
    // Read before the close, because the close frees gif and its Error field along with it.
    const int putError = gif->Error;
    int closeCode = 0;
    const bool closed = EGifCloseFile(gif, &closeCode) == GIF_OK;  // frees gif either way
    if (!ok) return gifFailure(putError);
    if (!closed) return gifFailure(closeCode);
    return out;
}

Result<void> SaveGifAnimation(const FlashState& s, int nr, int frameCount, QSize screen, const QString& filename) {
    const std::vector<QImage> frames = animationFrames(s, nr, frameCount, screen);
    // nr + 1 numbers the slot from one in the message.
    if (frames.empty()) return fail(QStringLiteral("there is no animation %1 to write").arg(nr + 1));
    const Result<QByteArray> bytes = encodeGif(frames, screen);
    if (!bytes) return fail(bytes.error());
    return writeFileSafely(filename, *bytes);
}

}  // namespace vorn
