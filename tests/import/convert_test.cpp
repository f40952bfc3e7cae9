/*
 * Tests the import conversion: planAxis box plans, RGB2PICX resampling with brightness, channel
 * mask, threshold and black-and-white, and ConvertImportToDest pipelines per colour mode, with or
 * without dithering, including banded progress and stopping. referenceRGB2PICX walks every box
 * pixel by pixel in extended precision, and the fast RGB2PICX must match it on random pictures
 * read from three source formats. The helpers build seeded random pictures, run RGB2PICX into a
 * fresh bitmap and return its pixels, so each case compares plain pixel vectors.
 */
#include "import/convert.h"

#include "image/extended.h"
#include "image/flashstate.h"
#include "pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace vorn;
using namespace vorn::test;

namespace {

// Passed as the dual mask to every pipeline test; the dithering cases show which planes dual mode
// keeps with it.
constexpr tVornMask kDualMask{0x0000FF, 0x00FF00, true, true, false};

// The box walk exactly as stated, pixel by pixel: the fast resampling must match it.
void referenceRGB2PICX(const QImage& bmps, QImage& bmpd, int Bright, bool Gradacja, TColor Mask, bool BlackWhite) {
    // Bright / 100 is divided in Ext and only then narrowed to double, so brightness 110 gives the
    // double nearest the extended 1.1.
    const double jasnosc = double(Ext(Bright) / 100);
    const int sW = bmps.width(), sH = bmps.height(), dW = bmpd.width(), dH = bmpd.height();
    // An empty source or destination writes nothing and leaves the destination as it was.
    if (sW == 0 || sH == 0 || dW == 0 || dH == 0) return;
    // x_step is destination pixels per source pixel: a box gathers source columns until the summed
    // steps reach 1.0. Shrinking 1280 to 128 gives a step of 0.1 and boxes of 11 columns.
    const double x_step = double(Ext(dW) / sW), y_step = double(Ext(dH) / sH);
    const double x_div = double(Ext(sW) / dW), y_div = double(Ext(sH) / dH);
    for (int yg = 0; yg < dH; ++yg)
        for (int xg = 0; xg < dW; ++xg) {
            // nearbyint rounds halves to even under the default rounding mode: 3 to 6 has x_div
            // 0.5, so xg 1 (0.5) gives origin 0 and xg 3 (1.5) gives origin 2.
            const int x0 = int(std::nearbyint(Ext(xg) * x_div)), y0 = int(std::nearbyint(Ext(yg) * y_div));
            std::int64_t Ri = 0, Gi = 0, Bi = 0, pixcount = 0;
            double y_sq = 0.0;
            // The body always runs once, so pixcount is at least 1 and the average below never
            // divides by zero; when enlarging, a step of 1.0 or more ends each loop after one
            // pixel.
            for (int dy = 0; y_sq < 1.0; ++dy) {
                double x_sq = 0.0;
                for (int dx = 0; x_sq < 1.0; ++dx) {
                    // Clamping makes a box that runs past the edge read the last column or row
                    // again, so that pixel counts twice in the average.
                    const TColor c = getPixel(bmps, std::clamp(x0 + dx, 0, sW - 1), std::clamp(y0 + dy, 0, sH - 1));
                    Ri += c & 0xFF;
                    Gi += (c >> 8) & 0xFF;
                    Bi += (c >> 16) & 0xFF;
                    ++pixcount;
                    // Each sum is formed in Ext and rounded back to double before the next test;
                    // six sums of 1/6 stay below 1.0, which gives a box of 7 for 6 to 1.
                    x_sq = double(Ext(x_sq) + x_step);
                }
                y_sq = double(Ext(y_sq) + y_step);
            }
            // Average times brightness, rounded half to even and capped at 255: grey 15 at 110 is
            // 16.5000000000000013 in extended and becomes 17, where double would give 16.5 and
            // then 16.
            auto bright = [&](std::int64_t sum) {
                const Ext v = std::nearbyint(Ext(sum) / pixcount * jasnosc);
                return v > 255 ? 255 : int(v);
            };
            // The mask acts after brightness, by ANDing each channel with its byte of the mask;
            // the low byte belongs to red.
            int r = bright(Ri) & int(Mask & 0xFF), g = bright(Gi) & int((Mask >> 8) & 0xFF),
                b = bright(Bi) & int((Mask >> 16) & 0xFF);
            // The threshold is strictly above 128, so 128 turns black and 129 turns full.
            if (Gradacja) {
                r = r > 128 ? 255 : 0;
                g = g > 128 ? 255 : 0;
                b = b > 128 ? 255 : 0;
            }
            // The weights add up to 256, so 32768 is 128 times 256; pure green 189 gives 174 x 189
            // = 32886 and turns white.
            if (BlackWhite) r = g = b = 61 * r + 174 * g + 21 * b >= 32768 ? 255 : 0;
            setPixel(bmpd, xg, yg, rgb(r, g, b));
        }
}

// Writes uniform random bytes over the first 3 * w bytes of every scan line, so the same seed
// always gives the same picture.
QImage randomPicture(std::mt19937& rng, int w, int h) {
    QImage img = makeBitmap(w, h);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < h; ++y) {
        uchar* p = img.scanLine(y);
        for (int i = 0; i < 3 * w; ++i) p[i] = uchar(byte(rng));
    }
    return img;
}

