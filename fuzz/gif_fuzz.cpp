// Fuzz target: any bytes loaded as a GIF animation must decode, compose and import without
// reading or writing outside their buffers. A load either refuses with a reason or holds 2..512
// frames, and when giflib's own decoder reads the same frames, every thumbnail must equal the
// composition worked out from giflib's pixels, reduced as a whole when the GIF exceeds 160 x 80.
// A lent area of the composition reads as its copy, and work stopped half-way (a frame step of
// the dialog, OK's staging) leaves the composition as it was.
#include "image/bitmap.h"
#include "image/flashstate.h"
#include "import/animimport.h"
#include "import/convert.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

using namespace vorn;

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

int readBytes(GifFileType* gif, GifByteType* buf, int n) {
    auto* in = static_cast<std::span<const std::uint8_t>*>(gif->UserData);
    const std::size_t k = std::min<std::size_t>(std::size_t(n), in->size());
    if (k) std::memcpy(buf, in->data(), k);
    *in = in->subspan(k);
    return int(k);
}

// The composition after each frame, worked out with giflib's own decoder: frames at their
// positions, transparent pixels and indices beyond the table leaving what was there. Empty when
// giflib fails, or a frame has no colour table or is far larger than the screen.
std::vector<QImage> giflibCompositions(std::span<const std::uint8_t> bytes) {
    std::vector<QImage> out;
    std::span<const std::uint8_t> in = bytes;
    int err = 0;
    GifFileType* gif = DGifOpen(&in, readBytes, &err);
    if (!gif) return out;
    QImage comp = makeBitmap(gif->SWidth, gif->SHeight);
    const ColorMapObject* global = gif->SColorMap;
    if (global && gif->SBackGroundColor < global->ColorCount) {
        const GifColorType& c = global->Colors[gif->SBackGroundColor];
        comp.fill(QColor(c.Red, c.Green, c.Blue));
    }
    bool seen = false, ok = !comp.isNull();
    int transparent = -1;
    std::vector<GifPixelType> pixels;
    for (GifRecordType type = UNDEFINED_RECORD_TYPE; ok && type != TERMINATE_RECORD_TYPE;) {
        if (DGifGetRecordType(gif, &type) != GIF_OK) {
            ok = gif->Error == D_GIF_ERR_READ_FAILED;  // a missing trailer
            break;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            ok = DGifGetExtension(gif, &code, &block) == GIF_OK;
            if (ok && code == GRAPHICS_EXT_FUNC_CODE && block && !seen) {
                seen = true;
                GraphicsControlBlock gcb;
                transparent = block[0] == 4 && DGifExtensionToGCB(4, block + 1, &gcb) == GIF_OK ? gcb.TransparentColor
                                                                                                : -1;
            }
            while (ok && block) ok = DGifGetExtensionNext(gif, &block) == GIF_OK;
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            ok = DGifGetImageHeader(gif) == GIF_OK;
            const GifImageDesc& d = gif->Image;
            const ColorMapObject* cm = d.ColorMap ? d.ColorMap : global;
            const std::size_t area = std::size_t(d.Width) * std::size_t(d.Height);
            ok = ok && cm && area > 0 && area <= 4 * std::size_t(comp.width()) * std::size_t(comp.height());
            if (!ok) break;
            pixels.resize(area);
            static constexpr int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int p = 0; p < (d.Interlace ? 4 : 1) && ok; ++p)
                for (int y = d.Interlace ? start[p] : 0; y < d.Height && ok; y += d.Interlace ? step[p] : 1)
                    ok = DGifGetLine(gif, pixels.data() + std::size_t(y) * std::size_t(d.Width), d.Width) == GIF_OK;
            for (int y = 0; y < d.Height && ok; ++y)
                for (int x = 0; x < d.Width; ++x) {
                    const int k = pixels[std::size_t(y) * std::size_t(d.Width) + std::size_t(x)];
                    if (k == transparent || k >= cm->ColorCount) continue;
                    const GifColorType& c = cm->Colors[k];
                    setPixel(comp, d.Left + x, d.Top + y, TColor(c.Red) | TColor(c.Green) << 8 | TColor(c.Blue) << 16);
                }
            out.push_back(comp.copy());
            seen = false;
            transparent = -1;
        }
    }
    DGifCloseFile(gif, &err);
    if (!ok) out.clear();
    return out;
}

