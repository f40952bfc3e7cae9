/*
 * Tests AnimTab, the animation editor tab. It shows a slot list, a frame strip, and bars for size,
 * frame count, rate and current frame around a PixelEditor that holds one frame of the selected
 * slot. The helpers read and write the active image's animation planes directly, so tests can seed
 * frames and check what the tab wrote back. Strokes reach the record through a sync driven by
 * AnimTimer (syncTick), which a SyncHold blocks. Playback steps come from AnimateTimer
 * (AnimateTimerTimer). Tests call both directly, so each step and each write happens at a known
 * point. The last tests run the tab inside the main window to cover loads, saves and tab changes.
 */
#include "editors/animtab.h"

#include "app/mainform.h"
#include "editors/animfiles.h"
#include "editors/slotcodec.h"
#include "image/bitmap.h"
#include "image/imagetraits.h"
#include "image/newimage.h"
#include "support/controls.h"
#include "support/editing.h"
#include "support/editordialogs.h"
#include "support/filebytes.h"
#include "support/mainwindow.h"
#include "support/newimages.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <random>

using namespace vorn;
using vorn::test::control;
using vorn::test::penClick;

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;

// Plane `plane` of animation slot `slot` of the active image.
u8* planeOf(FlashState& s, int slot, int plane = 0) {
    // Takes the plane pointer from whichever image type the current mode selects.
    u8* p = nullptr;
    withActiveImage(s, [&](auto& img) { p = planesOf(img.anim[slot])[std::size_t(plane)]; });
    return p;
}

bool litAt(FlashState& s, int slot, int frame, int x, int y) {
    // A frame plane stores 32 bytes per 8-pixel column, one per row, with the most significant bit
    // leftmost. Pixel (11, 5) is byte 1 × 32 + 5 = 37, bit 0x80 >> 3 = 0x10.
    return (planeOf(s, slot)[frame * kFramePlaneBytes + (x / 8) * 32 + y] >> (7 - x % 8)) & 1;
}

void setBit(FlashState& s, int slot, int frame, int x, int y) {
    planeOf(s, slot)[frame * kFramePlaneBytes + (x / 8) * 32 + y] |= u8(0x80 >> (x % 8));
}

// Frame `f` of slot `slot` marked by one lit pixel at (f, f) in plane 0.
void markFrames(FlashState& s, int slot, int frames) {
    for (int f = 0; f < frames; ++f) setBit(s, slot, f, f, f);
}

// Every field is truncated to a byte, so tests can also write values outside the bars' ranges.
void setSlot(FlashState& s, int slot, int w, int h, int frames, int rate) {
    withActiveImage(s, [&](auto& img) {
        auto& a = img.anim[slot];
        a.sizeX = u8(w);
        a.sizeY = u8(h);
        a.frames = u8(frames);
        a.rate = u8(rate);
    });
}

// The raw bytes of one slot record, header and planes included.
QByteArray slotBytes(FlashState& s, int slot) {
    QByteArray out;
    withActiveImage(s, [&](const auto& img) {
        out = QByteArray(reinterpret_cast<const char*>(&img.anim[slot]), sizeof(img.anim[slot]));
    });
    return out;
}

QByteArray frameBytes(FlashState& s, int slot, int frame) {
    return QByteArray(reinterpret_cast<const char*>(planeOf(s, slot) + frame * kFramePlaneBytes), kFramePlaneBytes);
}

QByteArray imageBytes(FlashState& s) {
    const auto b = activeImageBytes(s);
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

// A tab on its own, over the three new images in colour mode.
class AnimTabTest : public ::testing::Test {
protected:
    std::unique_ptr<FlashState> state = test::newImages(kModeColor);
    test::ScriptedPrompts prompts{test::ScriptedPrompts::Mode::Strict};
    EditorHooks hooks{*state};
    test::EditorDialogs dialogs{prompts};
    std::unique_ptr<AnimTab> tab;

    // The tab is registered as the animation editor so that hook flushes reach it. The refresh
    // loads slot 0 into the editor.
    void SetUp() override {
        tab = std::make_unique<AnimTab>(*state, prompts, hooks, dialogs.text, dialogs.colours);
        hooks.registerEditor(EditorRole::Anim, tab.get());
        tab->resize(1100, 650);
        tab->refreshFlash();
    }
    // The timers are stopped so they cannot fire once the test body is done.
    void TearDown() override {
        control<QTimer>(*tab, "AnimTimer")->stop();
        control<QTimer>(*tab, "AnimateTimer")->stop();
    }
    void useMode(ColorMode m) {
        state->setColorMode(m);
        tab->refreshFlash();
    }
    PixelEditor& ed() { return tab->editor(); }
    QImage& bmp() { return ed().bitmap(); }
    // The shown frame, the strip, the bar and the frame number agree on `frame`.
    void expectCurrentFrame(int frame) {
        EXPECT_EQ(tab->currentFrames()[std::size_t(tab->selectedSlot())], frame);
        EXPECT_EQ(tab->stripColumn(), frame);
        EXPECT_EQ(control<QScrollBar>(*tab, "sbAnimFrame")->value(), frame);
        EXPECT_EQ(control<QLabel>(*tab, "PanelAnimFrame")->text(), QString::number(frame + 1));
        QImage stored;
        // The stored frame, rendered the same way the tab renders it, for comparison with the
        // editor's picture.
        AnimMakeBitmap(*state, stored, tab->selectedSlot(), frame);
        EXPECT_EQ(bmp(), stored) << "the working picture is frame " << frame;
    }
};

}  // namespace

