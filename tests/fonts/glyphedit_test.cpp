/*
 * Tests the glyph editor's helpers without any window: the width rule, rotations and negation of
 * bit rows, mapping a pointer to a cell, bounds-checked reading and writing of bank records, byte
 * views of banks, and drawing glyphs, grids and previews into images. A glyph is a GlyphRows of
 * `n` rows, each a bit mask limited by `rowMask(n)`, and images come from `test::newImages` for a
 * chosen mode.
 */
#include "fonts/glyphedit.h"

#include "support/newimages.h"

#include <gtest/gtest.h>

#include <random>

using namespace vorn;

namespace {

constexpr int kSizes[4] = {8, 16, 32, 64};

// Seeded, so each size gets the same glyph on every run; masking keeps the bits inside the glyph's
// width.
GlyphRows randomGlyph(int n, unsigned seed) {
    std::mt19937_64 rng(seed);
    GlyphRows g;
    g.n = n;
    for (int y = 0; y < n; ++y) g.row[y] = rng() & rowMask(n);
    return g;
}

GlyphRows withPixel(int n, int x, int y) {  // x 1-based column, y 0-based row
    GlyphRows g;
    g.n = n;
    setGlyphBit(g, x, y, true);
    return g;
}

}  // namespace

// The width is the 1-based column of the rightmost lit pixel plus one, and 1 for an empty glyph. A
// pixel in the last column of an N-wide glyph gives N + 1.
TEST(GlyphEdit, WidthRuleCountsTheRightmostLitColumnPlusOne) {
    for (int n : kSizes) {
        GlyphRows empty;
        empty.n = n;
        EXPECT_EQ(computedWidth(empty), 1) << n;
        EXPECT_EQ(computedWidth(withPixel(n, 1, 0)), 2) << n;
        EXPECT_EQ(computedWidth(withPixel(n, n, n - 1)), n + 1) << n;  // N + 1, beyond the box's range
        EXPECT_EQ(computedWidth(withPixel(n, 3, n / 2)), 4) << n;
        // The rightmost of several pixels in different rows decides.
        GlyphRows g = withPixel(n, 2, 0);
        setGlyphBit(g, n - 1, n - 1, true);
        EXPECT_EQ(computedWidth(g), n) << n;
    }
}

// The rule scans the whole 32-row record even though the bank's sizeY is 8, so the pixel in column
// 30 of row 31 gives 31, which is stored in the width table. Bank index 2 of size index 2 gives 0,
// with nothing stored.
TEST(GlyphEdit, WidthRuleStoredInTheRecordLooksBelowTheBankHeight) {
    auto s = test::newImages(kModeDual);
    sfont32& bank = s->flashDual.font32[1];
    bank.sizeY = 8;
    setGlyphPixel(bank, 70, 29, 31, true);  // column 30 (1-based), far below sizeY
    EXPECT_EQ(applyWidthRule(*s, 2, 1, 70), 31);
    EXPECT_EQ(bank.width[70], 31);
    EXPECT_EQ(applyWidthRule(*s, 2, 2, 70), 0) << "no third 32x32 bank";
}

// Rows rotate with wrap-around: Up sends row 0 to row 7. Bits rotate the same way; Left turns 0x81
// into (0x81 << 1 & 0xFF) | 1 = 0x03 and Right into (0x81 >> 1) | 0x80 = 0xC0.
TEST(GlyphEdit, RotationsOfTheEdgeCases) {
    GlyphRows g;
    g.n = 8;
    g.row[0] = 0x81;
    rotateGlyph(g, Rotation::Up);
    EXPECT_EQ(g.row[7], 0x81u);
    EXPECT_EQ(g.row[0], 0u);

    GlyphRows l;
    l.n = 8;
    l.row[0] = 0x81;
    GlyphRows r = l;
    rotateGlyph(l, Rotation::Left);
    rotateGlyph(r, Rotation::Right);
    EXPECT_EQ(l.row[0], 0x03u);
    EXPECT_EQ(r.row[0], 0xC0u);

    // The 64-bit rows wrap without losing the top bit.
    GlyphRows w;
    w.n = 64;
    w.row[5] = 0x8000000000000001ull;
    rotateGlyph(w, Rotation::Left);
    EXPECT_EQ(w.row[5], 0x3ull);
    rotateGlyph(w, Rotation::Right);
    rotateGlyph(w, Rotation::Right);
    EXPECT_EQ(w.row[5], 0xC000000000000000ull);
    rotateGlyph(w, Rotation::Down);
    EXPECT_EQ(w.row[6], 0xC000000000000000ull);
}