// A rectangle inside `screen` picked by four input bytes.
QRect areaOf(QSize screen, const std::uint8_t* b) {
    const int x = b[0] % screen.width(), y = b[1] % screen.height();
    return QRect(x, y, 1 + b[2] % (screen.width() - x), 1 + b[3] % (screen.height() - y));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Screens above 32768 pixels (200 x 160 still reduces its thumbnails) only slow the search
    // down; the unit tests and benchmarks cover large ones.
    if (size >= 10 && std::size_t(data[6] | data[7] << 8) * std::size_t(data[8] | data[9] << 8) > (1u << 15)) return 0;

    const std::span<const std::uint8_t> bytes(data, size);
    // A budget of a few frames of the largest screen, so that loads also end at the budget.
    Result<GifLoad> r = LoadGIF(bytes, std::int64_t(1) << 20);
    if (!r) {
        require(!r.error().isEmpty());
        return 0;
    }
    GifAnimation& gif = *r->gif;
    const int n = gif.frameCount();
    require(n >= 2 && n <= kGifMaxFrames && r.error().isEmpty());
    for (int i = 0; i < n; ++i) require(gif.thumbnail(i).size() == gif.thumbSize());
    const std::vector<QImage> expected = giflibCompositions(bytes);
    if (int(expected.size()) == n)
        for (int i = 0; i < n; ++i) {
            QImage thumb = expected[std::size_t(i)];
            if (gif.thumbsShrunk()) {
                thumb = makeBitmap(gif.thumbSize().width(), gif.thumbSize().height());
                RGB2PICX(expected[std::size_t(i)], thumb, 100, false, 0xFFFFFF, false);
            }
            require(gif.thumbnail(i) == thumb);
        }

    // What the dialog does next: frame 0 as the source, a strip selection and a preview frame of
    // some area, then OK on a small range.
    const std::uint8_t* tail = data + size - 8;  // the trailer and the bytes before it pick the rest
    QImage source;
    gif.GIF_GetFullFrame(0, source);
    require(source.size() == gif.screenSize());
    const QRect crop = areaOf(gif.screenSize(), tail);
    require(gif.sumaFrameArea(tail[4] % n, crop).size() == crop.size());
    require(gif.fullFrameArea(tail[5] % n, crop).size() == crop.size());
    require(gif.compositionArea(crop) == gif.composition().copy(crop));

    // A frame step stopped at one of its reports puts back what it drew.
    const QImage before = gif.composition().copy();
    FrameViewSettings view;
    view.convert.crop = crop;
    view.convert.size = QSize(8 + tail[2] % 57, 8 + tail[3] % 25);
    view.mode = kModeColor;
    view.view = QSize(1 + tail[6] % 200, 1 + tail[7] % 100);
    int reports = 0;
    const Result<FrameView> stopped = showFrames(gif, 0, tail[5] % n, view,
                                                 [&](std::int64_t, std::int64_t) { return ++reports <= tail[1] % 6; });
    if (!stopped) require(gif.composition() == before);

    static auto state = [] {
        auto s = FlashState::create();
        s->VornMask = {0x0000FF, 0x00FF00, true, true, false};
        return s;
    }();
    FlashState& s = *state;
    s.VornColor = tail[6] % 3;
    AnimRange range = AnimRange::whole(n);
    range.moveStart(1 + tail[7] % (n - 1));
    range.moveEnd(std::min(range.start + 2, n));
    AnimImportSettings st;
    st.crop = crop;
    st.size = QSize(8 + tail[0] % 57, 8 + tail[1] % 25);
    st.bright = 1 + tail[2];
    st.dither = tail[3] & 1;
    const QImage drawn = gif.composition().copy();
    reports = 0;
    const Result<StagedAnimation> staged = StageAnimation(
        gif, range, st, kModeColor, s.VornMask, [&](std::int64_t, std::int64_t) { return ++reports <= tail[0] % 5; });
    if (!staged) require(gif.composition() == drawn);
    require(ImportAnimation(gif, range, st, s, tail[4] % 10).ok());
    return 0;
}
