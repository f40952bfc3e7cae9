#include "import/convert.h"

#include "image/bitmap.h"
#include "image/extended.h"
#include "image/flashstate.h"
#include "import/dither.h"

#include <algorithm>
#include <limits>
#include <utility>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit pixels are read as the bytes B, G, R, A");

namespace vorn {
namespace {

// The source positions origin .. origin + size - 1 clamped to 0 .. len - 1: `inside` of them
// start at `first`, the remaining `repeats` are the last position again.
struct ClampedRun {
    qsizetype first;
    qsizetype inside;
    qsizetype repeats;
};
ClampedRun clampedRun(int origin, int size, int len) {
    const qsizetype inside = origin < len ? std::min<qsizetype>(size, qsizetype(len) - origin) : 0;
    return {origin, inside, size - inside};
}

// Brightness, mask, threshold and black-and-white decision of one box.
struct Finish {
    Ext pixcount;
    Ext jasnosc;
    TColor mask;
    bool gradacja;
    bool blackWhite;

    int brightened(std::int64_t sum) const {
        // The average is not rounded before the product; both are extended.
        const Ext v = roundEven(Ext(sum) / pixcount * jasnosc);
        if (v > 255) return 255;
        // v is a whole number here; through double it converts without switching the x87
        // rounding mode. Only a negative brightness gets below 0.
        return v > 0 ? int(static_cast<double>(v)) : 0;
    }
    int threshold(int c) const { return gradacja ? (c > 128 ? 255 : 0) : c; }
    void write(uchar* out, std::int64_t sumR, std::int64_t sumG, std::int64_t sumB) const {
        int r = threshold(brightened(sumR) & int(mask & 0xFF));
        int g = threshold(brightened(sumG) & int((mask >> 8) & 0xFF));
        int b = threshold(brightened(sumB) & int((mask >> 16) & 0xFF));
        if (blackWhite) r = g = b = (61 * r + 174 * g + 21 * b >= 32768) ? 255 : 0;
        out[0] = uchar(b);
        out[1] = uchar(g);
        out[2] = uchar(r);
    }
};

// acc[i] += row[i]; blocks of 16 so that the compiler vectorises it at -O2.
template <class Acc>
void addRow(Acc* __restrict acc, const uchar* __restrict row, qsizetype n) {
    qsizetype i = 0;
    for (; i + 16 <= n; i += 16)
        for (int k = 0; k < 16; ++k) acc[i + k] += row[i + k];
    for (; i < n; ++i) acc[i] += row[i];
}

// acc[i] += the sum of eight rows' bytes at i (at most 2040, so 16 bits hold it): one pass over
// the sums for eight source rows keeps the reading of the picture, not the sums, the limit.
template <class Acc>
void addEightRows(Acc* __restrict acc, const uchar* const* rows, qsizetype n) {
    const uchar* __restrict a = rows[0], * __restrict b = rows[1], * __restrict c = rows[2], * __restrict d = rows[3];
    const uchar* __restrict e = rows[4], * __restrict f = rows[5], * __restrict g = rows[6], * __restrict h = rows[7];
    const auto sum = [&](qsizetype i) {
        return Acc(std::uint16_t(std::uint16_t(a[i] + b[i]) + std::uint16_t(c[i] + d[i])) +
                   std::uint16_t(std::uint16_t(e[i] + f[i]) + std::uint16_t(g[i] + h[i])));
    };
    qsizetype i = 0;
    for (; i + 16 <= n; i += 16)
        for (int k = 0; k < 16; ++k) acc[i + k] += sum(i + k);
    for (; i < n; ++i) acc[i] += sum(i);
}

template <class Acc>
void addRowTimes(Acc* __restrict acc, const uchar* __restrict row, qsizetype n, Acc times) {
    for (qsizetype i = 0; i < n; ++i) acc[i] += Acc(row[i] * times);
}

// The box walk with its result precomputed: each destination row first sums its box rows
// byte by byte into `acc` (vertical, contiguous), then each box adds its columns from there.
// Only the destination pixels of `area` are written, and only the source columns their boxes
// read are summed. Acc holds 255 x (box height) without overflow. Source pixels are Bpp bytes,
// blue, green, red first (24-bit, or 32-bit whose fourth byte is summed along and never read).
template <class Acc, int Bpp>
void resample(const QImage& src, QImage& dst, const ResampleAxis& ax, const ResampleAxis& ay, QRect area,
              const Finish& f) {
    const int sW = src.width(), sH = src.height();
    const uchar* sbits = src.constBits();
    const qsizetype sbpl = src.bytesPerLine();
    uchar* dbits = dst.bits();
    const qsizetype dbpl = dst.bytesPerLine();
    // The columns read: from the first box's start to the last box's end, which takes in the
    // last column whenever a box repeats it.
    const qsizetype c0 = std::min(ax.origins[std::size_t(area.left())], sW - 1);
    const qsizetype c1 = std::min<qsizetype>(qsizetype(ax.origins[std::size_t(area.right())]) + ax.size, sW);
    const qsizetype spanFirst = Bpp * c0, spanBytes = Bpp * (c1 - c0);
    std::vector<Acc> acc(Bpp * std::size_t(sW));
    Acc* const span = acc.data() + spanFirst;
    const Acc* lastColumn = acc.data() + Bpp * qsizetype(sW - 1);

    for (int yg = area.top(); yg <= area.bottom(); ++yg) {
        std::fill(span, span + spanBytes, Acc(0));
        const ClampedRun rows = clampedRun(ay.origins[std::size_t(yg)], ay.size, sH);
        const uchar* first = sbits + spanFirst;
        const qsizetype end = rows.first + rows.inside;
        qsizetype r = rows.first;
        for (; r + 8 <= end; r += 8) {
            const uchar* eight[8];
            for (int k = 0; k < 8; ++k) eight[k] = first + (r + k) * sbpl;
            addEightRows(span, eight, spanBytes);
        }
        for (; r < end; ++r) addRow(span, first + r * sbpl, spanBytes);
        if (rows.repeats) addRowTimes(span, first + (sH - 1) * sbpl, spanBytes, Acc(rows.repeats));

        uchar* out = dbits + yg * dbpl;
        for (int xg = area.left(); xg <= area.right(); ++xg) {
            const ClampedRun cols = clampedRun(ax.origins[std::size_t(xg)], ax.size, sW);
            std::int64_t b = 0, g = 0, r = 0;
            const Acc* p = acc.data() + Bpp * cols.first;
            for (qsizetype k = 0; k < cols.inside; ++k, p += Bpp) {
                b += p[0];
                g += p[1];
                r += p[2];
            }
            if (cols.repeats) {
                b += cols.repeats * std::int64_t(lastColumn[0]);
                g += cols.repeats * std::int64_t(lastColumn[1]);
                r += cols.repeats * std::int64_t(lastColumn[2]);
            }
            f.write(out + 3 * xg, r, g, b);
        }
    }
}

template <int Bpp>
void resampleWithSums(const QImage& src, QImage& dst, const ResampleAxis& ax, const ResampleAxis& ay, QRect area,
                      const Finish& f) {
    const std::int64_t rows = ay.size;
    if (rows <= std::numeric_limits<std::uint16_t>::max() / 255)
        resample<std::uint16_t, Bpp>(src, dst, ax, ay, area, f);
    else if (rows <= std::numeric_limits<std::uint32_t>::max() / 255)
        resample<std::uint32_t, Bpp>(src, dst, ax, ay, area, f);
    else
        resample<std::uint64_t, Bpp>(src, dst, ax, ay, area, f);
}

// Formats read as they are: 24-bit B,G,R, and 32-bit B,G,R,A in memory, whose colour under
// the alpha is taken unchanged (so transparency is not applied, as with a conversion).
bool readDirectly(QImage::Format f) {
    return f == kBitmapFormat || f == QImage::Format_RGB32 || f == QImage::Format_ARGB32;
}

// Null when `progress` said stop.
QImage resampled(const QImage& source, QSize size, int Bright, bool Gradacja, TColor Mask, bool BlackWhite,
                 const Progress& progress) {
    QImage w = makeBitmap(size.width(), size.height());
    if (source.isNull() || w.isNull()) return w;
    if (!Resampling(source.size(), size).run(source, w, w.rect(), Bright, Gradacja, Mask, BlackWhite, progress))
        return {};
    return w;
}

// dst := dst OR plane, byte by byte; both have the same size and format.
void orInto(QImage& dst, const QImage& plane) {
    const qsizetype n = 3 * qsizetype(dst.width());
    for (int y = 0; y < dst.height(); ++y) {
        uchar* d = dst.scanLine(y);
        const uchar* s = plane.constScanLine(y);
        for (qsizetype i = 0; i < n; ++i) d[i] |= s[i];
    }
}

constexpr TColor kPlaneMasks[3] = {0x0000FF, 0x00FF00, 0xFF0000};

}  // namespace

ResampleAxis planAxis(int sourceLen, int destLen) {
    ResampleAxis axis;
    if (sourceLen <= 0 || destLen <= 0) return axis;
    const double step = storedQuotient(destLen, sourceLen);
    const double div = storedQuotient(sourceLen, destLen);
    // Every box walks the same steps, so its length is one count for the whole axis.
    double sq = 0.0;
    while (sq < 1.0) {
        ++axis.size;
        sq = static_cast<double>(Ext(sq) + step);
    }
    axis.origins.resize(destLen);
    for (int g = 0; g < destLen; ++g) axis.origins[g] = static_cast<int>(roundEven(Ext(g) * div));
    return axis;
}

Resampling::Resampling(QSize source, QSize dest)
    : source_(source), dest_(dest), ax_(planAxis(source.width(), dest.width())),
      ay_(planAxis(source.height(), dest.height())) {}

namespace {

// The destination positions g whose boxes, clamped to the source, meet source positions
// lo..hi: a run, since box starts and ends both grow with g. Empty (first > last) when none.
std::pair<int, int> boxesMeeting(const ResampleAxis& axis, int sourceLen, int lo, int hi) {
    const int n = int(axis.origins.size());
    int first = 0;
    while (first < n && std::min(axis.origins[std::size_t(first)] + axis.size - 1, sourceLen - 1) < lo) ++first;
    int last = first - 1;
    while (last + 1 < n && std::min(axis.origins[std::size_t(last) + 1], sourceLen - 1) <= hi) ++last;
    return {first, last};
}

}  // namespace

QRect Resampling::reading(QRect changed) const {
    changed &= QRect(QPoint(0, 0), source_);
    if (changed.isEmpty() || dest_.isEmpty()) return {};
    const auto [x0, x1] = boxesMeeting(ax_, source_.width(), changed.left(), changed.right());
    const auto [y0, y1] = boxesMeeting(ay_, source_.height(), changed.top(), changed.bottom());
    if (x0 > x1 || y0 > y1) return {};
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

void Resampling::run(const QImage& bmps, QImage& bmpd, QRect area, int Bright, bool Gradacja, TColor Mask,
                     bool BlackWhite) const {
    const double jasnosc = storedQuotient(Bright, 100);
    // A shallow copy, so that bmps and bmpd may be one picture.
    const QImage src = readDirectly(bmps.format()) ? bmps : bmps.convertToFormat(kBitmapFormat);
    if (src.isNull() || bmpd.isNull() || src.size() != source_ || bmpd.size() != dest_) return;
    area &= bmpd.rect();
    if (area.isEmpty()) return;
    if (bmpd.format() != kBitmapFormat) bmpd = bmpd.convertToFormat(kBitmapFormat);
    const Finish f{Ext(std::int64_t(ax_.size) * ay_.size), jasnosc, Mask, Gradacja, BlackWhite};
    if (src.format() == kBitmapFormat)
        resampleWithSums<3>(src, bmpd, ax_, ay_, area, f);
    else
        resampleWithSums<4>(src, bmpd, ax_, ay_, area, f);
}

bool Resampling::run(const QImage& bmps, QImage& bmpd, QRect area, int Bright, bool Gradacja, TColor Mask,
                     bool BlackWhite, const Progress& progress) const {
    constexpr std::int64_t kBandBytes = std::int64_t(4) << 20;
    if (!progress) {  // nobody to tell: one pass
        run(bmps, bmpd, area, Bright, Gradacja, Mask, BlackWhite);
        return true;
    }
    area &= QRect(QPoint(0, 0), dest_);
    const std::int64_t rowBytes = 4 * std::int64_t(source_.width()) * std::max(ay_.size, 1);
    const int band = int(std::clamp<std::int64_t>(kBandBytes / std::max<std::int64_t>(rowBytes, 1), 1, dest_.height()));
    for (int top = area.top(); top <= area.bottom(); top += band) {
        const QRect rows(area.left(), top, area.width(), std::min(band, area.bottom() + 1 - top));
        run(bmps, bmpd, rows, Bright, Gradacja, Mask, BlackWhite);
        if (!goOn(progress, rows.bottom() + 1 - area.top(), area.height())) return false;
    }
    return true;
}

void RGB2PICX(const QImage& bmps, QImage& bmpd, int Bright, bool Gradacja, TColor Mask, bool BlackWhite) {
    if (bmps.isNull() || bmpd.isNull()) return;
    Resampling(bmps.size(), bmpd.size()).run(bmps, bmpd, bmpd.rect(), Bright, Gradacja, Mask, BlackWhite);
}

void ConvertImportToDest(const QImage& source, QImage& dest, int Bright, bool dither, ColorMode mode,
                         const tVornMask& VornMask) {
    ConvertImportToDest(source, dest, Bright, dither, mode, VornMask, Progress());
}

bool ConvertImportToDest(const QImage& source, QImage& dest, int Bright, bool dither, ColorMode mode,
                         const tVornMask& VornMask, const Progress& progress) {
    if (!colorModeOf(storedMode(mode))) return true;
    const QSize size = dest.size();
    if (!dither) {
        const TColor mask = mode == kModeDual ? (VornMask.Mask_C1 | VornMask.Mask_C2) : 0xFFFFFFu;
        QImage w = resampled(source, size, Bright, true, mask, mode == kModeMono, progress);
        if (w.isNull() && !size.isEmpty()) return false;
        dest = w;
        return true;
    }
    // The dithering gets the full averaged colour: no threshold, every channel.
    QImage work = resampled(source, size, Bright, false, 0xFFFFFF, false, progress);
    if (work.isNull() && !size.isEmpty()) return false;
    if (mode == kModeMono) {
        FloydSteinberg(work);
        dest = work;
        return true;
    }
    // Each lit channel is dithered on its own copy; the result is the OR of the dithered planes.
    const bool lit[3] = {mode == kModeColor || VornMask.Red, mode == kModeColor || VornMask.Green,
                         mode == kModeColor || VornMask.Blue};
    QImage out = makeBitmap(size.width(), size.height());
    for (int i = 0; i < 3; ++i) {
        if (!lit[i]) continue;
        QImage plane = work;
        FloydSteinbergRGB(plane, kPlaneMasks[i]);
        orInto(out, plane);
    }
    dest = out;
    return true;
}

QImage ConvertImportToDest(const QImage& source, QSize size, int Bright, bool dither, ColorMode mode,
                           const tVornMask& VornMask) {
    QImage dest = makeBitmap(size.width(), size.height());
    ConvertImportToDest(source, dest, Bright, dither, mode, VornMask);
    return dest;
}

}  // namespace vorn
