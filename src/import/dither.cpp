#include "import/dither.h"

#include "image/bitmap.h"

namespace vorn {
namespace {

// Direct pixel access with the picture's outside rules: a read outside gives 0xFFFFFFFF and
// a write outside does nothing, so a share sent outside has no effect at all.
class Pixels {
public:
    explicit Pixels(QImage& bmp) : base_(bmp.bits()), bpl_(bmp.bytesPerLine()), w_(bmp.width()), h_(bmp.height()) {}
    int width() const { return w_; }
    int height() const { return h_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    TColor get(int x, int y) const {
        const uchar* p = at(x, y);
        return TColor(p[2]) | (TColor(p[1]) << 8) | (TColor(p[0]) << 16);
    }
    void set(int x, int y, TColor c) {
        uchar* p = at(x, y);
        p[0] = uchar(c >> 16);
        p[1] = uchar(c >> 8);
        p[2] = uchar(c);
    }

private:
    uchar* at(int x, int y) const { return base_ + qsizetype(y) * bpl_ + 3 * qsizetype(x); }
    uchar* base_;
    qsizetype bpl_;
    int w_, h_;
};

// One scan in reading order. quantise(px, x, y) replaces a pixel and returns its error;
// every share written is ANDed with `keep`.
template <class Quantise>
void diffuse(QImage& bmp, TColor keep, Quantise quantise) {
    if (bmp.isNull()) return;
    if (bmp.format() != kBitmapFormat) bmp = bmp.convertToFormat(kBitmapFormat);
    Pixels px(bmp);
    const int W = px.width(), H = px.height();
    auto share = [&](int x, int y, const TError& e, int w) {
        if (px.inside(x, y)) px.set(x, y, ApplyError(px.get(x, y), e, w) & keep);
    };
    for (int y = 0; y < H; ++y) {
        const bool y_ok = y != H - 1;
        TError e = quantise(px, 0, y);
        share(1, y, e, 7);
        if (y_ok) {
            share(0, y + 1, e, 5);
            share(1, y + 1, e, 1);
        }
        for (int x = 1; x <= W - 2; ++x) {
            e = quantise(px, x, y);
            share(x + 1, y, e, 7);
            if (y_ok) {
                share(x - 1, y + 1, e, 3);
                share(x, y + 1, e, 5);
                share(x + 1, y + 1, e, 1);
            }
        }
        // A picture one pixel wide quantises its pixel again here; its error is then 0.
        e = quantise(px, W - 1, y);
        if (y_ok) {
            share(W - 2, y + 1, e, 3);
            share(W - 1, y + 1, e, 5);
        }
    }
}

}  // namespace

void FloydSteinberg(QImage& bmp) {
    diffuse(bmp, 0xFFFFFFFFu, [](Pixels& px, int x, int y) {
        const TColor oldc = px.get(x, y);
        const TColor newc = find_closest_palette_color(oldc);
        px.set(x, y, newc);
        return CalcError(oldc, newc);
    });
}

void FloydSteinbergRGB(QImage& bmp, TColor Mask) {
    diffuse(bmp, Mask, [Mask](Pixels& px, int x, int y) {
        const TColor oldc = px.get(x, y) & Mask;
        const TColor newc = find_closest_palette_colorRGB(oldc);
        px.set(x, y, newc & Mask);
        // The unmasked new colour: channels outside Mask get errors that no write lets through.
        return CalcError(oldc, newc);
    });
}

}  // namespace vorn
