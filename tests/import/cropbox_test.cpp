#include "import/cropbox.h"

#include "image/bitmap.h"
#include "import/viewfit.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// A crop box started on a picture of w x h, the last position at (x, y).
CropBox started(int w, int h, int x = 0, int y = 0) {
    CropBox c;
    EXPECT_TRUE(c.start(QSize(w, h)));
    c.move(x, y, false);
    return c;
}

// A drag with the left button from the last position to (x, y).
void dragTo(CropBox& c, int x, int y) { c.move(x, y, true); }

}  // namespace

TEST(ViewFit, WholeNumberEnlargementOrReduction) {
    const QSize box(886, 578);
    EXPECT_EQ(bestViewRect(QSize(100, 50), box), QRect(43, 89, 800, 400));
    EXPECT_EQ(bestViewRect(QSize(1000, 500), box).size(), QSize(500, 250));
    EXPECT_EQ(bestViewRect(QSize(3000, 200), box).size(), QSize(750, 50));
    EXPECT_EQ(bestViewRect(QSize(128, 64), box), QRect(59, 97, 768, 384));
    // A side exactly as long as the box's is halved, never shown at full size.
    EXPECT_EQ(bestViewRect(QSize(886, 100), box).size(), QSize(443, 50));
    EXPECT_EQ(bestViewRect(QSize(885, 100), box).size(), QSize(885, 100));
    // A very flat picture may get a view without height; a box without size divides nothing by 0.
    EXPECT_EQ(bestViewRect(QSize(3000, 1), box).size(), QSize(750, 0));
    EXPECT_EQ(bestViewRect(QSize(30, 20), QSize(0, 0)).size(), QSize(0, 0));
}

TEST(CropBox, MouseMapsToTheNearestPictureBoundary) {
    const QSize view(400, 200), pic(100, 50);  // four times enlarged
    const std::pair<int, int> columns[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {6, 2}, {10, 2}, {14, 4}, {-3, -1}, {-2, 0}};
    for (auto [x, mx] : columns) EXPECT_EQ(mapToPicture(view, pic, {x, 0}).x(), mx) << x;
    EXPECT_EQ(mapToPicture(QSize(500, 250), QSize(1000, 500), {3, 7}), QPoint(6, 14));  // halved
    EXPECT_EQ(mapToPicture(QSize(750, 0), QSize(3000, 1), {10, 5}), QPoint(40, 0));     // no height to map
    EXPECT_EQ(mapToPicture(QSize(1, 1), QSize(1 << 28, 1), {30000, 0}).x(), 1 << 29);   // bounded, no overflow
}

TEST(CropBox, StartNeedsThirtyOneByFifteen) {
    CropBox c;
    EXPECT_TRUE(c.start(QSize(31, 15)));
    EXPECT_TRUE(c.cropEdit());
    EXPECT_EQ(c.box().aRect, (BoxRect{4, 4, 27, 11}));
    for (QSize small : {QSize(30, 15), QSize(31, 14)}) {
        CropBox s;
        EXPECT_FALSE(s.start(small));
        EXPECT_FALSE(s.cropEdit());
    }
}

TEST(CropBox, CutAtOnceTakesFourPixelsOffEverySide) {
    CropBox c = started(128, 64);
    const BoxRect cut = c.finish();
    EXPECT_FALSE(c.cropEdit());
    EXPECT_EQ(cut, (BoxRect{4, 4, 124, 60}));
    EXPECT_EQ(cut.width(), 120);
    EXPECT_EQ(cut.height(), 56);
}