TEST(AnimTabStartTest, StartsWithTheDesignValues) {
    // The tab is built on a state that was never reset, so the values checked here come from the
    // tab itself.
    auto state = FlashState::create();  // before the image resets: mono, all zero
    test::ScriptedPrompts prompts(test::ScriptedPrompts::Mode::Strict);
    EditorHooks hooks{*state};
    test::EditorDialogs dialogs{prompts};
    AnimTab tab(*state, prompts, hooks, dialogs.text, dialogs.colours);

    EXPECT_EQ(tab.selectedSlot(), 0);
    for (int f : tab.currentFrames()) ASSERT_EQ(f, 0);
    EXPECT_EQ(tab.editor().bitmap(), makeBitmap(64, 32));
    EXPECT_EQ(tab.editor().rec().width, 64);
    EXPECT_EQ(tab.editor().rec().height, 32);
    EXPECT_EQ(tab.editor().rec().fcolor, kWhite);
    EXPECT_EQ(tab.editor().rec().bcolor, 0x000000u);
    EXPECT_EQ(tab.editor().rec().func, int(ToolPen));
    EXPECT_EQ(control<QLabel>(tab, "lPosY")->text(), "Pox Y: ?");
    EXPECT_EQ(tab.editor().undoStack().pos(), 2);  // the reset's base snapshot and one more

    // The all-zero state is in mono mode, which has 30 slot rows. Row numbers start at 1.
    EXPECT_EQ(control<QTableWidget>(tab, "sgAnim")->rowCount(), 30);
    EXPECT_EQ(tab.Row(), 1);
    const std::array<int, 3> widths{32, 90, 90};
    for (int c = 0; c < 3; ++c) EXPECT_EQ(control<QTableWidget>(tab, "sgAnim")->columnWidth(c), widths[std::size_t(c)]);
    EXPECT_EQ(control<QTableWidget>(tab, "sgAnim")->horizontalHeaderItem(2)->text(), "Anim");
    EXPECT_EQ(control<QScrollBar>(tab, "sbWidthAnim")->value(), 64);
    EXPECT_EQ(control<QScrollBar>(tab, "sbHeightAnim")->value(), 32);
    EXPECT_EQ(control<QLabel>(tab, "lAnimX")->text(), "64 pix");
    EXPECT_EQ(control<QLabel>(tab, "lAnimY")->text(), "32 pix");
    // The frame-count bar starts at 50 and the rate bar at 25, with its label in the unit form.
    EXPECT_EQ(control<QScrollBar>(tab, "sbFrameCount")->value(), 50);
    EXPECT_EQ(control<QLabel>(tab, "lFrameCount")->text(), "50");
    EXPECT_EQ(control<QScrollBar>(tab, "sbFrameRate")->value(), 25);
    EXPECT_EQ(control<QLabel>(tab, "lFrameRate")->text(), "25/[s]");

    // Before the first selection the strip never offers a frame a slot does not hold.
    EXPECT_LE(control<QTableWidget>(tab, "sgFramesAnim")->columnCount(), kAnimFrames);
    EXPECT_EQ(control<QScrollBar>(tab, "sbAnimFrame")->maximum(),
              control<QTableWidget>(tab, "sgFramesAnim")->columnCount() - 1);
    EXPECT_EQ(control<QScrollBar>(tab, "sbAnimFrame")->value(), 0);
    EXPECT_EQ(tab.stripColumn(), 0);
    EXPECT_EQ(control<QLabel>(tab, "PanelAnimFrame")->text(), "1");
    EXPECT_EQ(control<QTableWidget>(tab, "sgFramesAnim")->columnWidth(0), 70);
    EXPECT_EQ(control<QTableWidget>(tab, "sgFramesAnim")->rowHeight(0), 24);
    EXPECT_EQ(control<QTableWidget>(tab, "sgFramesAnim")->rowHeight(1), 42);

    // Neither timer runs at start. The sync period is 250 ms, and the playback interval of 40 ms
    // is 1000 / 25.
    EXPECT_FALSE(control<QTimer>(tab, "AnimTimer")->isActive());
    EXPECT_EQ(control<QTimer>(tab, "AnimTimer")->interval(), 250);
    EXPECT_FALSE(control<QTimer>(tab, "AnimateTimer")->isActive());
    EXPECT_EQ(control<QTimer>(tab, "AnimateTimer")->interval(), 40);
    EXPECT_EQ(control<QPushButton>(tab, "btnAnimImport")->text(), "Import frame");
    EXPECT_FALSE(control<QPushButton>(tab, "btnAnimImport")->isEnabled());
    EXPECT_EQ(control<QPushButton>(tab, "btnImportAnimation")->text(), "Import anim");
    EXPECT_FALSE(control<QPushButton>(tab, "btnImportAnimation")->isEnabled());
    EXPECT_FALSE(state->EditAnim);
}

TEST_F(AnimTabTest, RefreshShowsFrameZeroOfSlotZeroAndTheSlotsCountAndRate) {
    setSlot(*state, 0, 40, 20, 4, 7);
    markFrames(*state, 0, 4);
    // The stroke marks the animation as edited and starts the sync timer.
    penClick(ed(), {9, 9});
    ASSERT_TRUE(state->EditAnim);
    ASSERT_TRUE(control<QTimer>(*tab, "AnimTimer")->isActive());
    tab->refreshFlash();  // the slot stands for a replaced image
    EXPECT_FALSE(litAt(*state, 0, 0, 9, 9)) << "nothing of the old picture reached the new record";
    EXPECT_FALSE(state->EditAnim);
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(tab->Row(), 1);
    EXPECT_EQ(bmp().size(), QSize(40, 20));
    EXPECT_EQ(control<QScrollBar>(*tab, "sbWidthAnim")->value(), 40);
    EXPECT_EQ(control<QLabel>(*tab, "lAnimY")->text(), "20 pix");
    EXPECT_EQ(ed().rec().width, 40);
    // The bars and labels follow slot 0's record: 40 by 20, 4 frames, rate 7.
    EXPECT_EQ(control<QScrollBar>(*tab, "sbFrameCount")->value(), 4);
    EXPECT_EQ(control<QLabel>(*tab, "lFrameCount")->text(), "4");
    EXPECT_EQ(control<QScrollBar>(*tab, "sbFrameRate")->value(), 7);
    EXPECT_EQ(control<QLabel>(*tab, "lFrameRate")->text(), "7");  // the bare number after a reset
    EXPECT_EQ(control<QTableWidget>(*tab, "sgFramesAnim")->columnCount(), 4);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbAnimFrame")->maximum(), 3);
    expectCurrentFrame(0);
    // The refresh gives a fresh history of one entry, against two after construction.
    EXPECT_EQ(ed().undoStack().pos(), 1);
}