// The defaults are the identity settings: brightness 100, no threshold, the full mask and no
// black-and-white.
std::vector<TColor> resample(const QImage& src, int dW, int dH, int bright = 100, bool gradacja = false,
                             TColor mask = 0xFFFFFF, bool blackWhite = false) {
    QImage dst = makeBitmap(dW, dH);
    RGB2PICX(src, dst, bright, gradacja, mask, blackWhite);
    return pixelsOf(dst);
}

std::vector<TColor> greys(std::initializer_list<int> values) {
    std::vector<TColor> out;
    for (int v : values) out.push_back(grey(v));
    return out;
}

}  // namespace

// Each case lists the box size and the first origins; std::equal compares only as many origins as
// the case lists.
TEST(Convert, BoxesOfAnAxis) {
    struct Case {
        int source, dest, size;
        std::vector<int> origins;  // leading origins
    } cases[] = {
        {3, 6, 1, {0, 0, 1, 2, 2, 2}},  // 0, 0.5, 1, 1.5, 2, 2.5 to even
        {4, 2, 2, {0, 2}},
        {6, 2, 3, {0, 3}},
        {300, 128, 3, {0, 2, 5, 7, 9, 12}},  // ratio 2.34375
        {6, 1, 7, {0}},                      // six sums of 1/6 stay below 1.0
        {10, 1, 11, {0}},
        {1280, 128, 11, {0, 10, 20, 30}},
        // 5 x 0.3 is 1.49999999999999994 in extended (origin 1); in double it is 1.5 (origin 2).
        {3, 10, 1, {0, 0, 1, 1, 1, 1, 2, 2, 2, 3}},
        {1, 3, 1, {0, 0, 1}},  // past the end: clamped when sampled
    };
    for (const Case& c : cases) {
        const ResampleAxis a = planAxis(c.source, c.dest);
        EXPECT_EQ(a.size, c.size) << c.source << " to " << c.dest;
        // Asserted first so that std::equal never reads past the end of a shorter origins vector.
        ASSERT_EQ(int(a.origins.size()), c.dest);
        EXPECT_TRUE(std::equal(c.origins.begin(), c.origins.end(), a.origins.begin())) << c.source << " to " << c.dest;
    }
    // The last of 128 origins at a ratio of 10 is 127 x 10 = 1270.
    EXPECT_EQ(planAxis(1280, 128).origins.back(), 1270);
    // A zero on either side plans boxes of size 0.
    EXPECT_EQ(planAxis(0, 8).size, 0);
    EXPECT_EQ(planAxis(8, 0).size, 0);
}