// For every size, opposite rotations cancel, N rotations in one direction return the start, and
// negation flips only the bits inside the row mask.
TEST(GlyphEdit, RotationsAndNegativeRoundTrip) {
    for (int n : kSizes) {
        const GlyphRows start = randomGlyph(n, unsigned(n));
        GlyphRows g = start;
        rotateGlyph(g, Rotation::Up);
        EXPECT_NE(g, start);
        rotateGlyph(g, Rotation::Down);
        EXPECT_EQ(g, start) << "up, down " << n;
        rotateGlyph(g, Rotation::Left);
        rotateGlyph(g, Rotation::Right);
        EXPECT_EQ(g, start) << "left, right " << n;
        for (int i = 0; i < n; ++i) rotateGlyph(g, Rotation::Left);
        EXPECT_EQ(g, start) << "N lefts " << n;
        for (int i = 0; i < n; ++i) rotateGlyph(g, Rotation::Down);
        EXPECT_EQ(g, start) << "N downs " << n;
        negateGlyph(g);
        for (int y = 0; y < n; ++y) EXPECT_EQ(g.row[y], ~start.row[y] & rowMask(n));
        negateGlyph(g);
        EXPECT_EQ(g, start) << "negative twice " << n;
    }
}

// The expected cells follow trunc(coord / (451 / n)) + 1, held to 1..n. For n = 8 a cell is 56
// wide, so 55 gives 1 and 56 gives 2. 448 would give 9 and stays at 8, and -55 truncates to 0 and
// gives 1. For n = 64 a cell is 7 wide, so 447 gives 64.
TEST(GlyphEdit, PointerMapsToCellsHeldToTheGlyph) {
    struct Case {
        int n, X, Y, x, y;
    };
    const Case cases[] = {
        {8, 0, 0, 1, 1},        {8, 55, 56, 1, 2},        {8, -55, -1, 1, 1},   // truncation toward zero
        {8, -57, -4000, 1, 1},  {8, 447, 447, 8, 8},      {8, 448, 450, 8, 8},  // the strip after the last cell
        {8, 5000, 9000, 8, 8},  {16, 28 * 15, 27, 16, 1}, {16, 450, -30, 16, 1},  {32, 13, 14, 1, 2},
        {32, 448, 447, 32, 32}, {64, 447, 6, 64, 1},      {64, 448, 449, 64, 64}, {64, -7, -8, 1, 1},
    };
    for (const Case& c : cases) {
        const GlyphCell cell = glyphCellAt(c.X, c.Y, 451, 451, c.n);
        EXPECT_EQ(cell.x, c.x) << c.n << " at " << c.X;
        EXPECT_EQ(cell.y, c.y) << c.n << " at " << c.Y;
    }
}

// Column 1 of a 16-wide glyph is the top bit, 0x8000. Bank 4, code 256, bank -1, a 16-row glyph
// into the 8x8 size, and size index 4 must all leave the image bytes unchanged. A VornColor of 7
// makes reads empty and byte views empty.
TEST(GlyphEdit, GlyphAccessStaysInsideTheBanks) {
    auto s = test::newImages(kModeMono);
    const GlyphRows g = withPixel(16, 1, 15);
    writeGlyph(*s, 1, 3, 255, g);
    EXPECT_EQ(s->flashMono.font16[3].data[255][15], 0x8000);
    EXPECT_EQ(readGlyph(*s, 1, 3, 255), g);
    // Out of range: nothing written, an empty glyph read.
    const auto before = std::vector<std::uint8_t>(activeImageBytes(*s).begin(), activeImageBytes(*s).end());
    writeGlyph(*s, 1, 4, 0, g);
    writeGlyph(*s, 1, 0, 256, g);
    writeGlyph(*s, 1, -1, 0, g);
    writeGlyph(*s, 0, 0, 0, g) /* a 16-row glyph into an 8x8 bank */;
    writeGlyph(*s, 4, 0, 0, g);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), activeImageBytes(*s).begin()));
    EXPECT_EQ(readGlyph(*s, 3, 2, 0).row[0], 0u);
    EXPECT_EQ(glyphWidthByte(*s, 0, 8, 0), nullptr);
    EXPECT_EQ(bankSizeY(*s, 2, 2), nullptr);
    EXPECT_EQ(bankSizeY(*s, 3, 1), &s->flashMono.font64[1].sizeY);
    s->VornColor = 7;
    EXPECT_EQ(readGlyph(*s, 1, 3, 255).row[15], 0u);
    EXPECT_TRUE(activeBankBytes(*s, 0, 0).empty());
    EXPECT_TRUE(activeBankArrayBytes(*s, 0).empty());
}

// For each size, the view of the last bank is one record long and starts (banks − 1) records into
// the array view, and the array view starts at that size's offset in the colour image.
TEST(GlyphEdit, BankAndArrayBytesAreTheRecords) {
    auto s = test::newImages(kModeColor);
    for (int si = 0; si < 4; ++si) {
        const FontSizeInfo& info = kFontSizes[si];
        const auto bank = activeBankBytes(*s, si, info.banks - 1);
        const auto array = activeBankArrayBytes(*s, si);
        EXPECT_EQ(int(bank.size()), info.recordBytes);
        EXPECT_EQ(int(array.size()), info.arrayBytes);
        const auto* image = reinterpret_cast<const std::uint8_t*>(&s->flashcolor);
        EXPECT_EQ(array.data() - image, info.offsetInFlash);
        EXPECT_EQ(bank.data() - array.data(), (info.banks - 1) * info.recordBytes);
    }
}

