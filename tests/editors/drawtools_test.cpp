/*
 * Checks the pixel drawing helpers on bitmaps made with makeBitmap: lines, rectangle outlines from
 * dragged corners, flood fill, cyclic shifts of the top-left area, zoom choice and pointer
 * mapping, zoomed grid views and area copy. Most tests gather the pixels of one colour with
 * litPixels and compare them with an expected set, often built with outline. Table cases each get
 * a fresh bitmap, so one case's drawing never reaches the next.
 */
#include "editors/drawtools.h"

#include "image/bitmap.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace vorn;

namespace {

constexpr TColor kRed = 0x0000FF;
constexpr TColor kWhite = 0xFFFFFF;

// Lit pixels of a picture as (x, y) pairs, for comparing with an expected set.
std::set<std::pair<int, int>> litPixels(const QImage& img, TColor colour) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (getPixel(img, x, y) == colour) out.insert({x, y});
    return out;
}

// Builds the expected border of a rectangle; the set holds each corner only once, so outline(2, 2,
// 5, 4) has 8 + 6 - 4 = 10 pixels.
std::set<std::pair<int, int>> outline(int x1, int y1, int x2, int y2) {  // inclusive corners
    std::set<std::pair<int, int>> out;
    for (int x = x1; x <= x2; ++x) out.insert({x, y1}), out.insert({x, y2});
    for (int y = y1; y <= y2; ++y) out.insert({x1, y}), out.insert({x2, y});
    return out;
}

}  // namespace