TEST(Convert, ResamplingExamples) {
    struct Case {
        const char* name;
        QImage source;
        int dW, dH, bright;
        std::vector<TColor> expected;
    } cases[] = {
        {"3 to 6 samples", picture(3, 1, greys({10, 20, 30})), 6, 1, 100, greys({10, 10, 20, 30, 30, 30})},
        {"3 to 10 in extended", picture(3, 1, greys({10, 20, 30})), 10, 1, 100,
         greys({10, 10, 20, 20, 20, 20, 30, 30, 30, 30})},
        {"4x2 box average", picture(4, 2, greys({10, 20, 30, 40, 50, 60, 70, 80})), 2, 1, 100, greys({35, 55})},
        {"tie 2.5 to 2", picture(2, 2, greys({1, 2, 3, 4})), 1, 1, 100, greys({2})},
        {"tie 3.5 to 4", picture(2, 2, greys({2, 3, 4, 5})), 1, 1, 100, greys({4})},
        // 15 x 1.1 is 16.5000000000000013 in extended, 16.5 (to 16) in double.
        {"brightness 110 in extended", picture(2, 2, greys({10, 20, 20, 10})), 1, 1, 110, greys({17})},
        {"brightness 300 capped", uniform(2, 2, grey(100)), 1, 1, 300, greys({255})},
        {"brightness per channel", uniform(1, 1, rgb(100, 50, 0)), 1, 1, 150, {rgb(150, 75, 0)}},
        {"one pixel high", picture(5, 1, greys({10, 20, 30, 40, 50})), 2, 2, 100, greys({20, 40, 20, 40})},
        {"one pixel wide", picture(1, 5, greys({10, 20, 30, 40, 50})), 2, 2, 100, greys({20, 20, 40, 40})},
        {"one pixel", uniform(1, 1, rgb(1, 2, 3)), 2, 1, 100, {rgb(1, 2, 3), rgb(1, 2, 3)}},
        // Column sums of 351 white rows do not fit 16 bits.
        {"tall boxes of white", uniform(2, 700, kWhite), 1, 2, 100, {kWhite, kWhite}},
    };
    for (const Case& c : cases) EXPECT_EQ(resample(c.source, c.dW, c.dH, c.bright), c.expected) << c.name;
}

// Grey 15 at 110 must give 17, and origin 5 of 3 to 10 must be 1, because 5 x 0.3 is just below
// 1.5 in extended.
TEST(Convert, ExtendedPrecisionRuleHolds) {
    // Fails whenever the brightness product or the box origins are computed in double.
    EXPECT_EQ(resample(uniform(1, 1, grey(15)), 1, 1, 110), greys({17}));
    EXPECT_EQ(planAxis(3, 10).origins[5], 1);
}

// Box 0 covers columns 0..10 and box 1 covers 10..20, so each holds one 110 and averages 110 / 11
// = 10. Box 2 starts at 20 and holds none.
TEST(Convert, ShrinkingRepeatsAndCountsTheEdge) {
    // 1280 to 128: boxes of 11; the last one is columns 1270..1279 and 1279 once more.
    std::vector<TColor> row(1280, kBlack);
    row[10] = grey(110);
    row[1279] = grey(110);
    const std::vector<TColor> out = resample(picture(1280, 1, row), 128, 1);
    EXPECT_EQ(out[0], grey(10));
    EXPECT_EQ(out[1], grey(10));
    EXPECT_EQ(out[2], grey(0));
    EXPECT_EQ(out[127], grey(20));  // 2 x 110 / 11
}

