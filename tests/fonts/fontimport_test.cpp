/*
 * Tests turning system fonts into glyph pictures and storing them in a bank. ConvertFont maps an
 * sfont setting (face, points, SizeX, SizeY, style) to a LedFont. GlyphRenderer::render draws text
 * with that font into a square black-and-white picture of the cell size, shifted by PosX and PosY
 * and optionally inverted. FontImportModel keeps per-code settings in Fonty and pictures in
 * FontBmps, which RipFont and RipAll render; renderGlyphs renders all codes with a progress
 * callback that can stop it. storeGlyphPictures turns the pictures into rows and widths of one
 * bank of the active image.
 */
#include "fonts/fontimport.h"

#include "fonts/fontbank.h"
#include "image/bitmap.h"
#include "support/newimages.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <climits>

using namespace vorn;

namespace {

// Counts pure black pixels; every other colour counts as background.
int inkCount(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += getPixel(img, x, y) == 0x000000;
    return n;
}

// Leftmost and rightmost ink columns, or {-1, -1} for a blank picture.
std::pair<int, int> inkColumns(const QImage& img) {
    // Scans column by column, so lo is the first column holding ink and hi the last one seen.
    int lo = -1, hi = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (getPixel(img, x, y) == 0x000000) {
                if (lo < 0) lo = x;
                hi = x;
            }
    return {lo, hi};
}

// Returns false at the first pixel that is neither pure black nor pure white, for example any
// grey.
bool twoColours(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const TColor c = getPixel(img, x, y);
            if (c != 0x000000 && c != 0xFFFFFF) return false;
        }
    return true;
}

// Builds a setting with the given face and size. Offsets are stored as signed 8-bit values, so the
// tests keep them within -128..127.
sfont settings(const char* face, int points, int sizeX = 0, int posX = 0, int posY = 0) {
    sfont f;
    f.FontName = face;
    f.FontSize = points;
    f.SizeX = sizeX;
    f.PosX = static_cast<std::int8_t>(posX);
    f.PosY = static_cast<std::int8_t>(posY);
    return f;
}

// Converts the setting anew on each call and draws with its own offsets, Negative flag and the
// given cell size.
QImage render(const sfont& f, const QString& text, int size) {
    GlyphRenderer r;
    return r.render(ConvertFont(f), text, f.PosX, f.PosY, f.Negative, size);
}

}  // namespace

TEST(GlyphRender, PointsBecomePixelHeightsAndSizeYIsAdded) {
    // Points scale by about four thirds (13 gives 17, 48 gives 64) and SizeY is then subtracted,
    // so 13 with -3 gives 20 and 13 with 5 gives 12. Zero falls back to 16, and sums that are too
    // large, even from INT_MIN with INT_MIN, end at kMaxTextPixels.
    const struct {
        int points, sizeY, pixels;
    } cases[] = {{13, 0, 17},
                 {7, 0, 9},
                 {28, 0, 37},
                 {48, 0, 64},
                 {13, -3, 20},
                 {13, 5, 12},
                 {1, 0, 1},
                 {INT_MAX, 0, kMaxTextPixels},
                 {INT_MIN, INT_MIN, kMaxTextPixels},
                 {0, 0, 16}};
    for (const auto& c : cases) {
        sfont f = settings("DejaVu Sans", c.points);
        f.SizeY = c.sizeY;
        EXPECT_EQ(ConvertFont(f).font.pixelSize(), c.pixels) << c.points << " " << c.sizeY;
    }
    // A positive sum is a cell height (ascent plus descent), so the character is smaller.
    sfont cell = settings("DejaVu Sans", -30);  // height +40
    const LedFont led = ConvertFont(cell);
    // The pixel size is the character size, so it must come out below the 40-pixel cell but not
    // far below it.
    EXPECT_LT(led.font.pixelSize(), 40);
    EXPECT_GT(led.font.pixelSize(), 25);
}