TEST_F(AnimTabTest, RateTenPlaysEveryHundredMillisecondsThroughTheFrames) {
    useMode(kModeMono);
    setSlot(*state, 1, 64, 32, 3, 10);
    markFrames(*state, 1, 3);
    // Row 2 is slot 1.
    tab->setRow(2);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbFrameRate")->value(), 10);
    EXPECT_EQ(control<QLabel>(*tab, "lFrameRate")->text(), "10");
    // The playback interval is 1000 / rate ms, so rate 10 gives 100 ms and rate 25 gives 40 ms.
    EXPECT_EQ(control<QTimer>(*tab, "AnimateTimer")->interval(), 100);

    const QByteArray before = slotBytes(*state, 1);
    control<QToolButton>(*tab, "btnPlayAnimation")->click();
    EXPECT_TRUE(control<QTimer>(*tab, "AnimateTimer")->isActive());
    EXPECT_EQ(control<QTimer>(*tab, "AnimateTimer")->interval(), 100);
    EXPECT_EQ(ed().undoStack().pos(), 1);
    // After the last frame, 2, the playback wraps to frame 0.
    for (int frame : {0, 1, 2, 0, 1}) {
        tab->AnimateTimerTimer();
        expectCurrentFrame(frame);
    }
    EXPECT_EQ(slotBytes(*state, 1), before) << "playback writes nothing";

    // The bar moved by the user: the label gets its unit, a running preview its new pace.
    control<QScrollBar>(*tab, "sbFrameRate")->setValue(20);
    // Moving the bar away and back makes sure a change signal fires even though the value ends
    // where it started.
    control<QScrollBar>(*tab, "sbFrameRate")->setValue(10);
    EXPECT_EQ(control<QLabel>(*tab, "lFrameRate")->text(), "10/[s]");
    EXPECT_EQ(state->flashMono.anim[1].rate, 10);
    EXPECT_TRUE(control<QTimer>(*tab, "AnimateTimer")->isActive());
    EXPECT_EQ(control<QTimer>(*tab, "AnimateTimer")->interval(), 100);

    control<QToolButton>(*tab, "btnStopAnimation")->click();
    EXPECT_FALSE(control<QTimer>(*tab, "AnimateTimer")->isActive());
    // Stopping keeps the frame shown by the last of the five steps.
    expectCurrentFrame(1);
}

// A playback step repaints only what the frame changes: the window must show what a repaint of
// everything shows, and the canvas the frame itself. Frames that differ everywhere, in one byte,
// not at all, a stroke written to its frame as the step leaves it, and enough frames for the
// strip to scroll along and the playback to wrap.
TEST_F(AnimTabTest, PlaybackStepsShowWhatARepaintOfEverythingShows) {
    constexpr int kFrames = 20;
    setSlot(*state, 0, 64, 32, kFrames, 25);
    // A fixed seed keeps the random frames the same on every run.
    std::mt19937 random(5);
    for (int plane = 0; plane < 3; ++plane) {
        u8* p = planeOf(*state, 0, plane);
        for (int i = 0; i < kFrames * kFramePlaneBytes; ++i) p[i] = u8(random());
        // Frames 2 and 3 are copies of frame 1 and frame 4 is blank, so some steps change nothing
        // on screen.
        std::copy_n(p + kFramePlaneBytes, kFramePlaneBytes, p + 2 * kFramePlaneBytes);
        std::copy_n(p + kFramePlaneBytes, kFramePlaneBytes, p + 3 * kFramePlaneBytes);
        std::fill_n(p + 4 * kFramePlaneBytes, kFramePlaneBytes, u8(0));
    }
    // One bit flipped in plane 1 makes frames 1 and 2 differ in a single byte.
    planeOf(*state, 0, 1)[2 * kFramePlaneBytes + 77] ^= 0x10;
    tab->refreshFlash();
    tab->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
    const auto shown = [&] { return tab->screen()->grabWindow(tab->winId()).toImage(); };

    // The strip's picture row is row 1 and columns are frames, so this selects frame 3.
    control<QTableWidget>(*tab, "sgFramesAnim")->setCurrentCell(1, 3);
    penClick(ed(), {40, 20});  // the sync runs: the first step writes the stroke into frame 3
    control<QToolButton>(*tab, "btnPlayAnimation")->click();
    control<QTimer>(*tab, "AnimateTimer")->stop();  // the steps come from here, one at a time
    // Two more steps than frames, so the playback wraps back past frame 0.
    for (int step = 0; step < kFrames + 2; ++step) {
        tab->AnimateTimerTimer();
        control<QTimer>(*tab, "AnimTimer")->stop();  // its repaint of everything would hide what a step leaves out
        QCoreApplication::processEvents();
        const int frame = tab->currentFrames()[0];
        QImage stored;
        AnimMakeBitmap(*state, stored, 0, frame);
        // The canvas must equal a full render of the stored frame at the editor's current zoom.
        const int zoom = ed().rec().Wspolczynnik;
        QImage whole = makeViewBitmap(64, 32, zoom);
        renderView(whole, stored, 64, 32, zoom);
        EXPECT_EQ(ed().viewBitmap(), whole) << "step " << step << ", frame " << frame;
        // The window as the step left it, compared against a grab taken after every child widget
        // is repainted.
        const QImage partly = shown();
        for (QWidget* w : tab->findChildren<QWidget*>()) w->update();
        tab->update();
        QCoreApplication::processEvents();
        EXPECT_EQ(partly, shown()) << "step " << step << ", frame " << frame;
    }
    // Twenty 70-pixel columns do not fit in the strip, so it had to scroll.
    EXPECT_GT(control<QTableWidget>(*tab, "sgFramesAnim")->horizontalScrollBar()->maximum(), 0) << "the strip scrolled";
    EXPECT_TRUE(litAt(*state, 0, 3, 40, 20));
}