TEST(CropBox, FramesAndHandlesAroundTheSelection) {
    CropBox c = started(31, 15);
    const tBox& b = c.box();
    EXPECT_EQ(b.oRect, (BoxRect{3, 3, 28, 12}));
    EXPECT_EQ(b.ooRect, (BoxRect{2, 2, 29, 13}));
    EXPECT_EQ(b.SpriteLeft, (BoxRect{0, 4, 7, 11}));
    EXPECT_EQ(b.SpriteTop, (BoxRect{12, 0, 19, 7}));
    EXPECT_EQ(b.SpriteRight, (BoxRect{24, 4, 31, 11}));
    EXPECT_EQ(b.SpriteBottom, (BoxRect{12, 8, 19, 15}));

    c.press(15, 1, true);  // on the top handle
    QImage pic = makeBitmap(31, 15);
    paintStrokes(pic, boxStrokes(c.box()));
    struct Probe {
        int x, y;
        TColor colour;
    } probes[] = {
        {8, 4, kBoxDark},    {8, 3, kBoxLight},  {8, 2, kBoxDark},     {8, 5, 0x000000},
        {20, 10, kBoxDark},  {3, 7, kBoxHandle}, {0, 7, kBoxLight},    {6, 4, kBoxLight},
        {15, 3, kBoxCaught}, {12, 3, kBoxLight}, {15, 11, kBoxHandle}, {27, 7, kBoxHandle},
    };
    for (const Probe& p : probes) EXPECT_EQ(getPixel(pic, p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(CropBox, HandlesCatchOnBothEdgesAndTogether) {
    CropBox c = started(31, 15);
    c.press(7, 11, true);  // SpriteLeft's Right and Bottom values
    EXPECT_TRUE(c.box().SpriteLeftCatch);
    c.release();
    EXPECT_FALSE(c.box().SpriteLeftCatch);
    c.press(7, 12, true);
    EXPECT_FALSE(c.box().SpriteLeftCatch);
    c.press(3, 7, false);  // another button catches nothing
    EXPECT_FALSE(c.box().SpriteLeftCatch);
    // At 7 x 7 the left and top handles overlap, and a press there catches both.
    c.move(27, 7, false);
    c.press(27, 7, true);
    dragTo(c, 0, 7);
    c.release();
    EXPECT_EQ(c.box().aRect, (BoxRect{4, 4, 11, 11}));
    c.press(5, 5, true);
    EXPECT_TRUE(c.box().SpriteLeftCatch);
    EXPECT_TRUE(c.box().SpriteTopCatch);
    EXPECT_FALSE(c.box().SpriteRightCatch);
    EXPECT_FALSE(c.box().SpriteBottomCatch);
}

TEST(CropBox, DraggedEdgesStopAtThePictureAndSevenPixels) {
    CropBox c = started(128, 64, 3, 32);  // on the left handle
    c.press(3, 32, true);
    dragTo(c, 200, 32);
    EXPECT_EQ(c.box().aRect.Left, 124 - 7);
    dragTo(c, -50, 32);
    EXPECT_EQ(c.box().aRect.Left, 0);
    c.release();
    // The right handle, now on the middle frame at x = 124.
    c.move(124, 32, false);
    c.press(124, 32, true);
    dragTo(c, 500, 32);
    EXPECT_EQ(c.box().aRect.Right, 128);
    dragTo(c, -500, 32);
    EXPECT_EQ(c.box().aRect.Right, 7);
    c.release();
    // Top and bottom alike.
    c.move(3, 3, false);
    const int midX = c.box().SpriteTop.Left + 3;
    c.move(midX, 3, false);
    c.press(midX, 3, true);
    dragTo(c, midX, 100);
    EXPECT_EQ(c.box().aRect.Top, 60 - 7);
    dragTo(c, midX, -100);
    EXPECT_EQ(c.box().aRect.Top, 0);
}

TEST(CropBox, MovedBoxKeepsOnePixelInsideAndDropsAStepThatWouldPassIt) {
    CropBox c = started(128, 64, 60, 30);  // inside, away from the handles
    c.press(60, 30, true);
    dragTo(c, 59, 30);
    EXPECT_EQ(c.box().aRect, (BoxRect{3, 4, 123, 60}));
    dragTo(c, 56, 30);  // a step of -3 from Left 3 is dropped whole
    EXPECT_EQ(c.box().aRect.Left, 3);
    dragTo(c, 54, 30);  // -2 brings it to 1
    EXPECT_EQ(c.box().aRect, (BoxRect{1, 4, 121, 60}));
    dragTo(c, 60, 40);  // right by 6; down by 10 would pass the bottom
    EXPECT_EQ(c.box().aRect, (BoxRect{7, 4, 127, 60}));
    dragTo(c, 61, 40);  // Right would reach 128
    EXPECT_EQ(c.box().aRect.Right, 127);
    // Outside the box, away from the handles, a drag still moves it.
    c.move(2, 62, false);
    dragTo(c, 1, 61);
    EXPECT_EQ(c.box().aRect, (BoxRect{6, 3, 126, 59}));
}

TEST(CropBox, OnlyAPlainLeftDragMovesAndHoverSetsTheCursor) {
    CropBox c = started(128, 64, 60, 30);
    const BoxRect before = c.box().aRect;
    // Shift, Ctrl or a second button make the move a hover.
    EXPECT_EQ(c.move(50, 20, false), CropCursor::SizeAll);
    EXPECT_EQ(c.box().aRect, before);
    EXPECT_EQ(c.box().LastX, 50);
    struct Case {
        int x, y;
        CropCursor cursor;
    } cases[] = {
        {124, 60, CropCursor::SizeAll},  // aRect's Right and Bottom count as inside
        {125, 61, CropCursor::Default}, {2, 32, CropCursor::SizeWE},  {127, 32, CropCursor::SizeWE},
        {64, 0, CropCursor::SizeNS},    {64, 63, CropCursor::SizeNS}, {0, 0, CropCursor::Default},
    };
    for (const Case& k : cases) EXPECT_EQ(c.move(k.x, k.y, false), k.cursor) << k.x << "," << k.y;
    EXPECT_EQ(c.move(60, 30, true), std::nullopt);  // a drag sets no cursor
    CropBox off;
    EXPECT_EQ(off.move(5, 6, false), std::nullopt);
    EXPECT_EQ(off.box().LastX, 5);  // the last position follows with crop mode off too
}

TEST(CropBox, OffsetsAddUpOverCuts) {
    CropBox c;
    c.Update_BOX(QSize(100, 60));
    EXPECT_EQ(c.box().aRect, (BoxRect{0, 0, 100, 60}));
    ASSERT_TRUE(c.start(QSize(100, 60)));
    c.move(3, 30, false);  // the left handle
    c.press(3, 30, true);
    dragTo(c, 9, 30);
    c.release();
    c.move(53, 3, false);  // the top handle
    c.press(53, 3, true);
    dragTo(c, 53, 4);
    c.release();
    const BoxRect first = c.finish();
    EXPECT_EQ(first.Left, 10);
    EXPECT_EQ(first.Top, 5);
    ASSERT_TRUE(c.start(QSize(first.width(), first.height())));
    c.move(40, 20, false);
    c.press(40, 20, true);
    dragTo(c, 39, 18);
    c.finish();
    EXPECT_EQ(c.box().offsetX, 13);
    EXPECT_EQ(c.box().offsetY, 7);
    c.Update_BOX(QSize(10, 10));
    EXPECT_EQ(c.box().offsetX, 0);
}

TEST(CropBox, LargerHandlesForAReducedView) {
    CropBox c = started(1000, 600);
    c.setSpriteSize(3 * 4);
    EXPECT_EQ(c.box().SpriteLeft, (BoxRect{4 - 1 - 12, 300 - 12, 4 - 1 + 13, 300 + 13}));
    c.setSpriteSize(1);  // never smaller than the normal handles
    EXPECT_EQ(c.box().SpriteLeft.width(), 7);
}
