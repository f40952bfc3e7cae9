/*
 * Tests UndoStack, which keeps snapshots of a picture in numbered slots. add stores the picture
 * after a stroke, and undo and redo copy a slot back into the picture and move pos. newest marks
 * the last slot redo can reach. Undo from pos 2 restores slot 1, while undo from pos 1 finds
 * nothing, so the starting picture must be added as a base to be restorable. check compares pos,
 * newest and both enabled flags after each step.
 */
#include "editors/undostack.h"

#include "editors/drawtools.h"
#include "image/bitmap.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// A picture marked with value v at (0, 0).
QImage picture(TColor v) {
    // Only (0,0) of the 128x64 picture is marked, so that one pixel tells the snapshots apart.
    QImage img = makeBitmap(128, 64);
    setPixel(img, 0, 0, v);
    return img;
}

struct Expect {
    int pos, newest;
    bool undoOn, redoOn;
};

void check(const UndoStack& u, Expect e, const char* step) {
    EXPECT_EQ(u.pos(), e.pos) << step;
    EXPECT_EQ(u.newest(), e.newest) << step;
    EXPECT_EQ(u.undoEnabled(), e.undoOn) << step;
    EXPECT_EQ(u.redoEnabled(), e.redoOn) << step;
}

}  // namespace

TEST(UndoStack, OneStrokeAfterAResetCannotBeUndone) {
    UndoStack u(128, 64);
    u.clear();
    check(u, {0, 0, false, false}, "reset");
    QImage bmp = picture(1);
    EXPECT_TRUE(u.add(bmp));  // slot 1 holds the picture after the stroke
    check(u, {1, 1, true, false}, "stroke");
    EXPECT_FALSE(u.undo(bmp));
    EXPECT_EQ(getPixel(bmp, 0, 0), 1u);
    // After the failed undo the flags show undo off and redo on while pos and newest stay 1; the
    // failed redo then turns them back.
    check(u, {1, 1, false, true}, "undo finds nothing");
    EXPECT_FALSE(u.redo(bmp));
    EXPECT_EQ(getPixel(bmp, 0, 0), 1u);
    check(u, {1, 1, true, false}, "redo finds nothing");
}

TEST(UndoStack, BaseSnapshotMakesTheResetStateRestorable) {
    UndoStack u(64, 32);
    QImage bmp = makeBitmap(64, 32);
    u.clear();
    // Adding the untouched picture right after clear stores it as the base in slot 1.
    u.add(bmp);  // the animation reset's base
    setPixel(bmp, 0, 0, 7);
    u.add(bmp);
    check(u, {2, 2, true, false}, "stroke");
    EXPECT_TRUE(u.undo(bmp));
    EXPECT_EQ(getPixel(bmp, 0, 0), 0u);
    check(u, {1, 2, true, true}, "undo restored the base");
    EXPECT_FALSE(u.undo(bmp));
    check(u, {1, 2, false, true}, "undo below the base");
    EXPECT_TRUE(u.redo(bmp));
    EXPECT_EQ(getPixel(bmp, 0, 0), 7u);
    check(u, {2, 2, true, true}, "redo restored");
}

TEST(UndoStack, NewSnapshotDiscardsTheUndoneStates) {
    UndoStack u(128, 64);
    QImage bmp;
    for (TColor v : {1u, 2u, 3u}) u.add(picture(v));
    bmp = picture(3);
    EXPECT_TRUE(u.undo(bmp));
    EXPECT_TRUE(u.undo(bmp));
    EXPECT_EQ(getPixel(bmp, 0, 0), 1u);
    check(u, {1, 3, true, true}, "undo twice");
    // A new snapshot after two undos sets newest to the new pos, so the state marked 3 can no
    // longer be redone.
    u.add(picture(4));
    check(u, {2, 2, true, false}, "new stroke");
    EXPECT_FALSE(u.redo(bmp));
    check(u, {2, 2, true, false}, "nothing to redo");
}

TEST(UndoStack, TheHundredAndTwentyEighthSnapshotIsRefused) {
    UndoStack u(128, 64);
    // 127 snapshots fill the stack; the 128th add returns false and moves neither pos nor newest.
    for (int i = 1; i <= 127; ++i) ASSERT_TRUE(u.add(picture(TColor(i))));
    check(u, {127, 127, true, false}, "full");
    EXPECT_FALSE(u.add(picture(128)));
    check(u, {127, 127, true, false}, "overflow");
    EXPECT_EQ(getPixel(u.slot(127), 0, 0), 127u);  // the stored snapshots stay
    QImage bmp = picture(0);
    EXPECT_TRUE(u.undo(bmp));
    EXPECT_EQ(getPixel(bmp, 0, 0), 126u);
    // After one undo pos is 126, so this add lands in slot 127 again.
    EXPECT_TRUE(u.add(picture(200)));  // room again after Undo
    check(u, {127, 127, true, false}, "after undo");
}

TEST(UndoStack, SmallerPictureReadsAndWritesOnlyItsOwnArea) {
    UndoStack u(128, 64);
    QImage small = makeBitmap(10, 8);
    fillPicture(small, 0x00FF00);
    u.add(small);
    u.add(makeBitmap(10, 8));
    EXPECT_TRUE(u.undo(small));
    EXPECT_EQ(small.size(), QSize(10, 8));
    EXPECT_EQ(getPixel(small, 9, 7), 0x00FF00u);
    // The slot is 128x64, but only its 10x8 area was written, so (10,0) keeps 0.
    EXPECT_EQ(getPixel(u.slot(1), 10, 0), 0u);
}