TEST_F(AnimTabTest, FrameCountFiveToThreeAndBackKeepsTheFrames) {
    setSlot(*state, 0, 64, 32, 5, 25);
    markFrames(*state, 0, 5);
    tab->refreshFlash();
    const QByteArray frame3 = frameBytes(*state, 0, 3), frame4 = frameBytes(*state, 0, 4);
    // Playback is running, so the count change below has to stop it.
    control<QToolButton>(*tab, "btnPlayAnimation")->click();

    control<QScrollBar>(*tab, "sbFrameCount")->setValue(3);
    EXPECT_FALSE(control<QTimer>(*tab, "AnimateTimer")->isActive());
    EXPECT_EQ(state->flashcolor.anim[0].frames, 3);
    EXPECT_EQ(control<QLabel>(*tab, "lFrameCount")->text(), "3");
    EXPECT_EQ(control<QTableWidget>(*tab, "sgFramesAnim")->columnCount(), 3);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbAnimFrame")->maximum(), 2);
    // After the count changes, the tab shows the new last frame, 2.
    expectCurrentFrame(2);
    // Frames beyond the count stay in the record, so raising the count again brings them back.
    EXPECT_EQ(frameBytes(*state, 0, 3), frame3);
    EXPECT_EQ(frameBytes(*state, 0, 4), frame4);

    control<QScrollBar>(*tab, "sbFrameCount")->setValue(5);
    expectCurrentFrame(4);
    // Frame 4's marker at (4, 4) is back in the picture.
    EXPECT_TRUE(getPixel(bmp(), 4, 4) != 0);
    EXPECT_EQ(frameBytes(*state, 0, 3), frame3);

    // Down from a frame beyond the new count: the last frame, with its own undo history.
    penClick(ed(), {33, 3});
    control<QScrollBar>(*tab, "sbFrameCount")->setValue(4);
    expectCurrentFrame(3);
    // The move to another frame starts a fresh history.
    EXPECT_EQ(ed().undoStack().pos(), 1);
    // The stroke on frame 4 was written to the record before the tab left that frame.
    EXPECT_TRUE(litAt(*state, 0, 4, 33, 3));

    // From the last frame down to a count that ends there: that frame stays, with its undo.
    control<QTableWidget>(*tab, "sgFramesAnim")->setCurrentCell(1, 2);
    penClick(ed(), {30, 3});
    const int undoPos = ed().undoStack().pos();
    control<QScrollBar>(*tab, "sbFrameCount")->setValue(3);
    // The frame on screen did not change, so its undo history is kept.
    EXPECT_EQ(ed().undoStack().pos(), undoPos);
    tab->syncTick();
    EXPECT_TRUE(litAt(*state, 0, 2, 30, 3)) << "the sync writes the frame on screen";
    expectCurrentFrame(2);
}

TEST_F(AnimTabTest, PlayOnAOneFrameSlotKeepsShowingThatFrame) {
    ASSERT_EQ(control<QTableWidget>(*tab, "sgFramesAnim")->columnCount(), 1);
    penClick(ed(), {5, 6});
    const QImage drawn = bmp().copy();
    control<QToolButton>(*tab, "btnPlayAnimation")->click();
    for (int i = 0; i < 4; ++i) tab->AnimateTimerTimer();
    // With a single frame, the next playback frame is 0 again.
    EXPECT_EQ(tab->nextPlaybackFrame(), 0);
    // The playback keeps showing the drawn picture and never reloads it from the record.
    EXPECT_EQ(bmp(), drawn);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbAnimFrame")->value(), 0);
    EXPECT_EQ(control<QLabel>(*tab, "PanelAnimFrame")->text(), "1");
}

TEST_F(AnimTabTest, ASlotShowsItsRememberedFrameOrWithAnotherCountItsLast) {
    setSlot(*state, 0, 64, 32, 3, 25);
    setSlot(*state, 1, 64, 32, 3, 25);
    setSlot(*state, 2, 32, 16, 5, 12);
    for (int s = 0; s < 3; ++s) markFrames(*state, s, 5);
    tab->refreshFlash();
    control<QTableWidget>(*tab, "sgFramesAnim")->setCurrentCell(1, 1);  // frame 2 of slot 0
    expectCurrentFrame(1);
    penClick(ed(), {40, 1});
    ASSERT_TRUE(state->EditAnim);

    tab->setRow(2);  // same count: the slot's remembered frame, no question
    EXPECT_TRUE(prompts.questions.isEmpty());
    // Leaving slot 0 writes the stroke to the record, which clears the edit flag.
    EXPECT_FALSE(state->EditAnim);
    EXPECT_EQ(tab->selectedSlot(), 1);
    expectCurrentFrame(0);
    // Slot 1 now remembers frame 2.
    control<QTableWidget>(*tab, "sgFramesAnim")->setCurrentCell(1, 2);

    tab->setRow(1);
    expectCurrentFrame(1);
    EXPECT_TRUE(litAt(*state, 0, 1, 40, 1));

    tab->setRow(3);  // another count: its last frame
    expectCurrentFrame(4);
    // Slot 2 is 32 by 16 with 5 frames, so its last frame is 4.
    EXPECT_EQ(bmp().size(), QSize(32, 16));
    EXPECT_EQ(control<QLabel>(*tab, "lFrameRate")->text(), "12");
    EXPECT_EQ(control<QLabel>(*tab, "lFrameCount")->text(), "5");
    tab->setRow(2);
    expectCurrentFrame(2);

    // The strip already on the last column of the new count, another frame remembered.
    tab->setRow(3);
    control<QTableWidget>(*tab, "sgFramesAnim")->setCurrentCell(1, 2);
    tab->setRow(1);
    // Slot 0's count (3) differs from slot 2's (5), so it shows its last frame, 2, and not the
    // frame 1 it remembered.
    expectCurrentFrame(2);

    // A remembered frame beyond the slot's count (left from another image) gives its last.
    setSlot(*state, 1, 64, 32, 41, 25);
    tab->setRow(2);
    // Slot 1 remembers frame 40 while its count is 41.
    control<QScrollBar>(*tab, "sbAnimFrame")->setValue(40);
    setSlot(*state, 1, 64, 32, 3, 25);
    tab->refreshFlash();  // the other image replaced
    tab->setRow(2);
    // After the replacement, the remembered frame 40 is beyond the count of 3, so the last frame,
    // 2, is shown.
    expectCurrentFrame(2);
}

TEST_F(AnimTabTest, UndoGoesBackToTheFrameAsItWasShown) {
    setSlot(*state, 0, 64, 32, 3, 25);
    setSlot(*state, 1, 64, 32, 3, 25);
    markFrames(*state, 0, 3);
    markFrames(*state, 1, 3);
    // An extra pixel in slot 1, frame 0, so its picture differs from slot 0's frame 0.
    setBit(*state, 1, 0, 60, 30);
    tab->refreshFlash();

    struct Case {
        const char* how;
        std::function<void()> choose;
    };
    const Case cases[] = {
        {"strip click", [&] { control<QTableWidget>(*tab, "sgFramesAnim")->setCurrentCell(1, 2); }},
        {"frame bar", [&] { control<QScrollBar>(*tab, "sbAnimFrame")->setValue(1); }},
        {"slot of the same count", [&] { tab->setRow(tab->Row() == 1 ? 2 : 1); }},
    };
    for (const Case& c : cases) {
        c.choose();
        const QImage chosen = bmp().copy();
        penClick(ed(), {20, 20});
        ASSERT_NE(bmp(), chosen);
        // The first undo goes back to the picture as it was when chosen. The second finds no
        // earlier entry, because the history begins at the choice.
        ed().btnCofnijClick();
        EXPECT_EQ(bmp(), chosen) << c.how;
        ed().btnCofnijClick();
        EXPECT_EQ(prompts.reports.back(), "Undo is impossible to realize.") << c.how;
        EXPECT_FALSE(control<QToolButton>(ed(), "btnCofnij")->isEnabled()) << c.how;
    }
}

