#include "import/dither.h"

#include "pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

using namespace vorn;
using namespace vorn::test;

TEST(Dither, PaletteDecisions) {
    struct Case {
        TColor in;
        TColor bw;   // find_closest_palette_color
        TColor rgb;  // find_closest_palette_colorRGB
    } cases[] = {
        {grey(128), kWhite, kWhite},                                         // 128 x 256 = 32768 exactly
        {grey(127), kBlack, kWhite},      {rgb(255, 0, 0), kBlack, kWhite},  // 61 x 255 = 15555
        {rgb(0, 189, 0), kWhite, kWhite},                                    // 174 x 189 = 32886
        {rgb(0, 188, 0), kBlack, kWhite}, {rgb(127, 0, 0), kBlack, kWhite},  // the channel threshold is 127 ...
        {rgb(126, 0, 0), kBlack, kBlack},                                    // ... and 126 stays dark
        {rgb(0, 0, 126), kBlack, kBlack}, {0xFFFFFFFFu, kWhite, kWhite},     // a read outside the picture
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find_closest_palette_color(c.in), c.bw) << std::hex << c.in;
        EXPECT_EQ(find_closest_palette_colorRGB(c.in), c.rgb) << std::hex << c.in;
    }
}

TEST(Dither, ErrorsAndSharesTruncateTowardZeroAndClamp) {
    const TError e = CalcError(rgb(100, 20, 255), rgb(255, 0, 0));
    EXPECT_EQ(e.R, -155);
    EXPECT_EQ(e.G, 20);
    EXPECT_EQ(e.B, 255);

    struct Case {
        int channel, error, weight, expected;
    } cases[] = {
        {100, -112, 7, 51},  // -49
        {100, -127, 7, 45},  // -55, not -56
        {100, 100, 1, 106},  // 6
        {250, 100, 7, 255},  // +43 clamped, the rest is lost
        {10, -255, 7, 0},    // clamped at 0
        {0, 15, 1, 0},       // 15 / 16 truncates to 0
        {5, -15, 1, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplyError(rgb(c.channel, 0, 200), TError{c.error, 0, 0}, c.weight), rgb(c.expected, 0, 200))
            << c.channel << " " << c.error << "x" << c.weight;
        // Each channel takes its own error.
        EXPECT_EQ(ApplyError(rgb(0, c.channel, 0), TError{0, c.error, 0}, c.weight), rgb(0, c.expected, 0));
        EXPECT_EQ(ApplyError(rgb(0, 0, c.channel), TError{0, 0, c.error}, c.weight), rgb(0, 0, c.expected));
    }
}

TEST(Dither, FloydSteinbergPictures) {
    const TColor B = kBlack, W = kWhite;
    struct Case {
        const char* name;
        int w, h;
        TColor fill;
        std::vector<TColor> expected;
    } cases[] = {
        // (1,0) reaches 143 (white, error -112); (2,0) ends at 51; (3,1) reaches 173.
        {"4x2 grey 100", 4, 2, grey(100), {B, W, B, B, B, W, B, W}},
        {"3x3 grey 128", 3, 3, grey(128), {W, B, W, B, W, B, W, B, W}},
        // One row: only the right-hand shares.
        {"4x1 grey 100", 4, 1, grey(100), {B, W, B, B}},
        // One column: 5/16 down only (100 -> 131 white -> 62 black); the second quantisation
        // of each pixel changes nothing.
        {"1x3 grey 100", 1, 3, grey(100), {B, W, B}},
        // A saturated red pixel is black and passes its red error on: 255 + 111 clamps.
        {"2x1 red", 2, 1, rgb(255, 0, 0), {B, B}},
        {"1x1 grey 200", 1, 1, grey(200), {W}},
    };
    for (const Case& c : cases) {
        QImage img = uniform(c.w, c.h, c.fill);
        FloydSteinberg(img);
        EXPECT_EQ(pixelsOf(img), c.expected) << c.name;
    }
}

TEST(Dither, FloydSteinbergKeepsBlackAndWhite) {
    const std::vector<TColor> bw = {kWhite, kBlack, kBlack, kWhite, kWhite, kWhite, kBlack, kBlack, kWhite};
    QImage img = picture(3, 3, bw);
    FloydSteinberg(img);
    EXPECT_EQ(pixelsOf(img), bw);
}

TEST(Dither, FloydSteinbergRGBPlanes) {
    const TColor R = kRed, G = kGreen, O = kBlack;
    struct Case {
        TColor mask;
        int w, h;
        TColor fill;
        std::vector<TColor> expected;
    } cases[] = {
        {0x0000FF, 3, 2, rgb(200, 100, 30), {R, R, R, R, O, R}},
        {0x00FF00, 3, 2, rgb(200, 100, 30), {O, G, O, O, G, O}},
        {0xFF0000, 3, 2, rgb(200, 100, 30), {O, O, O, O, O, O}},
        // 127 lights, 126 does not (no error reaches a one-pixel picture).
        {0x0000FF, 1, 1, rgb(127, 255, 255), {R}},
        {0x0000FF, 1, 1, rgb(126, 255, 255), {O}},
        // One column: 100 -> black, 131 -> red, 100 - 38 = 62 -> black; outside channels cleared.
        {0x0000FF, 1, 3, rgb(100, 50, 50), {O, R, O}},
    };
    for (const Case& c : cases) {
        QImage img = uniform(c.w, c.h, c.fill);
        FloydSteinbergRGB(img, c.mask);
        EXPECT_EQ(pixelsOf(img), c.expected) << std::hex << c.mask << " " << c.w << "x" << c.h;
    }
}