TEST(DrawTools, LineLeavesOutItsEndPixel) {
    struct Case {
        int x0, y0, x1, y1;
        std::set<std::pair<int, int>> lit;
    };
    // Each case lists the pixels lineTo lights: the start pixel is drawn and the end pixel is left
    // out in every direction, so 2,2 -> 6,2 gives x 2..5.
    const Case cases[] = {
        {2, 2, 6, 2, {{2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {6, 2, 2, 2, {{6, 2}, {5, 2}, {4, 2}, {3, 2}}},
        {1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
        {3, 5, 3, 2, {{3, 5}, {3, 4}, {3, 3}}},
        {4, 4, 4, 4, {}},                 // start = end: nothing
        {-2, 0, 2, 0, {{0, 0}, {1, 0}}},  // outside the picture: clipped
    };
    for (const Case& c : cases) {
        QImage img = makeBitmap(10, 8);
        lineTo(img, c.x0, c.y0, c.x1, c.y1, kRed);
        EXPECT_EQ(litPixels(img, kRed), c.lit) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    }
}

TEST(DrawTools, RectangleCornersAndExclusiveEdges) {
    struct Case {
        QPoint start, end;
        std::set<std::pair<int, int>> lit;
    };
    // The expected sets exclude the end point only on an axis where the drag went right or down:
    // 2,2 -> 6,5 gives corners 2,2 and 5,4, while 6,5 -> 2,2 keeps both corners 2,2 and 6,5.
    const Case cases[] = {
        {{2, 2}, {6, 5}, outline(2, 2, 5, 4)},  // dragged right/down: stops before the end
        {{6, 5}, {2, 2}, outline(2, 2, 6, 5)},  // dragged left/up: both corners
        {{6, 2}, {2, 5}, outline(2, 2, 6, 4)},  // left and down
        {{2, 5}, {6, 2}, outline(2, 2, 5, 5)},  // right and up
        {{3, 3}, {3, 3}, {}},                   // a click: empty rectangle
        {{3, 3}, {2, 3}, {}},                   // no height
    };
    for (const Case& c : cases) {
        QImage img = makeBitmap(10, 8);
        const Corners k = normaliseCorners(c.start, c.end);
        rectangleOutline(img, k.x1, k.y1, k.x2, k.y2, kRed);
        EXPECT_EQ(litPixels(img, kRed), c.lit) << c.start.x() << "," << c.start.y();
    }
}

TEST(DrawTools, SurfaceFillTakesTheConnectedAreaOfTheStartColour) {
    // A red frame splits the picture.
    QImage img = makeBitmap(8, 6);
    // The expected counts show this call draws columns and rows 1..4, a 12-pixel frame around the
    // 2 x 2 block 2..3; the pixel at 5,0 lies outside the frame.
    rectangleOutline(img, 1, 1, 5, 5, kRed);
    setPixel(img, 5, 0, kRed);
    // The fill starts inside the frame, so only the four enclosed pixels may change.
    floodFillSurface(img, 2, 2, kWhite);
    EXPECT_EQ(litPixels(img, kWhite), (std::set<std::pair<int, int>>{{2, 2}, {3, 2}, {2, 3}, {3, 3}}));

    const QImage before = img;
    // A start pixel that already has the fill colour, or one outside the picture, must leave the
    // bitmap unchanged.
    floodFillSurface(img, 3, 3, kWhite);  // already the fill colour
    EXPECT_EQ(img, before);
    floodFillSurface(img, -1, 3, kRed);  // outside
    floodFillSurface(img, 8, 0, kRed);
    EXPECT_EQ(img, before);

    // The 48 pixels minus the 12 of the frame, the one at 5,0 and the 4 white ones leave 31 green
    // pixels, so the fill must reach the whole outer area as one connected region.
    floodFillSurface(img, 0, 0, 0x00FF00);  // the outer area wraps round the frame
    EXPECT_EQ(litPixels(img, 0x00FF00).size(), std::size_t(8 * 6 - 12 - 1 - 4));

    // Diagonal neighbours are not connected.
    QImage checker = makeBitmap(2, 2);
    setPixel(checker, 1, 0, kRed);
    setPixel(checker, 0, 1, kRed);
    // The two red pixels leave the black ones touching only at corners, so a fill from 0,0 must
    // not reach 1,1.
    floodFillSurface(checker, 0, 0, kWhite);
    EXPECT_EQ(litPixels(checker, kWhite), (std::set<std::pair<int, int>>{{0, 0}}));
}

TEST(DrawTools, ShiftsMoveOnlyTheGivenAreaCyclically) {
    QImage base = makeBitmap(128, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) setPixel(base, x, y, TColor(x | (y << 8) | 0x800000));
    struct Case {
        ShiftDir dir;
        int dx, dy;  // source offset of a pixel inside the area
    };
    const Case cases[] = {
        {ShiftDir::Left, 1, 0}, {ShiftDir::Right, -1, 0}, {ShiftDir::Up, 0, 1}, {ShiftDir::Down, 0, -1}};
    for (const Case& c : cases) {
        QImage img = base;
        // Only the top-left 10 x 8 area moves, and the expected source wraps with modulo: a left
        // shift at x = 9 reads x = (9 + 1 + 10) % 10 = 0.
        shiftPicture(img, c.dir, 10, 8);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x) {
                const bool inside = x < 10 && y < 8;
                const int sx = inside ? (x + c.dx + 10) % 10 : x;
                const int sy = inside ? (y + c.dy + 8) % 8 : y;
                ASSERT_EQ(getPixel(img, x, y), getPixel(base, sx, sy)) << int(c.dir) << " at " << x << "," << y;
            }
    }
    // Column 9 of a left shift holds the old column 0.
    QImage img = base;
    shiftPicture(img, ShiftDir::Left, 10, 8);
    EXPECT_EQ(getPixel(img, 9, 3), getPixel(base, 0, 3));
}

TEST(DrawTools, ShiftBeyondASmallerPictureWritesTheOutsideReadAsWhite) {
    QImage img = makeBitmap(4, 2);
    // The area is 6 wide but the picture only 4: the test expects the pixel read from x = 4,
    // outside the picture, to arrive as white, while x = 2 takes the black pixel from x = 3.
    shiftPicture(img, ShiftDir::Left, 6, 2);  // the size bars exceed the picture
    EXPECT_EQ(getPixel(img, 3, 0), kWhite);   // took pixel 4, outside
    EXPECT_EQ(getPixel(img, 2, 0), 0u);
}

TEST(DrawTools, ZoomAndPointerMapping) {
    struct Case {
        QSize panel;
        int w, h, zoom;
    };
    // The expected zooms follow the smaller of the width and height ratios, e.g. 800 / 128 = 6 and
    // 500 / 64 = 7 give 6, and 1920 / 128 = 15 and 1080 / 64 = 16 give 15; a panel smaller than
    // the picture still gets 1.
    const Case cases[] = {
        {{800, 400}, 128, 64, 6}, {{800, 500}, 128, 64, 6},    {{1000, 400}, 128, 64, 6},
        {{700, 300}, 64, 32, 9},  {{100, 50}, 128, 64, 1},  // smaller than the picture: 1, not 0
        {{8, 8}, 8, 8, 1},        {{1920, 1080}, 128, 64, 15},
    };
    for (const Case& c : cases) EXPECT_EQ(bestZoom(c.panel, c.w, c.h), c.zoom) << c.panel.width();
    // The expected points divide by the zoom and truncate toward zero: 11 / 6 = 1, -5 / 6 = 0 and
    // -7 / 6 = -1.
    EXPECT_EQ(mapPointer(11, 5, 6), QPoint(1, 0));
    EXPECT_EQ(mapPointer(-5, -1, 6), QPoint(0, 0));  // truncation toward zero
    EXPECT_EQ(mapPointer(-7, 12, 6), QPoint(-1, 2));
}

TEST(DrawTools, ViewShowsBlocksInsideAGrid) {
    QImage src = makeBitmap(128, 64);
    setPixel(src, 1, 0, kRed);
    setPixel(src, 3, 2, 0xFF0000);
    const int zoom = 6;
    QImage view = makeViewBitmap(4, 3, zoom);  // a 4 x 3 picture out of the 128 x 64 working picture
    // A 4 x 3 view at zoom 6 needs 4 * 6 + 1 = 25 by 3 * 6 + 1 = 19 pixels, one more grid line
    // than there are blocks on each axis.
    ASSERT_EQ(view.size(), QSize(25, 19));
    renderView(view, src, 4, 3, zoom);
    const QRgb grey = qRgb(0xAA, 0xAA, 0xAA);
    for (int vy = 0; vy < view.height(); ++vy)
        for (int vx = 0; vx < view.width(); ++vx) {
            QRgb expected;
            // Every sixth row and column, starting at 0, is the grey grid; every other view pixel
            // shows the source pixel of its block.
            if (vx % zoom == 0 || vy % zoom == 0)
                expected = grey;
            else
                expected = toQRgb(getPixel(src, vx / zoom, vy / zoom));
            ASSERT_EQ(view.pixel(vx, vy), expected) << vx << "," << vy;
        }

    // A picture smaller than the size bars shows black beyond its edge.
    const QImage small = makeBitmap(2, 2);
    QImage v2 = makeViewBitmap(4, 3, zoom);
    v2.fill(Qt::white);
    renderView(v2, small, 4, 3, zoom);
    // The point 3 * zoom + 2, 2 * zoom + 2 lies in block 3,2, beyond the 2 x 2 picture, and was
    // white before the render.
    EXPECT_EQ(v2.pixel(3 * zoom + 2, 2 * zoom + 2), qRgb(0, 0, 0));
}

TEST(DrawTools, RedrawnBlocksMatchAWholeRedraw) {
    struct Case {
        int w, h, zoom;
        QSize picture;  // smaller than w x h: black beyond its edge
        QRect cells;
    };
    const Case cases[] = {
        {4, 3, 6, {4, 3}, {1, 0, 2, 2}}, {64, 32, 9, {64, 32}, {63, 31, 1, 1}}, {8, 8, 2, {8, 8}, {0, 0, 8, 8}},
        {5, 4, 3, {3, 2}, {2, 1, 3, 3}}, {6, 6, 4, {6, 6}, {4, 4, 9, 9}},  // reaching past the picture
    };
    for (const Case& c : cases) {
        QImage before = makeBitmap(c.picture.width(), c.picture.height()), after = before;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x) {
                // Before and after differ only inside cells, so the partial redraw has exactly
                // those blocks to bring up to date.
                setPixel(before, x, y, TColor(x * 40 + y * 7) * 0x010203u & 0xFFFFFF);
                setPixel(after, x, y,
                         c.cells.contains(x, y) ? TColor(x * 13 + y) * 0x030201u & 0xFFFFFF : getPixel(before, x, y));
            }
        QImage partly = makeViewBitmap(c.w, c.h, c.zoom), whole = partly;
        renderView(partly, before, c.w, c.h, c.zoom);
        // Redrawing just the given cells over a view of the old picture must leave it equal to a
        // full render of the new one, also for cells past the picture's or the view's edge.
        renderViewCells(partly, after, c.w, c.h, c.zoom, c.cells);
        renderView(whole, after, c.w, c.h, c.zoom);
        EXPECT_EQ(partly, whole) << c.w << "x" << c.h << " at zoom " << c.zoom;
    }
}

TEST(DrawTools, CopyAreaStaysInsideBothPictures) {
    QImage big = makeBitmap(128, 64);
    fillPicture(big, kRed);
    QImage small = makeBitmap(10, 8);
    // The requested size is 128 x 64, but the expected counts show the copy limited to the 10 x 8
    // overlap: 80 pixels each way, with 10,0 of the big picture still red.
    copyArea(small, big, 128, 64);
    EXPECT_EQ(litPixels(small, kRed).size(), std::size_t(80));
    fillPicture(small, kWhite);
    copyArea(big, small, 128, 64);
    EXPECT_EQ(litPixels(big, kWhite).size(), std::size_t(80));
    EXPECT_EQ(getPixel(big, 10, 0), kRed);
}