TEST_F(AnimTabTest, AStrokeIsWrittenToItsFrameWhenTheFrameChangesBeforeTheNextSync) {
    setSlot(*state, 0, 64, 32, 4, 25);
    tab->refreshFlash();
    control<QTableWidget>(*tab, "sgFramesAnim")->setCurrentCell(1, 1);
    penClick(ed(), {12, 7});
    ASSERT_TRUE(control<QTimer>(*tab, "AnimTimer")->isActive());
    // The frame changes before the sync fires, so the change itself has to write the stroke into
    // frame 1.
    control<QTableWidget>(*tab, "sgFramesAnim")->setCurrentCell(1, 2);  // within the sync period
    EXPECT_TRUE(litAt(*state, 0, 1, 12, 7));
    EXPECT_FALSE(litAt(*state, 0, 2, 12, 7));

    // Stepping through unedited frames with the sync running writes nothing.
    const QByteArray before = imageBytes(*state);
    control<QToolButton>(*tab, "btnPlayAnimation")->click();
    for (int i = 0; i < 6; ++i) tab->AnimateTimerTimer();
    // Playback through frames with no strokes leaves every byte of the image as it was.
    EXPECT_EQ(imageBytes(*state), before);
}

TEST_F(AnimTabTest, SyncWritesTheCurrentFrameOnlyWithoutAHold) {
    setSlot(*state, 0, 64, 32, 3, 25);
    tab->refreshFlash();
    control<QScrollBar>(*tab, "sbAnimFrame")->setValue(2);
    penClick(ed(), {9, 2});
    EXPECT_TRUE(control<QTimer>(*tab, "AnimTimer")->isActive());
    {
        const SyncHold hold(*state);
        // While the hold is active, the tick writes nothing.
        tab->syncTick();
        EXPECT_FALSE(litAt(*state, 0, 2, 9, 2));
    }
    // Once the hold ends, the tick writes the current frame, 2, and no other frame or header
    // field.
    tab->syncTick();
    EXPECT_TRUE(litAt(*state, 0, 2, 9, 2));
    EXPECT_FALSE(litAt(*state, 0, 0, 9, 2));
    EXPECT_EQ(state->flashcolor.anim[0].sizeX, 64);

    // The strip and the list show the record as it is now.
    QImage cell(70, 42, QImage::Format_RGB32);
    cell.fill(Qt::gray);
    QPainter p(&cell);
    tab->drawFrameCell(p, 2, 1, cell.rect(), false);
    p.end();
    // Pixel (9, 2) of the frame lands at (12, 7) in the cell.
    EXPECT_EQ(toTColor(cell.pixel(3 + 9, 5 + 2)), kWhite);  // 64 x 32 centred: (3, 5)
    EXPECT_EQ(toTColor(cell.pixel(3 + 8, 5 + 2)), 0x000000u);
    // (2, 4) lies just outside the centred frame, where the cell has a non-black background.
    EXPECT_NE(toTColor(cell.pixel(2, 4)), 0x000000u);
}

TEST_F(AnimTabTest, FrameImportOfA100x50PictureStoresItsTopLeft64x32) {
    QImage picture = makeBitmap(100, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            if ((x * 7 + y * 3) % 5 == 0) setPixel(picture, x, y, x < 64 && y < 32 ? kRed : kWhite);
    int shown = 0;
    bool accept = true;
    // The callback stands in for the picture dialog. It counts each call and fills the picture
    // only when accepting.
    tab->setImportPicture([&](QImage& b) {
        ++shown;
        if (accept) b = picture;
        return accept;
    });
    ASSERT_TRUE(control<QPushButton>(*tab, "btnAnimImport")->isEnabled());
    setSlot(*state, 0, 64, 32, 3, 25);
    tab->refreshFlash();
    control<QScrollBar>(*tab, "sbAnimFrame")->setValue(1);

    // Over unsaved edits, No ends the command with nothing changed.
    penClick(ed(), {1, 1});
    control<QToolButton>(*tab, "btnPlayAnimation")->click();
    const QImage drawn = bmp().copy();
    // The question over the unsaved stroke is answered No.
    prompts.answers = {false};
    control<QPushButton>(*tab, "btnAnimImport")->click();
    EXPECT_EQ(prompts.questions, QStringList{"Do you want to import animation?"});
    // The playback stops even when the answer is No, before the dialog would open.
    EXPECT_FALSE(control<QTimer>(*tab, "AnimateTimer")->isActive());
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(bmp(), drawn);

    // The bar is moved to 40, and the import sets it back to 64.
    control<QScrollBar>(*tab, "sbWidthAnim")->setValue(40);
    prompts.answers = {true};
    control<QPushButton>(*tab, "btnAnimImport")->click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbWidthAnim")->value(), 64);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbHeightAnim")->value(), 32);
    EXPECT_EQ(control<QLabel>(*tab, "lAnimX")->text(), "64 pix");
    EXPECT_EQ(state->flashcolor.anim[0].sizeX, 64);
    EXPECT_EQ(ed().undoStack().pos(), 1) << "a fresh history based on the imported picture";
    EXPECT_TRUE(state->EditAnim);  // the import leaves the flag alone
    EXPECT_EQ(tab->currentFrames()[0], 1);
    QImage stored;
    AnimMakeBitmap(*state, stored, 0, 1);
    EXPECT_EQ(stored, picture.copy(0, 0, 64, 32));

    // Cancelled: the picture cut to the bars is stored all the same.
    accept = false;
    state->EditAnim = false;
    // The height bar is set to 20 before the cancelled import.
    control<QScrollBar>(*tab, "sbHeightAnim")->setValue(20);
    control<QPushButton>(*tab, "btnAnimImport")->click();
    EXPECT_EQ(shown, 2);
    // This import is cancelled, yet the earlier picture, cut to the bars, is written into frame 1
    // again.
    EXPECT_TRUE(litAt(*state, 0, 1, 0, 0));
    EXPECT_TRUE(litAt(*state, 0, 1, 63, 25)) << "below the bars' height packs as lit";
}