TEST(Dither, FloydSteinbergRGBKeepsItsChannelAndClearsTheOthers) {
    QImage img = picture(3, 1, {rgb(255, 200, 1), rgb(0, 9, 9), rgb(255, 255, 255)});
    FloydSteinbergRGB(img, 0x0000FF);
    EXPECT_EQ(pixelsOf(img), (std::vector<TColor>{kRed, kBlack, kRed}));
}

TEST(Dither, OtherFormatsAreWorkedAsTwentyFourBit) {
    QImage img(3, 3, QImage::Format_ARGB32);
    img.fill(QColor(128, 128, 128));
    FloydSteinberg(img);
    EXPECT_EQ(img.format(), kBitmapFormat);
    EXPECT_EQ(pixelsOf(img),
              (std::vector<TColor>{kWhite, kBlack, kWhite, kBlack, kWhite, kBlack, kWhite, kBlack, kWhite}));
}

namespace {

// The diffusion written out from its rules, on a plain picture of channel ints: quantise every
// pixel in reading order, send 7/16 right, 3/16 down-left, 5/16 down and 1/16 down-right, each
// share truncated toward zero per channel and clamped at once, a share that would leave the
// picture dropped. `mask` 0 is the black-and-white routine, else the one channel it keeps.
std::vector<TColor> ditheredByTheRules(int w, int h, const std::vector<TColor>& in, TColor mask) {
    struct Px {
        int c[3];
    };
    std::vector<Px> px;
    for (TColor c : in) px.push_back({{int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}});
    const bool kept[3] = {(mask & 0x0000FF) != 0, (mask & 0x00FF00) != 0, (mask & 0xFF0000) != 0};
    auto at = [&](int x, int y) -> Px& { return px[std::size_t(y * w + x)]; };

    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Px& p = at(x, y);
            int err[3];
            if (mask == 0) {
                const bool white = 61 * p.c[0] + 174 * p.c[1] + 21 * p.c[2] >= 32768;
                for (int k = 0; k < 3; ++k) {
                    err[k] = p.c[k] - (white ? 255 : 0);
                    p.c[k] = white ? 255 : 0;
                }
            } else {
                int sum = 0;
                for (int k = 0; k < 3; ++k) sum += kept[k] ? p.c[k] : 0;
                const bool lit = sum >= 127;
                for (int k = 0; k < 3; ++k) {
                    err[k] = (kept[k] ? p.c[k] : 0) - (lit ? 255 : 0);
                    p.c[k] = kept[k] && lit ? 255 : 0;
                }
            }
            auto share = [&](int tx, int ty, int weight) {
                if (tx < 0 || tx >= w || ty >= h) return;
                Px& q = at(tx, ty);
                for (int k = 0; k < 3; ++k)
                    q.c[k] = kept[k] || mask == 0 ? std::clamp(q.c[k] + err[k] * weight / 16, 0, 255) : 0;
            };
            share(x + 1, y, 7);
            share(x - 1, y + 1, 3);
            share(x, y + 1, 5);
            share(x + 1, y + 1, 1);
        }
    }
    std::vector<TColor> out;
    for (const Px& p : px) out.push_back(rgb(p.c[0], p.c[1], p.c[2]));
    return out;
}

// A repeatable spread of values, the same on every platform.
std::vector<TColor> noise(int w, int h, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<TColor> px;
    for (int i = 0; i < w * h; ++i) px.push_back(TColor(rng() & 0xFFFFFF));
    return px;
}

std::vector<TColor> generated(int w, int h, const std::function<TColor(int x, int y)>& at) {
    std::vector<TColor> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px.push_back(at(x, y));
    return px;
}

}  // namespace

// Pictures large and varied enough that a change of any one weight, of where a share goes, of
// the scan order or of a threshold shows in the result: slopes that cross the thresholds often,
// and noise whose errors are cut by the clamping. Noise starts on grey 128, just white.
TEST(Dither, PicturesFollowTheRulesWrittenOut) {
    struct Case {
        const char* name;
        int w, h;
        std::vector<TColor> pixels;
        TColor mask;  // 0: black and white
    };
    const std::vector<TColor> ramp = generated(8, 8, [](int x, int y) { return grey(126 - 9 * x + 9 * y); });
    const std::vector<TColor> slopes = generated(8, 8, [](int x, int y) {
        return rgb(121 - 4 * y, std::clamp(120 + 4 * x - 12 * y, 0, 255), std::clamp(150 - 28 * x + 40 * y, 0, 255));
    });
    std::vector<TColor> speckled = noise(7, 5, 20240611);
    speckled[0] = grey(128);
    const Case cases[] = {
        {"8x8 grey ramp", 8, 8, ramp, 0},
        {"8x8 colour slopes", 8, 8, slopes, 0},
        {"8x8 colour slopes, red", 8, 8, slopes, 0x0000FF},
        {"8x8 colour slopes, green", 8, 8, slopes, 0x00FF00},
        {"8x8 colour slopes, blue", 8, 8, slopes, 0xFF0000},
        {"7x5 noise", 7, 5, speckled, 0},
        {"7x5 noise, green", 7, 5, speckled, 0x00FF00},
    };
    for (const Case& c : cases) {
        QImage img = picture(c.w, c.h, c.pixels);
        if (c.mask == 0)
            FloydSteinberg(img);
        else
            FloydSteinbergRGB(img, c.mask);
        EXPECT_EQ(pixelsOf(img), ditheredByTheRules(c.w, c.h, c.pixels, c.mask)) << c.name;
    }
}