// Case 4: the threshold turns 255,128,255 into 255,0,255, and 61 x 255 + 21 x 255 = 20910 stays
// below 32768, so it is black. The last case: the mask clears blue and 129 becomes 255 in red and
// green, which is yellow.
TEST(Convert, MaskThresholdAndBlackWhite) {
    struct Case {
        TColor in;
        bool gradacja;
        TColor mask;
        bool blackWhite;
        TColor expected;
    } cases[] = {
        {rgb(200, 100, 30), false, 0x00FF00, false, rgb(0, 100, 0)},
        {rgb(200, 100, 30), false, 0xFF00FF, false, rgb(200, 0, 30)},
        {rgb(128, 129, 255), true, 0xFFFFFF, false, rgb(0, 255, 255)},  // 128 stays dark
        {rgb(255, 128, 255), true, 0xFFFFFF, true, kBlack},             // green decides
        {rgb(0, 129, 0), true, 0xFFFFFF, true, kWhite},
        {rgb(0, 189, 0), false, 0xFFFFFF, true, kWhite},  // 174 x 189 >= 32768
        {rgb(255, 0, 255), false, 0xFFFFFF, true, kBlack},
        {grey(129), true, 0x00FFFF, false, kYellow},
    };
    // A uniform 2x2 source shrunk to one pixel averages to its own colour, so only the mask and
    // threshold steps change it.
    for (const Case& c : cases)
        EXPECT_EQ(resample(uniform(2, 2, c.in), 1, 1, 100, c.gradacja, c.mask, c.blackWhite),
                  std::vector<TColor>{c.expected})
            << std::hex << c.in;
}

// A null source leaves the red destination as it was, and a null destination stays null.
TEST(Convert, EmptyPicturesWriteNothing) {
    QImage dst = uniform(2, 2, kRed);
    RGB2PICX(QImage(), dst, 100, false, 0xFFFFFF, false);
    EXPECT_EQ(pixelsOf(dst), pixelsOf(uniform(2, 2, kRed)));
    QImage empty;
    RGB2PICX(uniform(2, 2, kWhite), empty, 100, false, 0xFFFFFF, false);
    EXPECT_TRUE(empty.isNull());
}

// At the same size each box is one pixel, so the copy is exact from both a 24-bit and an RGB32
// source, and also when source and destination are the same picture.
TEST(Convert, SameSizeCopiesAnyFormat) {
    std::mt19937 rng(7);
    const QImage src = randomPicture(rng, 7, 5);
    EXPECT_EQ(resample(src, 7, 5), pixelsOf(src));
    EXPECT_EQ(resample(src.convertToFormat(QImage::Format_RGB32), 7, 5), pixelsOf(src));
    QImage self = src;  // source and destination one picture
    RGB2PICX(self, self, 100, false, 0xFFFFFF, false);
    EXPECT_EQ(pixelsOf(self), pixelsOf(src));
}

TEST(Convert, FastPathMatchesTheBoxWalk) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> coin(0, 1), bright(1, 300), pick(0, 3);
    const TColor masks[] = {0xFFFFFF, 0x00FFFF, 0x0000FF, 0xFF00FF};
    auto check = [&](int sW, int sH, int dW, int dH) {
        const QImage src = randomPicture(rng, sW, sH);
        const int b = bright(rng);
        const bool gr = coin(rng), bw = coin(rng);
        const TColor m = masks[pick(rng)];
        QImage ref = makeBitmap(dW, dH);
        referenceRGB2PICX(src, ref, b, gr, m, bw);
        // 32-bit sources are read in place; an alpha never changes the colour read.
        QImage withAlpha = src.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < sH; ++y)
            for (int x = 0; x < sW; ++x) withAlpha.scanLine(y)[4 * x + 3] = uchar(x * 37 + y);
        for (const QImage& s : {src, src.convertToFormat(QImage::Format_RGB32), withAlpha}) {
            QImage fast = makeBitmap(dW, dH);
            RGB2PICX(s, fast, b, gr, m, bw);
            ASSERT_EQ(pixelsOf(fast), pixelsOf(ref))
                << sW << "x" << sH << " to " << dW << "x" << dH << " bright " << b << " format " << s.format();
        }
    };
    // Small sources with destinations up to 140 mostly enlarge; sources of 41..330 shrunk to at
    // most 40 always shrink.
    std::uniform_int_distribution<int> small(1, 40), dest(1, 140), large(41, 330);
    for (int i = 0; i < 150; ++i) check(small(rng), small(rng), dest(rng), dest(rng));    // mostly enlarging
    for (int i = 0; i < 150; ++i) check(large(rng), large(rng), small(rng), small(rng));  // shrinking
    check(1, 1, 128, 64);
    // A box 350 rows tall sums up to 350 x 255 per channel, more than 65535.
    check(1, 700, 3, 2);  // boxes taller than a 16-bit column sum holds
    check(1500, 1, 128, 64);
    check(1283, 641, 128, 64);
}