// Glyph pixel x starts at picture column ceil(x × 450 / 8): pixel 1 starts at ceil(56.25) = 57 and
// pixel 7 at ceil(393.75) = 394, running to 449. Column and row 450 lie outside the 450-pixel area
// and keep the fill colour.
TEST(GlyphEdit, StretchedGlyphCoversTheAreaAndLeavesTheRest) {
    QImage pic(451, 451, QImage::Format_RGB32);
    pic.fill(QColor(1, 2, 3));
    GlyphRows g = withPixel(8, 1, 0);  // top-left pixel
    setGlyphBit(g, 8, 7, true);        // bottom-right pixel
    stretchGlyph(g, pic, 450, 450);
    // Glyph pixel x covers picture columns from ceil(x * 450 / 8): 0, 57, ..., 394.
    EXPECT_EQ(pic.pixel(0, 0), kGlyphLit);
    EXPECT_EQ(pic.pixel(56, 56), kGlyphLit);
    EXPECT_EQ(pic.pixel(57, 0), kGlyphUnlit);
    EXPECT_EQ(pic.pixel(0, 57), kGlyphUnlit);
    EXPECT_EQ(pic.pixel(393, 393), kGlyphUnlit);
    EXPECT_EQ(pic.pixel(394, 394), kGlyphLit);
    EXPECT_EQ(pic.pixel(449, 449), kGlyphLit);
    EXPECT_EQ(pic.pixel(450, 0), qRgb(1, 2, 3)) << "the last column is not drawn";
    EXPECT_EQ(pic.pixel(0, 450), qRgb(1, 2, 3)) << "nor the last row";

    // Whole-number enlargements repeat each pixel exactly (the bank grid thumbnails).
    QImage thumb(32, 32, QImage::Format_RGB32);
    stretchGlyph(withPixel(8, 2, 1), thumb, 32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) EXPECT_EQ(thumb.pixel(x, y), x / 4 == 1 && y / 4 == 1 ? kGlyphLit : kGlyphUnlit);
}

// With 8 cells in 451 pixels, bars are 56 apart and 3 wide. The width value 4 draws the maroon bar
// at 4 × 56 = 224 and the line value 7 draws the green bar at 392, and horizontal bars cover
// vertical ones where they cross. With 64 cells the step is 7, so the last bar is at 448 and
// column 449 stays white.
TEST(GlyphEdit, GridBarsFollowTheControlSizeAndTheWidthAndLineValues) {
    QImage pic(451, 451, QImage::Format_RGB32);
    pic.fill(Qt::white);
    const QRgb silver = qRgb(192, 192, 192), maroon = qRgb(128, 0, 0), green = qRgb(0, 128, 0);
    paintGlyphGrid(pic, 451, 451, 8, 3, 4, 7);
    // Vertical bars at i * 56, 3 pixels wide; the maroon one at the right edge of column 4.
    EXPECT_EQ(pic.pixel(56, 20), silver);
    EXPECT_EQ(pic.pixel(58, 20), silver);
    EXPECT_EQ(pic.pixel(59, 20), qRgb(255, 255, 255));
    EXPECT_EQ(pic.pixel(224, 20), maroon);
    EXPECT_EQ(pic.pixel(226, 447), maroon) << "the bar spans the whole height";
    EXPECT_EQ(pic.pixel(448, 20), silver);
    EXPECT_EQ(pic.pixel(450, 20), silver);
    // Horizontal bars go on last and cover the vertical ones where they cross.
    EXPECT_EQ(pic.pixel(100, 392), green);
    EXPECT_EQ(pic.pixel(225, 393), green);
    EXPECT_EQ(pic.pixel(225, 395), maroon);
    EXPECT_EQ(pic.pixel(225, 0), silver);

    // 64x64: one-pixel bars every 7 pixels; neither coloured bar on the first line at 1.
    pic.fill(Qt::white);
    paintGlyphGrid(pic, 451, 451, 64, 1, 1, 60);
    EXPECT_EQ(pic.pixel(0, 3), silver);
    EXPECT_EQ(pic.pixel(7, 3), maroon);
    EXPECT_EQ(pic.pixel(8, 3), qRgb(255, 255, 255));
    EXPECT_EQ(pic.pixel(448, 3), silver);
    EXPECT_EQ(pic.pixel(3, 420), green);
    EXPECT_EQ(pic.pixel(449, 449), qRgb(255, 255, 255)) << "the drift towards the edge";
}

// Reducing the 451-pixel picture to 128 pixels keeps the bottom-right glyph pixel in the
// bottom-right corner of the preview.
TEST(GlyphEdit, PreviewIsTheWholePictureReduced) {
    QImage pic(451, 451, QImage::Format_RGB32);
    pic.fill(Qt::white);
    stretchGlyph(withPixel(16, 16, 15), pic, 450, 450);
    QImage preview(128, 128, QImage::Format_RGB32);
    reducePicture(pic, preview);
    EXPECT_EQ(preview.pixel(127, 127), kGlyphLit);
    EXPECT_EQ(preview.pixel(119, 127), kGlyphUnlit);
    EXPECT_EQ(preview.pixel(0, 0), kGlyphUnlit);
}
