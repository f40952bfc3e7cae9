/*
 * Converts between bit-plane slot data and 24-bit pictures. render reads one byte per plane for
 * each eight-pixel group of a row, and ORs each plane's render colour into every pixel whose bit
 * is set. pack does the reverse: it sets a plane bit when the pixel shares any bit with that
 * plane's pack mask. Both address a byte as frame * frameBytes + columnByte * rows + row, with 16
 * column bytes of 64 rows for logos and 8 of 32 for frames. The public functions reach the active
 * image record, check slot and frame, and take the plane colours from the mode and the mask.
 */
#include "editors/slotcodec.h"

#include "image/bitmap.h"
#include "image/imagetraits.h"

#include <algorithm>

namespace vorn {
namespace {

// Plane layout: column-byte-major, `rows` bytes per column byte, frames one after another.
struct Geometry {
    // Bytes across a row, each holding 8 pixels with the leftmost in bit 7.
    int colBytes;
    // Rows per column byte, which is also the byte stride from one column byte to the next.
    int rows;
    // Byte offset from one frame to the next within a plane; 0 for logos, which have only frame 0.
    int frameBytes;
};
constexpr Geometry kLogoGeometry{16, 64, 0};
// Example: frame 2, column byte 3, row 5 of an animation plane sits at 2 * kFramePlaneBytes + 3 *
// 32 + 5.
constexpr Geometry kFrameGeometry{8, 32, kFramePlaneBytes};

template <std::size_t P>
void render(const std::array<const u8*, P>& planes, const PlaneColours& pc, Geometry g, int frame, int sizeX, int sizeY,
            QImage& bmp) {
    // Sizes beyond the plane (possible in a file) are clamped, never read past the slot.
    const int w = std::min(sizeX, g.colBytes * 8);
    // So the picture is at most 128 x 64 for logos and 64 x 32 for frames.
    const int h = std::min(sizeY, g.rows);
    // The picture is remade only when its size or format differs. Otherwise the existing buffer is
    // reused and every pixel of it is overwritten below.
    if (bmp.width() != w || bmp.height() != h || bmp.format() != kBitmapFormat) bmp = makeBitmap(w, h);
    const int base = frame * g.frameBytes;
    for (int y = 0; y < h; ++y) {
        uchar* out = bmp.scanLine(y);
        // c counts column bytes, while x0 is the first pixel covered by that byte.
        for (int c = 0, x0 = 0; x0 < w; ++c, x0 += 8) {
            u8 bytes[P];
            for (std::size_t i = 0; i < P; ++i) bytes[i] = planes[i][base + c * g.rows + y];
            const int n = std::min(8, w - x0);  // a partial last byte drops its right pixels
            for (int k = 0; k < n; ++k) {
                TColor col = 0;
                // 0u minus the bit is all ones when the bit is set and zero otherwise, so each lit
                // plane ORs in its whole render colour. For example, in colour mode planes 0 and 2
                // lit give 0x0000FF | 0xFF0000 = 0xFF00FF.
                for (std::size_t i = 0; i < P; ++i) col |= pc.render[i] & (0u - ((bytes[i] >> (7 - k)) & 1u));
                uchar* px = out + 3 * (x0 + k);
                // The byte order matches the one pack reads back: bits 16 to 23 of col go to the
                // first byte.
                px[0] = uchar(col >> 16);
                px[1] = uchar(col >> 8);
                px[2] = uchar(col);
            }
        }
    }
}

template <std::size_t P>
void pack(const QImage& source, const PlaneColours& pc, Geometry g, int frame, const std::array<u8*, P>& planes) {
    // Other formats are converted so each scan line holds three bytes per pixel, as read below. A
    // null image is kept as it is, and all of its pixels count as outside.
    const QImage bmp = source.format() == kBitmapFormat || source.isNull() ? source
                                                                           : source.convertToFormat(kBitmapFormat);
    const int w = bmp.width(), h = bmp.height();
    const int base = frame * g.frameBytes;
    // A pixel outside the picture reads 0xFFFFFFFF, which lights every plane with a mask.
    u8 outside[P];
    // A plane with a non-zero pack mask is lit outside the picture; a zero mask leaves it dark
    // there.
    for (std::size_t i = 0; i < P; ++i) outside[i] = pc.pack[i] ? 0xFF : 0x00;
    for (int y = 0; y < g.rows; ++y) {
        const uchar* row = y < h ? bmp.constScanLine(y) : nullptr;
        for (int c = 0; c < g.colBytes; ++c) {
            u8 bytes[P];
            const int x0 = 8 * c;
            // Pixels of this byte that lie inside the picture. For example, w 20 and c 2 give x0
            // 16 and inside 4; a row at or beyond h has none.
            const int inside = row ? std::clamp(w - x0, 0, 8) : 0;
            // Shifting right by inside keeps the outside bits only in the low 8 - inside
            // positions. For example, inside 4 leaves 0x0F for a plane that is lit outside.
            for (std::size_t i = 0; i < P; ++i) bytes[i] = u8(outside[i] >> inside);  // right-hand outside bits
            for (int k = 0; k < inside; ++k) {
                const uchar* px = row + 3 * (x0 + k);  // B, G, R
                const TColor p = TColor(px[2]) | (TColor(px[1]) << 8) | (TColor(px[0]) << 16);
                // Pixel k goes to bit 7 - k, the same order render reads.
                for (std::size_t i = 0; i < P; ++i) bytes[i] |= u8(((p & pc.pack[i]) != 0) << (7 - k));
            }
            // Every byte of the g.colBytes x g.rows area is written, so the whole logo or frame
            // area is replaced whatever the picture's size.
            for (std::size_t i = 0; i < P; ++i) planes[i][base + c * g.rows + y] = bytes[i];
        }
    }
}

// The plane colours of the mode image record `img` belongs to.
template <class Img>
PlaneColours coloursOf(const Img&, const tVornMask& mask) {
    return planeColoursOf(ImageTraits<Img>::mode, mask);
}

template <class Img>
bool validLogo(const Img&, int nr) {
    // Slot numbers are 0-based and bounded by the record type's slot count.
    return nr >= 0 && nr < ImageTraits<Img>::logoSlots;
}
template <class Img>
bool validFrame(const Img&, int nr, int frame) {
    return nr >= 0 && nr < ImageTraits<Img>::animSlots && frame >= 0 && frame < kAnimFrames;
}

// The record's plane count names its mode: one mono, two dual, three colour.
template <class Rec>
void packFrameOf(Rec& rec, const QImage& bmp, int frame, const tVornMask& mask) {
    // Frames out of range are ignored here as well, since packAnimFrame can be called without the
    // validFrame check.
    if (frame < 0 || frame >= kAnimFrames) return;
    const auto planes = planesOf(rec);
    constexpr std::size_t n = std::tuple_size_v<decltype(planes)>;
    // Example: a record with two planes is packed with the dual-mode colours built from the mask.
    constexpr ColorMode mode = n == 1 ? kModeMono : n == 2 ? kModeDual : kModeColor;
    pack(bmp, planeColoursOf(mode, mask), kFrameGeometry, frame, planes);
}

}  // namespace

PlaneColours planeColoursOf(ColorMode mode, const tVornMask& m) {
    switch (mode) {
    // Mono renders lit pixels white and packs any pixel with any bit set.
    case kModeMono: return {1, {0xFFFFFF}, {0xFFFFFFFF}};  // any non-black pixel is lit
    // Dual renders each plane in its mask colour with the top byte dropped, and packs a pixel into
    // a plane when the pixel shares any bit with that plane's mask.
    case kModeDual: return {2, {m.Mask_C1 & 0xFFFFFF, m.Mask_C2 & 0xFFFFFF}, {m.Mask_C1, m.Mask_C2}};
    // Any other mode is treated as colour: one plane per 8-bit channel, with the same masks for
    // rendering and packing.
    default: return {3, {0x0000FF, 0x00FF00, 0xFF0000}, {0x0000FF, 0x00FF00, 0xFF0000}};
    }
}

void LogoMakeBitmap(const FlashState& s, QImage& bmp, int nr) {
    withActiveImage(s, [&](const auto& img) {
        // An out-of-range nr leaves bmp untouched.
        if (!validLogo(img, nr)) return;
        const PlaneColours pc = coloursOf(img, s.VornMask);
        const auto& slot = img.logo[nr];
        render(planesOf(slot), pc, kLogoGeometry, 0, slot.sizeX, slot.sizeY, bmp);
    });
}

void LogoMakeRAW(FlashState& s, const QImage& bmp, int nr) {
    withActiveImage(s, [&](auto& img) {
        if (!validLogo(img, nr)) return;
        const PlaneColours pc = coloursOf(img, s.VornMask);
        // The slot's sizeX and sizeY are not read here: the full 128 x 64 area is packed.
        pack(bmp, pc, kLogoGeometry, 0, planesOf(img.logo[nr]));
    });
}

void AnimMakeBitmap(const FlashState& s, QImage& bmp, int nr, int frame) {
    withActiveImage(s, [&](const auto& img) {
        if (!validFrame(img, nr, frame)) return;
        const PlaneColours pc = coloursOf(img, s.VornMask);
        const auto& slot = img.anim[nr];
        render(planesOf(slot), pc, kFrameGeometry, frame, slot.sizeX, slot.sizeY, bmp);
    });
}

void AnimMakeRAW(FlashState& s, const QImage& bmp, int nr, int frame) {
    withActiveImage(s, [&](auto& img) {
        if (!validFrame(img, nr, frame)) return;
        // The record is packed through the same path used for staging copies, so both get
        // identical frame bytes.
        packAnimFrame(img.anim[nr], bmp, frame, s.VornMask);
    });
}

// All three overloads reach the same template; the record type fixes the plane count and, through
// it, the mode.
void packAnimFrame(sanim& rec, const QImage& bmp, int frame, const tVornMask& mask) {
    packFrameOf(rec, bmp, frame, mask);
}
void packAnimFrame(sanimdual& rec, const QImage& bmp, int frame, const tVornMask& mask) {
    packFrameOf(rec, bmp, frame, mask);
}
void packAnimFrame(sanimcolor& rec, const QImage& bmp, int frame, const tVornMask& mask) {
    packFrameOf(rec, bmp, frame, mask);
}

}  // namespace vorn