TEST_F(AnimTabTest, AnimationImportShowsFrameZeroOfTheWrittenSlot) {
    ASSERT_FALSE(control<QPushButton>(*tab, "btnImportAnimation")->isEnabled());
    // Slot 1 has 6 frames at rate 9, the rate the import keeps.
    setSlot(*state, 1, 64, 32, 6, 9);
    markFrames(*state, 1, 6);
    tab->setRow(2);
    control<QTableWidget>(*tab, "sgFramesAnim")->setCurrentCell(1, 3);
    penClick(ed(), {50, 20});
    ASSERT_TRUE(control<QTimer>(*tab, "AnimTimer")->isActive());

    bool accept = true;
    int seenSlot = -1;
    bool strokeKept = false;
    // The callback stands in for the animation dialog. It checks that the stroke reached frame 3
    // before the dialog opened. When accepting, it writes a 16 by 8, 4-frame slot with a marker at
    // (15 − f, 7 − f) in frame f.
    tab->setImportAnimation([&](int slot) {
        seenSlot = slot;
        strokeKept = litAt(*state, 1, 3, 50, 20);
        if (accept) {
            setSlot(*state, slot, 16, 8, 4, state->flashcolor.anim[slot].rate);
            std::fill_n(planeOf(*state, slot), kAnimPlaneBytes, u8(0));
            for (int f = 0; f < 4; ++f) setBit(*state, slot, f, 15 - f, 7 - f);
        }
        tab->syncTick();  // the sync keeps ticking while the dialog is open
        return accept;
    });
    ASSERT_TRUE(control<QPushButton>(*tab, "btnImportAnimation")->isEnabled());
    control<QToolButton>(*tab, "btnPlayAnimation")->click();
    control<QPushButton>(*tab, "btnImportAnimation")->click();
    EXPECT_EQ(seenSlot, 1);
    EXPECT_FALSE(control<QTimer>(*tab, "AnimateTimer")->isActive());
    EXPECT_TRUE(strokeKept) << "the stroke before the import reached its frame";
    // Frame 3's new marker is at (15 − 3, 7 − 3).
    EXPECT_TRUE(litAt(*state, 1, 3, 12, 4));
    EXPECT_FALSE(litAt(*state, 1, 3, 50, 20)) << "the old picture was not written over the import";
    // (3, 3) was frame 3's old marker, cleared by the import.
    EXPECT_FALSE(litAt(*state, 1, 3, 3, 3));
    EXPECT_EQ(control<QScrollBar>(*tab, "sbFrameCount")->value(), 4);
    EXPECT_EQ(control<QLabel>(*tab, "lFrameCount")->text(), "4");
    EXPECT_EQ(control<QTableWidget>(*tab, "sgFramesAnim")->columnCount(), 4);
    EXPECT_EQ(control<QLabel>(*tab, "lFrameRate")->text(), "9");
    EXPECT_EQ(state->flashcolor.anim[1].rate, 9);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbWidthAnim")->value(), 16);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbHeightAnim")->value(), 8);
    EXPECT_EQ(ed().rec().width, 16);
    expectCurrentFrame(0);
    tab->syncTick();
    // Frame 0's marker at (15, 7) survives a sync, so the canvas holds the imported frame and not
    // the old picture.
    EXPECT_TRUE(litAt(*state, 1, 0, 15, 7));
    EXPECT_FALSE(litAt(*state, 1, 0, 14, 7));

    // Cancel leaves the slot and still shows its frame 0.
    accept = false;
    control<QTableWidget>(*tab, "sgFramesAnim")->setCurrentCell(1, 2);
    const QByteArray before = slotBytes(*state, 1);
    control<QPushButton>(*tab, "btnImportAnimation")->click();
    EXPECT_EQ(slotBytes(*state, 1), before);
    expectCurrentFrame(0);
}

TEST_F(AnimTabTest, UndoAfterAnImportNeverBringsBackWhatWasShownBefore) {
    // The imported picture: a diagonal in every frame, unlike anything drawn below.
    QImage picture = makeBitmap(64, 32);
    for (int i = 0; i < 32; ++i) setPixel(picture, i, i, kWhite);
    // Every frame import supplies the diagonal picture.
    tab->setImportPicture([&](QImage& b) {
        b = picture;
        return true;
    });
    bool accept = true;
    tab->setImportAnimation([&](int slot) {
        if (accept) {
            std::fill_n(planeOf(*state, slot), kAnimPlaneBytes, u8(0));
            // Each of the 24 frames is written from the diagonal picture.
            for (int f = 0; f < 24; ++f) AnimMakeRAW(*state, picture, slot, f);
        }
        return accept;
    });
    struct Case {
        const char* import;
        int frame;  // drawn on before the import
        bool accept;
        std::function<void()> run;
    };
    // Each case gets its own command that clicks the named button. The name is captured by value,
    // so it stays valid after this lambda returns.
    const auto click = [&](const char* button) { return [&, button] { control<QPushButton>(*tab, button)->click(); }; };
    const Case cases[] = {
        {"Import anim, OK, same frame count", 0, true, click("btnImportAnimation")},
        {"Import anim, OK, from another frame", 5, true, click("btnImportAnimation")},
        {"Import anim, Cancel, from another frame", 5, false, click("btnImportAnimation")},
        {"Import frame, OK", 3, true, click("btnAnimImport")},
    };
    for (const Case& c : cases) {
        setSlot(*state, 0, 64, 32, 24, 25);
        std::fill_n(planeOf(*state, 0), kAnimPlaneBytes, u8(0));
        tab->refreshFlash();
        // The two strokes below are made on this frame, so each case starts with unsaved edits.
        control<QScrollBar>(*tab, "sbAnimFrame")->setValue(c.frame);
        penClick(ed(), {40, 2});
        penClick(ed(), {50, 20});
        accept = c.accept;
        prompts.answers = {true};  // Import frame asks over the unsaved strokes
        c.run();
        prompts.answers.clear();
        const QImage shown = bmp().copy();
        const int frame = tab->currentFrames()[0];

        prompts.reports.clear();
        // A single undo already fails, so the history holds nothing from before the import, in
        // every case.
        ed().btnCofnijClick();
        EXPECT_EQ(bmp(), shown) << c.import;
        EXPECT_EQ(prompts.reports, QStringList{"Undo is impossible to realize."}) << c.import;
        EXPECT_FALSE(control<QToolButton>(ed(), "btnCofnij")->isEnabled()) << c.import;
        tab->syncTick();
        QImage stored;
        AnimMakeBitmap(*state, stored, 0, frame);
        EXPECT_EQ(stored, shown) << c.import << ": nothing from before reached the record";
    }
}