// A uniform 3x2 source shrunk to 2x1 keeps its colour, so each case shows the per-mode threshold
// alone.
TEST(Convert, PipelinesWithoutDithering) {
    struct Case {
        ColorMode mode;
        TColor in;
        TColor expected;
    } cases[] = {
        {kModeMono, rgb(255, 128, 255), kBlack},
        {kModeMono, rgb(0, 129, 0), kWhite},
        {kModeMono, grey(128), kBlack},
        {kModeMono, grey(200), kWhite},
        {kModeDual, rgb(200, 100, 255), kRed},
        {kModeDual, grey(129), kYellow},
        {kModeDual, kWhite, kYellow},  // never white
        {kModeColor, rgb(200, 100, 255), rgb(255, 0, 255)},
        {kModeColor, grey(128), kBlack},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixelsOf(ConvertImportToDest(uniform(3, 2, c.in), QSize(2, 1), 100, false, c.mode, kDualMask)),
                  std::vector<TColor>(2, c.expected))
            << storedMode(c.mode) << " " << std::hex << c.in;
}

// At the same size and brightness 100 the resampling copies the source, so the expected pixels
// come from the dithering alone.
TEST(Convert, PipelinesWithDithering) {
    const TColor R = kRed, G = kGreen, Y = kYellow, B = kBlack, W = kWhite;
    const QImage rgb3x2 = uniform(3, 2, rgb(200, 100, 30));
    const std::vector<TColor> planes = {R, Y, R, R, G, R};
    EXPECT_EQ(pixelsOf(ConvertImportToDest(rgb3x2, QSize(3, 2), 100, true, kModeColor, kDualMask)), planes);
    // The blue plane is not dithered in dual mode, so it adds nothing.
    EXPECT_EQ(pixelsOf(ConvertImportToDest(rgb3x2, QSize(3, 2), 100, true, kModeDual, kDualMask)), planes);
    // The colour mode dithers all three planes whatever the dual mask holds.
    const QImage blue = uniform(2, 1, rgb(0, 0, 255));
    // Blue is the high byte, so 0xFF0000 is a full blue plane.
    EXPECT_EQ(pixelsOf(ConvertImportToDest(blue, QSize(2, 1), 100, true, kModeColor, kDualMask)),
              std::vector<TColor>(2, 0xFF0000));
    EXPECT_EQ(pixelsOf(ConvertImportToDest(blue, QSize(2, 1), 100, true, kModeDual, kDualMask)),
              std::vector<TColor>(2, kBlack));
    EXPECT_EQ(pixelsOf(ConvertImportToDest(uniform(4, 2, grey(100)), QSize(4, 2), 100, true, kModeMono, kDualMask)),
              (std::vector<TColor>{B, W, B, B, B, W, B, W}));
    // The brightness acts before the dithering: grey 50 at 200 % is grey 100.
    EXPECT_EQ(pixelsOf(ConvertImportToDest(uniform(8, 4, grey(50)), QSize(4, 2), 200, true, kModeMono, kDualMask)),
              (std::vector<TColor>{B, W, B, B, B, W, B, W}));
}

