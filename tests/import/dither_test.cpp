#include "import/dither.h"

#include "pictures.h"

#include <gtest/gtest.h>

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