TEST_F(AnimTabTest, RecordsOutsideTheBarsRangesStayInsideTheirSlot) {
    // Slot 0 gets size 0 by 0, 200 frames and rate 0. Slot 1 gets 255 by 255, 0 frames and rate
    // 200. All of these lie outside the bars' ranges.
    setSlot(*state, 0, 0, 0, 200, 0);
    setSlot(*state, 1, 255, 255, 0, 200);
    for (int s : {0, 1}) std::fill_n(planeOf(*state, s), kAnimPlaneBytes, u8(0x5A));
    // Slot 5 and every byte before the animations are recorded, to check that no write strays out
    // of slots 0 and 1.
    const QByteArray untouched = slotBytes(*state, 5);
    const QByteArray head = imageBytes(*state).left(int(offsetof(sflashColor, anim)));

    tab->refreshFlash();
    // 200 frames show as 50, rate 0 as 1, and a 0 by 0 size as the 8 by 8 minimum.
    EXPECT_EQ(control<QTableWidget>(*tab, "sgFramesAnim")->columnCount(), 50);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbFrameCount")->value(), 50);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbFrameRate")->value(), 1);
    EXPECT_EQ(control<QLabel>(*tab, "lFrameRate")->text(), "1");
    EXPECT_EQ(bmp().size(), QSize(8, 8));
    EXPECT_EQ(control<QScrollBar>(*tab, "sbWidthAnim")->value(), 8);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbHeightAnim")->value(), 8);
    control<QScrollBar>(*tab, "sbAnimFrame")->setValue(49);
    expectCurrentFrame(49);
    penClick(ed(), {7, 7});
    tab->syncTick();
    control<QToolButton>(*tab, "btnPlayAnimation")->click();
    // Rate 1 gives a 1000 ms interval.
    EXPECT_EQ(control<QTimer>(*tab, "AnimateTimer")->interval(), 1000);
    // Sixty steps wrap the playback past the 50 shown frames.
    for (int i = 0; i < 60; ++i) tab->AnimateTimerTimer();

    tab->setRow(2);
    // Slot 1's 0 frames show as one, rate 200 as 25, and 255 by 255 as 64 by 32.
    EXPECT_EQ(control<QTableWidget>(*tab, "sgFramesAnim")->columnCount(), 1);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbFrameRate")->value(), 25);
    EXPECT_EQ(bmp().size(), QSize(64, 32));
    expectCurrentFrame(0);
    penClick(ed(), {63, 31});
    tab->syncTick();
    tab->repaintList();
    tab->repaintFrames();

    // A slot too small for the bars, selected while they are at their minimum already.
    setSlot(*state, 3, 3, 0, 1, 25);
    setSlot(*state, 4, 8, 8, 1, 25);
    // Row 5 (slot 4, 8 by 8) puts the bars at their minimum, then row 4 selects slot 3.
    tab->setRow(5);
    tab->setRow(4);
    EXPECT_EQ(bmp().size(), QSize(8, 8)) << "drawn at the bars' size";
    penClick(ed(), {6, 6});
    tab->syncTick();
    // The stroke at (6, 6) is stored in slot 3 even though its record is only 3 wide.
    EXPECT_TRUE(litAt(*state, 3, 0, 6, 6));

    EXPECT_EQ(slotBytes(*state, 5), untouched);
    EXPECT_EQ(imageBytes(*state).left(head.size()), head);
}

// ---- in the main window ----

namespace {

class AnimInMainWindowTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        test::MainWindowTest::SetUp();
        form();
    }
    AnimTab& tab() { return *w->findChild<AnimTab*>(QStringLiteral("AnimTab")); }
    QString writeImage(const FlashState& img, const QString& name) {
        return test::fileWith(home.filePath(name), activeImageBytes(img));
    }
};

}  // namespace

// The list has one row per slot of the active mode: 30 in mono, 15 in dual, 10 in colour.
TEST_F(AnimInMainWindowTest, ListShowsTheSlotsOfTheActiveMode) {
    EXPECT_EQ(tab().parentWidget(), w->findChild<QWidget*>(QStringLiteral("tsAnim")));
    EXPECT_EQ(control<QTableWidget>(tab(), "sgAnim")->rowCount(), 10);
    struct Case {
        ColorMode mode;
        int rows;
    };
    for (const Case& c : {Case{kModeMono, 30}, Case{kModeDual, 15}, Case{kModeColor, 10}, Case{kModeMono, 30}}) {
        // The last row is selected before each switch, so the return to row 1 after the refresh
        // can be seen.
        tab().setRow(control<QTableWidget>(tab(), "sgAnim")->rowCount());
        s->setColorMode(c.mode);  // the Information tab's switch
        w->hooks().RefreshFlash();
        EXPECT_EQ(control<QTableWidget>(tab(), "sgAnim")->rowCount(), c.rows);
        EXPECT_EQ(tab().Row(), 1);
        EXPECT_EQ(tab().selectedSlot(), 0);
    }
    w->commands().mnNewClick();  // New ends in colour mode
    EXPECT_EQ(control<QTableWidget>(tab(), "sgAnim")->rowCount(), 10);
}

TEST_F(AnimInMainWindowTest, AtStartUpTheTabShowsSlotZeroAsSelectingItDoes) {
    struct Shown {
        int anim, row, frame, count, rate, columns, barMax, bar, stripColumn;
        QString countLabel, rateLabel, frameNumber;
        QImage picture;
        QSize bars;
        // The defaulted comparison checks every member, the picture included.
        bool operator==(const Shown&) const = default;
    };
    auto shown = [&] {
        AnimTab& t = tab();
        const auto bar = [&](const char* name) { return control<QScrollBar>(t, name); };
        const auto text = [&](const char* name) { return control<QLabel>(t, name)->text(); };
        return Shown{t.selectedSlot(),
                     t.Row(),
                     t.currentFrames()[0],
                     bar("sbFrameCount")->value(),
                     bar("sbFrameRate")->value(),
                     control<QTableWidget>(t, "sgFramesAnim")->columnCount(),
                     bar("sbAnimFrame")->maximum(),
                     bar("sbAnimFrame")->value(),
                     t.stripColumn(),
                     text("lFrameCount"),
                     text("lFrameRate"),
                     text("PanelAnimFrame"),
                     t.editor().bitmap(),
                     QSize(bar("sbWidthAnim")->value(), bar("sbHeightAnim")->value())};
    };
    const Shown atStart = shown();
    EXPECT_EQ(atStart.count, 1);
    EXPECT_EQ(atStart.columns, 1);
    // Selecting another row and then row 1 again gives the reference state to compare with
    // start-up.
    tab().setRow(2);
    tab().setRow(1);
    const Shown selected = shown();
    EXPECT_TRUE(atStart == selected) << "frame count " << atStart.countLabel.toStdString() << " / "
                                     << selected.countLabel.toStdString() << ", rate "
                                     << atStart.rateLabel.toStdString() << " / " << selected.rateLabel.toStdString();
    EXPECT_EQ(s->flashcolor.anim[0].frames, 1);
}