// Unknown mode 7 writes nothing; the mono conversion that follows gives the destination
// kBitmapFormat and fills it.
TEST(Convert, DestinationInPlace) {
    QImage dest = uniform(3, 2, kRed);
    ConvertImportToDest(uniform(6, 4, kWhite), dest, 100, false, ColorMode{7}, kDualMask);  // unknown mode
    EXPECT_EQ(pixelsOf(dest), pixelsOf(uniform(3, 2, kRed)));
    ConvertImportToDest(uniform(6, 4, kWhite), dest, 100, true, kModeMono, kDualMask);
    EXPECT_EQ(dest.format(), kBitmapFormat);
    EXPECT_EQ(pixelsOf(dest), pixelsOf(uniform(3, 2, kWhite)));
    // Converting again from the untouched source gives the same picture.
    const QImage src = uniform(5, 5, grey(90));
    // Two conversions from the same const source must agree, so a conversion never changes its
    // source.
    EXPECT_EQ(pixelsOf(ConvertImportToDest(src, QSize(4, 4), 120, true, kModeColor, kDualMask)),
              pixelsOf(ConvertImportToDest(src, QSize(4, 4), 120, true, kModeColor, kDualMask)));
}

// The conversion of a large picture tells its progress band by band: the result is the one of the
// conversion at once in every mode, and a stop at any report leaves the destination as it was.
TEST(Convert, ProgressInBandsGivesTheSamePictureAndStopsWhenAsked) {
    std::mt19937 rng(11);
    // 2000 x 1500 is large enough that the conversion reports at least three bands.
    const QImage src = randomPicture(rng, 2000, 1500);  // bands of a few megabytes: three reports
    for (const ColorMode mode : kColorModes)
        for (bool dither : {false, true}) {
            // mode * 2 + dither gives each mode and dither pair its own trace number.
            SCOPED_TRACE(storedMode(mode) * 2 + int(dither));
            const QImage atOnce = ConvertImportToDest(src, QSize(61, 29), 115, dither, mode, kDualMask);
            QImage banded = makeBitmap(61, 29);
            std::vector<std::int64_t> done;
            ASSERT_TRUE(
                ConvertImportToDest(src, banded, 115, dither, mode, kDualMask, [&](std::int64_t d, std::int64_t total) {
                    // The total is always the destination height, 29 rows, and the last report
                    // reaches it.
                    EXPECT_EQ(total, 29);
                    done.push_back(d);
                    return true;
                }));
            EXPECT_EQ(banded, atOnce);
            ASSERT_GE(done.size(), 3u);
            EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
            EXPECT_EQ(done.back(), 29);
            // The callback returns true for the first k reports and false on report k + 1; the
            // conversion must then return false after exactly k + 1 calls and leave the red
            // destination whole.
            for (std::size_t k = 0; k < done.size(); ++k) {
                QImage dest = uniform(61, 29, kRed);
                std::size_t calls = 0;
                EXPECT_FALSE(ConvertImportToDest(src, dest, 115, dither, mode, kDualMask,
                                                 [&](std::int64_t, std::int64_t) { return ++calls <= k; }));
                EXPECT_EQ(calls, k + 1);
                EXPECT_EQ(dest, uniform(61, 29, kRed));
            }
        }
    // A part of the destination, band by band, writes what the whole writes there.
    const Resampling plan(src.size(), QSize(40, 30));
    QImage whole = makeBitmap(40, 30), part = uniform(40, 30, kGreen);
    plan.run(src, whole, whole.rect(), 90, false, 0xFFFFFF, false);
    const QRect area(5, 3, 30, 25);
    EXPECT_TRUE(plan.run(src, part, area, 90, false, 0xFFFFFF, false, [](std::int64_t, std::int64_t) { return true; }));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(getPixel(part, x, y), area.contains(x, y) ? getPixel(whole, x, y) : kGreen) << x << "," << y;
}