TEST(GlyphRender, TwoColoursForEveryInstalledFontSizeAndStyle) {
    QStringList faces;
    for (const char* f :
         {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Liberation Serif", "FreeMono", "Lohit Devanagari"})
        if (QFontDatabase::hasFamily(QLatin1String(f))) faces << QLatin1String(f);
    // At least two of the listed families must be installed. The loops then try every face with
    // each point size, average width, plain and combined bold-italic-underline style, and all four
    // cell sizes.
    ASSERT_GE(faces.size(), 2) << "the tests need the fonts that scripts/deps installs";
    const QString text = QStringLiteral("Wg@Ę");
    for (const QString& face : faces)
        for (int points : {5, 7, 13, 28, 48, 90})
            for (int sizeX : {0, 3, 26})
                for (std::uint8_t style : {std::uint8_t(0), std::uint8_t(kStyleBold | kStyleItalic | kStyleUnderline)})
                    for (int cell : {8, 16, 32, 64}) {
                        // Offsets of -1 and -2 push part of the text outside the picture, which
                        // must still be cell by cell and two-coloured.
                        sfont f = settings("", points, sizeX, -1, -2);
                        f.FontName = faceNameBytes(face);
                        f.FontStyle = style;
                        const QImage img = render(f, text, cell);
                        ASSERT_EQ(img.size(), QSize(cell, cell));
                        ASSERT_EQ(img.format(), kBitmapFormat);
                        ASSERT_TRUE(twoColours(img)) << face.toStdString() << " " << points << " " << sizeX;
                    }
}

TEST(GlyphRender, MissingFaceFallsBackWithoutError) {
    // An unknown face, including an empty name, must still yield a font the database has and a
    // letter with more than 20 black pixels.
    for (const char* face : {"verdana", "No Such Face 1234", ""}) {
        const sfont f = settings(face, 28, 0, 0, 0);
        const LedFont led = ConvertFont(f);
        EXPECT_TRUE(QFontDatabase::hasFamily(QFontInfo(led.font).family())) << face;
        const QImage img = render(f, QStringLiteral("A"), 32);
        EXPECT_GT(inkCount(img), 20) << face;
        EXPECT_TRUE(twoColours(img));
    }
}

TEST(GlyphRender, OffsetsMoveThePictureByWholePixels) {
    const sfont base = settings("DejaVu Sans", 13, 8, 2, 0);
    const QImage a = render(base, QStringLiteral("H"), 16);
    sfont moved = base;
    moved.PosX = 3;
    moved.PosY = 1;
    const QImage b = render(moved, QStringLiteral("H"), 16);
    ASSERT_GT(inkCount(a), 10);
    // Moving both offsets by one pixel shifts the whole picture by exactly one pixel: pixel (x, y)
    // of a equals pixel (x + 1, y + 1) of b over the 15 by 15 area both share.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) EXPECT_EQ(getPixel(a, x, y), getPixel(b, x + 1, y + 1)) << x << "," << y;
}

TEST(GlyphRender, AverageWidthScalesTheTextHorizontally) {
    // Measures the ink width of MM in a 64-pixel cell, from its first black column to its last.
    auto extent = [](int sizeX) {
        const auto [lo, hi] = inkColumns(render(settings("DejaVu Sans Mono", 28, sizeX), QStringLiteral("MM"), 64));
        return hi - lo + 1;
    };
    const int natural = extent(0), narrow = extent(8), wide = extent(24);
    EXPECT_LT(narrow, natural);
    EXPECT_GT(wide, natural);
    // Two monospaced characters at an average width of 24 pixels span about 48.
    EXPECT_NEAR(wide, 46, 4);
    EXPECT_EQ(extent(-24), wide);  // the width's sign is ignored
}

TEST(GlyphRender, NegativeInvertsAndTextOutsideIsBlank) {
    sfont f = settings("DejaVu Sans", 13, 8, -1, -4);
    const QImage plain = render(f, QStringLiteral("A"), 16);
    f.Negative = true;
    const QImage neg = render(f, QStringLiteral("A"), 16);
    // Negative flips every pixel exactly: the two pictures XOR to 0xFFFFFF at each of the 256
    // positions.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(getPixel(plain, x, y) ^ getPixel(neg, x, y), 0xFFFFFFu);

    // PosX 100 puts the letter outside the 16-pixel cell, so the picture is all background: 256
    // black pixels when negative and none otherwise.
    f.PosX = 100;
    EXPECT_EQ(inkCount(render(f, QStringLiteral("A"), 16)), 256);  // all black when negative
    f.Negative = false;
    EXPECT_EQ(inkCount(render(f, QStringLiteral("A"), 16)), 0);
    EXPECT_EQ(inkCount(render(settings("DejaVu Sans", 13), QString(), 16)), 0);
    // A cell size of 0 gives a null picture rather than an empty bitmap.
    EXPECT_TRUE(render(f, QStringLiteral("A"), 0).isNull());
}

TEST(GlyphRender, ExtremeSettingsFromAFileStayBounded) {
    // These are extreme points, average widths and heights of the kind a file could hold. With
    // offsets at the signed 8-bit limits and then at zero, ten W characters must still render as a
    // two-coloured 64-pixel picture.
    for (const auto& [points, sizeX, sizeY] : {std::tuple{INT_MAX, INT_MAX, 0}, std::tuple{INT_MIN, INT_MIN, INT_MAX},
                                               std::tuple{1, 1, INT_MIN}, std::tuple{-7, -1, 0}}) {
        sfont f = settings("DejaVu Sans", points, sizeX, -128, 127);
        f.SizeY = sizeY;
        const QImage img = render(f, QStringLiteral("WWWWWWWWWW"), 64);
        EXPECT_TRUE(twoColours(img));
        f.PosX = 0;
        f.PosY = 0;
        EXPECT_TRUE(twoColours(render(f, QStringLiteral("WWWWWWWWWW"), 64)));
    }
}

TEST(FontImportModel, CreationRendersAt16AndPolishCodesDrawTheirLetter) {
    FontImportModel m;
    // A new model has already rendered its pictures at 16 pixels and starts with the Polish code
    // table.
    EXPECT_EQ(m.FontBmps[65].size(), QSize(16, 16));
    EXPECT_GT(inkCount(m.FontBmps[65]), 5);
    EXPECT_EQ(m.Lang, kTypePolish);

    m.Fonty[130].FontSign = QStringLiteral("x");
    // With the Polish table, code 130 draws its own letter whatever FontSign says, so its picture
    // equals one rendered with Ę. Under the standard table the same code draws its FontSign.
    m.RipFont(130, 32);
    sfont e = m.Fonty[130];
    e.FontSign = QStringLiteral("Ę");
    EXPECT_EQ(m.FontBmps[130], render(e, QStringLiteral("Ę"), 32));

    m.Lang = kTypeStandard;
    m.RipFont(130, 32);
    EXPECT_EQ(m.FontBmps[130], render(e, QStringLiteral("x"), 32));
}

TEST(FontImportModel, RenderingAllEqualsRenderingEach) {
    FontImportModel m;
    m.Fonty[10].FontSize = 20;
    m.Fonty[11].FontName = "DejaVu Serif";
    m.Fonty[12].SizeX = 3;
    m.Fonty[13].FontStyle = kStyleBold;
    m.Fonty[65].FontSign = QStringLiteral("Qj");
    // The settings of a few codes are changed first, so the batch render must use each code's own
    // setting.
    m.RipAll(32);
    const auto all = m.FontBmps;
    for (int nr = 0; nr < kGlyphCodes; ++nr) {
        m.RipFont(nr, 32);
        ASSERT_EQ(m.FontBmps[std::size_t(nr)], all[std::size_t(nr)]) << nr;
    }
}

TEST(FontImportModel, RenderingAllCountsTheGlyphsAndStopsWhenAsked) {
    FontImportModel m;
    m.Fonty[40].FontName = "DejaVu Serif";
    std::vector<std::int64_t> done;
    // The callback receives the index just finished and the total, once per code; returning true
    // lets rendering go on.
    const std::optional<GlyphPictures> all = renderGlyphs(m.Fonty, m.Lang, 32, [&](std::int64_t d, std::int64_t total) {
        EXPECT_EQ(total, kGlyphCodes);
        done.push_back(d);
        return true;
    });
    ASSERT_TRUE(all);
    m.RipFont(40, 32);
    EXPECT_EQ((*all)[40], m.FontBmps[40]);
    ASSERT_EQ(done.size(), std::size_t(kGlyphCodes));
    EXPECT_EQ(done.back(), kGlyphCodes - 1);

    int calls = 0;
    // Returning false stops the run. d < 100 is first false at d = 100, so there are 101 calls and
    // the result is empty.
    EXPECT_FALSE(renderGlyphs(m.Fonty, m.Lang, 32, [&](std::int64_t d, std::int64_t) {
        ++calls;
        return d < 100;
    }));
    EXPECT_EQ(calls, 101);
}

TEST(StoreGlyphPictures, RowsAndWidthsOfA32x32Bank) {
    auto s = test::newImages(kModeDual);
    std::array<QImage, kGlyphCodes> pics;
    for (QImage& p : pics) {
        p = makeBitmap(32, 32);
        p.fill(Qt::white);
    }
    setPixel(pics[65], 31, 5, 0x000000);  // last column
    setPixel(pics[66], 0, 0, 0x000000);   // first column, top row
    setPixel(pics[67], 9, 31, 0x000000);  // column 10, bottom row
    setPixel(pics[68], 9, 3, 0x0000FF);   // not black: unlit
    auto before = s->flashDual.font32[0];
    // Size index 2 is 32x32 and bank 1 is its second bank; the dual image is active.
    ASSERT_TRUE(storeGlyphPictures(*s, 2, 1, pics));
    const sfont32& b = s->flashDual.font32[1];
    // The leftmost column is the highest bit and the width is the rightmost lit column plus two.
    // Column 31 gives bit 0 and width 33, column 0 gives bit 31 and width 2, column 9 gives bit 22
    // and width 11, and a blank picture gives width 1.
    EXPECT_EQ(b.width[65], 33);
    EXPECT_EQ(b.width[0], 1);
    EXPECT_EQ(b.width[66], 2);
    EXPECT_EQ(b.width[67], 11);
    EXPECT_EQ(b.width[68], 1);
    EXPECT_EQ(glyphRow(b, 65, 5), 1u);
    EXPECT_EQ(glyphRow(b, 66, 0), 0x80000000u);
    EXPECT_EQ(glyphRow(b, 67, 31), 1u << 22);
    EXPECT_EQ(b.sizeY, 32);  // only rows and widths change
    EXPECT_EQ(std::memcmp(&s->flashDual.font32[0], &before, sizeof before), 0);
    EXPECT_EQ(s->flashcolor.font32[1].width[65], 0);  // the active image only

    // There is no third 32x32 bank and no size index 4, so both calls fail; with VornColor set to
    // 7, even size 0 bank 0 is refused.
    EXPECT_FALSE(storeGlyphPictures(*s, 2, 2, pics));
    EXPECT_FALSE(storeGlyphPictures(*s, 4, 0, pics));
    s->VornColor = 7;
    EXPECT_FALSE(storeGlyphPictures(*s, 0, 0, pics));
}

TEST(StoreGlyphPictures, EverySizeTakesAllItsRows) {
    for (int si = 0; si < 4; ++si) {
        const int n = kFontSizes[si].n;
        auto s = test::newImages(kModeMono);
        std::array<QImage, kGlyphCodes> pics;
        for (QImage& p : pics) p = makeBitmap(n, n);  // all black
        ASSERT_TRUE(storeGlyphPictures(*s, si, kFontSizes[si].banks - 1, pics));
        // With all-black n by n pictures, the last row of glyph 255 must be full and its width n +
        // 1. For 64 the full mask is ~0, since shifting a 64-bit value by 64 is undefined.
        const std::uint64_t full = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
        // withActiveImage passes the active image with its own type, so the bank array is picked
        // by size index inside the callback.
        withActiveImage(*s, [&](auto& img) {
            auto check = [&](const auto* banks) {
                const auto& b = banks[kFontSizes[si].banks - 1];
                EXPECT_EQ(glyphRow(b, 255, n - 1), full) << n;
                EXPECT_EQ(b.width[255], n + 1);
            };
            if (si == 0) check(img.font8);
            if (si == 1) check(img.font16);
            if (si == 2) check(img.font32);
            if (si == 3) check(img.font64);
        });
    }
}