TEST_F(AnimInMainWindowTest, AfterALoadFrameZeroOfTheLoadedImageKeepsItsPicture) {
    auto other = test::newImages(kModeColor);
    setSlot(*other, 0, 64, 32, 3, 25);
    // Frame 0 of the file's slot 0 carries a scattered pattern.
    for (int x = 0; x < 64; x += 3) setBit(*other, 0, 0, x, (x * 7) % 32);
    const QByteArray wanted = slotBytes(*other, 0);
    const QString path = writeImage(*other, QStringLiteral("a.fvfc"));

    // Row 1 and its second frame selected, a stroke leaves the sync running.
    setSlot(*s, 0, 64, 32, 2, 25);
    w->hooks().RefreshFlash();
    control<QTableWidget>(tab(), "sgFramesAnim")->setCurrentCell(1, 1);
    penClick(tab().editor(), {1, 0});
    ASSERT_TRUE(control<QTimer>(tab(), "AnimTimer")->isActive());

    int ticks = 0;
    // While the load's report is showing, the sync ticks once. It must not write the old stroke
    // over the loaded slot.
    script.onReport = [&](const QString&) {
        tab().syncTick();
        ++ticks;
    };
    w->commands().LoadFlash(path);
    // The load shows one report, so the sync ran once.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(slotBytes(*s, 0), wanted);
    EXPECT_EQ(tab().currentFrames()[0], 0);
    EXPECT_EQ(tab().stripColumn(), 0);
    EXPECT_EQ(control<QTableWidget>(tab(), "sgFramesAnim")->columnCount(), 3);
    QImage shown;
    AnimMakeBitmap(*s, shown, 0, 0);
    EXPECT_EQ(tab().editor().bitmap(), shown);
    tab().syncTick();
    // A later sync still finds nothing to write.
    EXPECT_EQ(slotBytes(*s, 0), wanted);
}

TEST_F(AnimInMainWindowTest, AStrokeOnAFrameChangesExactlyItsBytesInTheSavedFile) {
    setSlot(*s, 0, 64, 32, 4, 25);
    w->hooks().RefreshFlash();
    control<QTableWidget>(tab(), "sgFramesAnim")->setCurrentCell(1, 2);
    const QByteArray before = imageBytes(*s);
    penClick(tab().editor(), {11, 5});  // white: every plane
    ASSERT_TRUE(control<QTimer>(tab(), "AnimTimer")->isActive());
    const QString file = home.filePath(QStringLiteral("anim.fvfc"));
    script.files.push_back(file);
    w->commands().mnSaveFlashAsClick();

    const QByteArray saved = test::readAll(file);
    ASSERT_EQ(saved.size(), before.size());
    QList<qsizetype> changed;
    for (qsizetype i = 0; i < saved.size(); ++i)
        if (saved[i] != before[i]) changed << i;
    const qsizetype slot0 = qsizetype(offsetof(sflashColor, anim));
    // Frame 2 starts at 2 × 256 = 512, and pixel (11, 5) is byte 37 of the frame, so the offset in
    // each plane is 549.
    const qsizetype inPlane = 2 * kFramePlaneBytes + (11 / 8) * 32 + 5;
    QList<qsizetype> expected;
    for (qsizetype plane : {offsetof(sanimcolor, dataR), offsetof(sanimcolor, dataG), offsetof(sanimcolor, dataB)})
        expected << slot0 + plane + inPlane;
    // The stroke changes exactly one byte in each of the three planes and nothing else.
    EXPECT_EQ(changed, expected);
    // 0x10 is bit 0x80 >> 3, for column 11 within its 8-pixel group.
    for (qsizetype i : expected) EXPECT_EQ(u8(saved[i]), 0x10);
}

TEST_F(AnimInMainWindowTest, ChangingTheTabStopsThePlayback) {
    auto* pages = w->findChild<QTabWidget*>(QStringLiteral("MainPageControl"));
    pages->setCurrentWidget(w->findChild<QWidget*>(QStringLiteral("tsAnim")));
    control<QToolButton>(tab(), "btnPlayAnimation")->click();
    ASSERT_TRUE(control<QTimer>(tab(), "AnimateTimer")->isActive());
    // Moving to the logo tab stops the animation playback.
    pages->setCurrentWidget(w->findChild<QWidget*>(QStringLiteral("tsLogo")));
    EXPECT_FALSE(control<QTimer>(tab(), "AnimateTimer")->isActive());
}

TEST_F(AnimInMainWindowTest, CollectionSaveCarriesAStrokeMadeJustBefore) {
    AnimFileCommands& files = tab().files();
    // The collection commands start in the program's own folder, and their buttons sit in the
    // gbFunction group.
    EXPECT_EQ(files.startFolder(), w->myPath());
    EXPECT_EQ(control<QPushButton>(tab(), "btnSaveAnims")->parentWidget(),
              static_cast<QWidget*>(control<QGroupBox>(tab(), "gbFunction")));
    // The stroke is not yet synced when the save is clicked.
    penClick(tab().editor(), {0, 0});
    const QString file = home.filePath(QStringLiteral("all.animsc"));
    script.files.push_back(file);
    control<QPushButton>(tab(), "btnSaveAnims")->click();
    const QByteArray saved = test::readAll(file);
    ASSERT_EQ(saved.size(), qsizetype(sizeof s->flashcolor.anim));
    // Pixel (0, 0) is the top bit of the first dataR byte of slot 0, so the save flushed the
    // stroke first.
    EXPECT_EQ(u8(saved[qsizetype(offsetof(sanimcolor, dataR))]), 0x80);
}
