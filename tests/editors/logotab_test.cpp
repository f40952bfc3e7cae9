/*
 * Tests the logo tab: its list of slots, the pixel editor that shows the selected slot, and the
 * timer-driven sync that writes the editor's working picture back into the slot record. The
 * fixture builds a LogoTab over new images in all three modes, with the colour image active at the
 * end. ScriptedPrompts answers questions from a queue and answers Yes when none is queued. Helpers
 * read and write plane 0 of a slot of the active image through withActiveImage, in groups of eight
 * columns by 64 rows. The later tests run the tab inside the main window to check mode switches,
 * refreshes and loading an image file while a sync is pending.
 */
#include "editors/logotab.h"

#include "app/mainform.h"
#include "editors/colordialog.h"
#include "editors/modal.h"
#include "editors/slotcodec.h"
#include "image/bitmap.h"
#include "image/imagetraits.h"
#include "image/newimage.h"
#include "support/controls.h"
#include "support/editing.h"
#include "support/editordialogs.h"
#include "support/filebytes.h"
#include "support/mainwindow.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstring>

using namespace vorn;
using vorn::test::control;
using vorn::test::penClick;

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;
// The question asked before leaving a row that has unsaved edits.
const QString kEditQuestion = QStringLiteral("Do you want edit selected logo?");

// Lit bit of plane 0 of logo slot `slot` of the active image at (x, y).
bool litAt(const FlashState& s, int slot, int x, int y) {
    bool lit = false;
    // The generic lambda receives the image of the active mode, so the helpers apply to mono, dual
    // and colour slots alike.
    withActiveImage(s, [&](const auto& img) {
        const u8* plane = planesOf(img.logo[slot])[0];
        // Bit 7 - x % 8 of byte (x / 8) * 64 + y: x = 9, y = 2 is byte 66, bit 6.
        lit = (plane[(x / 8) * 64 + y] >> (7 - x % 8)) & 1;
    });
    return lit;
}

// Columns [x0, x1) of the whole plane height lit (true) or unlit (false) in every pixel.
bool columnsAre(const FlashState& s, int slot, int x0, int x1, int rows, bool lit) {
    for (int x = x0; x < x1; ++x)
        for (int y = 0; y < rows; ++y)
            if (litAt(s, slot, x, y) != lit) return false;
    return true;
}

void setSlotSize(FlashState& s, int slot, int w, int h) {
    withActiveImage(s, [&](auto& img) {
        img.logo[slot].sizeX = u8(w);
        img.logo[slot].sizeY = u8(h);
    });
}

void setBit(FlashState& s, int slot, int x, int y) {
    withActiveImage(s, [&](auto& img) { planesOf(img.logo[slot])[0][(x / 8) * 64 + y] |= u8(0x80 >> (x % 8)); });
}

QByteArray slotBytes(const FlashState& s, int slot) {
    QByteArray out;
    withActiveImage(s, [&](const auto& img) {
        // Copies the whole slot record, sizes and planes, for byte comparison.
        out = QByteArray(reinterpret_cast<const char*>(&img.logo[slot]), sizeof(img.logo[slot]));
    });
    return out;
}

// A tab on its own, over a new colour image.
class LogoTabTest : public ::testing::Test {
protected:
    std::unique_ptr<FlashState> state = FlashState::create();
    test::ScriptedPrompts prompts;
    EditorHooks hooks{*state};
    test::EditorDialogs dialogs{prompts};
    std::unique_ptr<LogoTab> tab;

    void SetUp() override {
        tab = std::make_unique<LogoTab>(*state, prompts, hooks, dialogs.text, dialogs.colours, dialogs.preview);
        hooks.registerEditor(EditorRole::Logo, tab.get());
        tab->resize(1100, 650);
        for (ColorMode m : {kModeMono, kModeDual, kModeColor}) newImage(m);
        tab->refreshFlash();
    }
    void newImage(ColorMode m) {
        resetImage(*state, m);
        tab->afterImageReset(m);
    }
    PixelEditor& ed() { return tab->editor(); }
    QImage& bmp() { return ed().bitmap(); }
};

}  // namespace

TEST_F(LogoTabTest, StartsOnRowOneWithTheBarsAtFullSizeAndNoSync) {
    EXPECT_EQ(tab->Row(), 1);
    EXPECT_EQ(tab->selectedRow(), 1);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbWidthLogo")->value(), 128);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbHeightLogo")->value(), 64);
    EXPECT_EQ(control<QLabel>(*tab, "lLogoX")->text(), "128 pix");
    EXPECT_EQ(control<QLabel>(*tab, "lLogoY")->text(), "64 pix");
    EXPECT_EQ(ed().rec().fcolor, control<ColorSwatch>(*tab, "sRightColor")->color());
    EXPECT_EQ(ed().rec().bcolor, control<ColorSwatch>(*tab, "sLeftColor")->color());
    EXPECT_EQ(control<ColorSwatch>(*tab, "sRightColor")->color(), kWhite);
    EXPECT_FALSE(control<QTimer>(*tab, "LogoTimer")->isActive());
    EXPECT_EQ(control<QTimer>(*tab, "LogoTimer")->interval(), 250);
    EXPECT_FALSE(control<QPushButton>(*tab, "btnImportPicture")->isEnabled());
    EXPECT_EQ(control<QTableWidget>(*tab, "sgLogo")->columnWidth(0), 32);
    EXPECT_EQ(control<QTableWidget>(*tab, "sgLogo")->columnWidth(1), 87);
    EXPECT_EQ(control<QTableWidget>(*tab, "sgLogo")->columnWidth(2), 194);
}

TEST_F(LogoTabTest, RowHeightFollowsTheSlotHeightButIsAtLeast32) {
    struct Case {
        int slot, w, h, rowHeight;
    };
    // The expected row height is the slot height plus 4 with a floor of 32: 64 gives 68, 29 gives
    // 33, 28 gives 32.
    const Case cases[] = {{0, 128, 20, 32}, {1, 128, 64, 68}, {2, 40, 28, 32}, {3, 16, 29, 33}, {4, 8, 8, 32}};
    for (const Case& c : cases) setSlotSize(*state, c.slot, c.w, c.h);
    tab->repaintList();
    for (const Case& c : cases)
        EXPECT_EQ(control<QTableWidget>(*tab, "sgLogo")->rowHeight(c.slot), c.rowHeight) << "slot " << c.slot;
}

TEST_F(LogoTabTest, ThumbnailIsTheSlotRenderedAndCentredInItsCell) {
    setSlotSize(*state, 5, 8, 8);
    setBit(*state, 5, 0, 0);  // red plane: top-left pixel red
    QImage cell(194, 32, QImage::Format_RGB32);
    cell.fill(Qt::gray);
    QPainter p(&cell);
    // The cell rectangle is the whole grey image, so anything drawn outside the centred 8 x 8
    // block would show over the grey.
    tab->drawCell(p, 2, 6, cell.rect(), false);
    p.end();
    // (194 - 8) / 2 = 93, (32 - 8) / 2 = 12.
    EXPECT_EQ(toTColor(cell.pixel(93, 12)), kRed);
    // Unlit pixels of the slot render black, so the rest of the 8 x 8 block, up to 100,19, reads
    // 0x000000.
    EXPECT_EQ(toTColor(cell.pixel(94, 12)), 0x000000u);
    EXPECT_EQ(toTColor(cell.pixel(100, 19)), 0x000000u);
    EXPECT_NE(toTColor(cell.pixel(92, 12)), 0x000000u);  // the cell's background around it
    EXPECT_NE(toTColor(cell.pixel(101, 20)), 0x000000u);
}

TEST_F(LogoTabTest, NoToTheQuestionKeepsRowPictureAndUndo) {
    setBit(*state, 2, 7, 3);
    // The stroke on row 1 sets EditLogo and pushes one undo step, so moving away must ask first.
    penClick(ed(), {4, 4});
    ASSERT_TRUE(state->EditLogo);
    const QImage before = bmp().copy();
    const int undoPos = ed().undoStack().pos();
    ASSERT_EQ(undoPos, 1);

    prompts.answers = {false};
    // Table rows are zero-based while Row() is one-based: cell row 2 is logo row 3.
    control<QTableWidget>(*tab, "sgLogo")->setCurrentCell(2, 1);
    EXPECT_EQ(prompts.questions, QStringList{kEditQuestion});
    EXPECT_EQ(tab->Row(), 1);
    EXPECT_EQ(tab->selectedRow(), 1);
    EXPECT_EQ(bmp(), before);
    EXPECT_EQ(ed().undoStack().pos(), undoPos);
    EXPECT_TRUE(state->EditLogo);

    // Another cell of the selected row asks nothing.
    control<QTableWidget>(*tab, "sgLogo")->setCurrentCell(0, 2);
    EXPECT_EQ(prompts.questions.size(), 1);

    prompts.answers = {true};
    // With Yes the tab loads slot 2, drops the stroke and its undo steps and clears EditLogo; 7,3
    // is the bit set in that slot.
    control<QTableWidget>(*tab, "sgLogo")->setCurrentCell(2, 1);
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(tab->Row(), 3);
    EXPECT_EQ(tab->selectedRow(), 3);
    EXPECT_FALSE(state->EditLogo);
    EXPECT_EQ(ed().undoStack().pos(), 0);
    EXPECT_EQ(getPixel(bmp(), 7, 3), kRed);
    EXPECT_EQ(getPixel(bmp(), 4, 4), 0x000000u);
}

TEST_F(LogoTabTest, AStrokeIsWrittenToItsSlotWhenTheRowChangesBeforeTheNextSync) {
    penClick(ed(), {9, 5});
    ASSERT_TRUE(control<QTimer>(*tab, "LogoTimer")->isActive());
    prompts.answers = {true};
    control<QTableWidget>(*tab, "sgLogo")->setCurrentCell(3, 1);  // within the sync period
    EXPECT_EQ(tab->Row(), 4);
    // The stroke must land in slot 0, the row it was drawn on, not in slot 3, the row now
    // selected.
    EXPECT_TRUE(litAt(*state, 0, 9, 5));
    EXPECT_FALSE(litAt(*state, 3, 9, 5));
}

TEST_F(LogoTabTest, AClickOnAnotherRowAsksAndARefusedClickKeepsTheRow) {
    tab->show();
    penClick(ed(), {1, 1});
    prompts.answers = {false};
    QTableWidget* g = control<QTableWidget>(*tab, "sgLogo");
    const QRect cell = g->visualRect(g->model()->index(1, 2));
    // A real mouse click on the second list row goes through the same question; after No the
    // selection model still points at row 0.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(prompts.questions, QStringList{kEditQuestion});
    EXPECT_EQ(tab->Row(), 1);
    EXPECT_EQ(g->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(g->selectionModel()->selectedRows().front().row(), 0);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());  // Yes (no answer queued)
    EXPECT_EQ(tab->Row(), 2);
    EXPECT_EQ(g->selectionModel()->selectedRows().front().row(), 1);
}

TEST_F(LogoTabTest, SelectingASlotOfAnotherSizeStartsTheSyncWhichLightsTheBitsOutside) {
    setSlotSize(*state, 3, 100, 40);
    tab->setRow(3);  // 128 x 64 like the slot shown: the bars stay, no sync
    EXPECT_FALSE(control<QTimer>(*tab, "LogoTimer")->isActive());

    // Row 4 shows slot 3, resized to 100 x 40, so the picture, bars, labels and record follow its
    // size and the sync timer starts.
    tab->setRow(4);
    EXPECT_EQ(bmp().size(), QSize(100, 40));
    EXPECT_EQ(control<QScrollBar>(*tab, "sbWidthLogo")->value(), 100);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbHeightLogo")->value(), 40);
    EXPECT_EQ(control<QLabel>(*tab, "lLogoX")->text(), "100 pix");
    EXPECT_EQ(control<QLabel>(*tab, "lLogoY")->text(), "40 pix");
    EXPECT_EQ(ed().rec().width, 100);
    EXPECT_EQ(ed().rec().height, 40);
    ASSERT_TRUE(control<QTimer>(*tab, "LogoTimer")->isActive());
    ASSERT_FALSE(litAt(*state, 3, 127, 63));

    // The timer's next tick.
    tab->syncTick();
    EXPECT_TRUE(litAt(*state, 3, 127, 63));
    EXPECT_TRUE(columnsAre(*state, 3, 0, 100, 40, false));
    EXPECT_TRUE(columnsAre(*state, 3, 100, 128, 64, true));
    for (int y = 40; y < 64; ++y) EXPECT_TRUE(litAt(*state, 3, 0, y));
    control<QTimer>(*tab, "LogoTimer")->stop();
}

TEST_F(LogoTabTest, WideningLightsTheNewColumnsAndNarrowingKeepsThem) {
    // A 100-wide slot widened to 128: columns 100..127 lit after the next sync.
    setSlotSize(*state, 0, 100, 64);
    tab->refreshFlash();
    ASSERT_EQ(bmp().width(), 100);
    // Moving the width bar writes sizeX at once and starts the sync; the pixels of the new columns
    // reach the slot only at the tick.
    control<QScrollBar>(*tab, "sbWidthLogo")->setValue(128);
    EXPECT_EQ(state->flashcolor.logo[0].sizeX, 128);
    EXPECT_EQ(control<QLabel>(*tab, "lLogoX")->text(), "128 pix");
    EXPECT_EQ(ed().rec().width, 128);
    EXPECT_TRUE(control<QTimer>(*tab, "LogoTimer")->isActive());
    tab->syncTick();
    EXPECT_TRUE(columnsAre(*state, 0, 0, 100, 64, false));
    EXPECT_TRUE(columnsAre(*state, 0, 100, 128, 64, true));
    control<QTimer>(*tab, "LogoTimer")->stop();

    // A 128-wide logo narrowed to 100 and widened back keeps its columns 100..127.
    setBit(*state, 1, 110, 5);
    setBit(*state, 1, 127, 63);
    tab->setRow(2);
    control<QScrollBar>(*tab, "sbWidthLogo")->setValue(100);
    EXPECT_EQ(state->flashcolor.logo[1].sizeX, 100);
    tab->syncTick();
    // After narrowing to 100, a sync and widening back, columns 100..127 are expected to hold the
    // bits set before, not lit ones.
    control<QScrollBar>(*tab, "sbWidthLogo")->setValue(128);
    tab->syncTick();
    EXPECT_EQ(state->flashcolor.logo[1].sizeX, 128);
    EXPECT_TRUE(litAt(*state, 1, 110, 5));
    EXPECT_TRUE(litAt(*state, 1, 127, 63));
    EXPECT_FALSE(litAt(*state, 1, 111, 5));
    EXPECT_FALSE(litAt(*state, 1, 100, 0));
}

TEST_F(LogoTabTest, SyncWritesTheWorkingPictureOnlyWithoutAHold) {
    penClick(ed(), {9, 2});
    EXPECT_TRUE(control<QTimer>(*tab, "LogoTimer")->isActive());
    {
        // While a SyncHold lives on the state a tick writes nothing; once it is destroyed the same
        // tick writes the stroke.
        const SyncHold hold(*state);
        tab->syncTick();
        EXPECT_FALSE(litAt(*state, 0, 9, 2));
    }
    tab->syncTick();
    EXPECT_TRUE(litAt(*state, 0, 9, 2));
    EXPECT_EQ(state->flashcolor.logo[0].sizeX, 128);  // sizes are not touched
    control<QTimer>(*tab, "LogoTimer")->stop();
}

TEST_F(LogoTabTest, ACommandWrittenTheObviousWaySeesTheLastStroke) {
    // A new command gets the image where every command gets it, and reads it at once.
    const auto command = [](EditorHooks& editors) { return litAt(editors.image(), 0, 9, 2); };
    penClick(ed(), {9, 2});
    ASSERT_FALSE(litAt(*state, 0, 9, 2)) << "the stroke still waits for the record sync";
    EXPECT_TRUE(command(hooks));
    control<QTimer>(*tab, "LogoTimer")->stop();
}

TEST_F(LogoTabTest, SwatchesTakeTheChoosersColour) {
    struct Case {
        ColorMode mode;
        bool left;
        const char* swatch;
        TColor colour;
    };
    const Case cases[] = {{kModeColor, true, "sRed", kRed}, {kModeDual, false, "sGreen", 0x00FF00}};
    for (const Case& c : cases) {
        state->setColorMode(c.mode);
        // The chooser's modal run is answered by a left click on the named swatch; a right click
        // on the tab's swatch opens it.
        test::onNextModal<TFormColor>([&](TFormColor* d) {
            QTest::mouseClick(d->findChild<ColorSwatch*>(QLatin1String(c.swatch)), Qt::LeftButton);
        });
        QTest::mouseClick(c.left ? control<ColorSwatch>(*tab, "sLeftColor") : control<ColorSwatch>(*tab, "sRightColor"),
                          Qt::RightButton);
        EXPECT_EQ(
            (c.left ? control<ColorSwatch>(*tab, "sLeftColor") : control<ColorSwatch>(*tab, "sRightColor"))->color(),
            c.colour);
        // The left swatch feeds bcolor and the right one fcolor of the editor's record.
        EXPECT_EQ(c.left ? ed().rec().bcolor : ed().rec().fcolor, c.colour);
    }
    // New fills with the background swatch's colour.
    state->EditLogo = false;
    ed().btnNewClick();
    EXPECT_EQ(getPixel(bmp(), 0, 0), kRed);
}

TEST_F(LogoTabTest, ImportStoresTheSlotAndTakesASnapshotAlsoWhenCancelled) {
    int shown = 0;
    QSize shownSize;
    bool accept = false;
    // The injected dialog counts its runs, records the size it was handed and, only when accept is
    // set, replaces the picture with a 16 x 8 one.
    tab->setImportPicture([&](QImage& b) {
        ++shown;
        shownSize = b.size();
        if (!accept) return false;
        b = makeBitmap(16, 8);
        setPixel(b, 15, 7, kRed);
        return true;
    });
    ASSERT_TRUE(control<QPushButton>(*tab, "btnImportPicture")->isEnabled());

    // With unsaved edits, No ends the command.
    penClick(ed(), {3, 3});
    const QImage drawn = bmp().copy();
    prompts.answers = {false};
    control<QPushButton>(*tab, "btnImportPicture")->click();
    EXPECT_EQ(prompts.questions, QStringList{"Do you want to import logo?"});
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(bmp(), drawn);

    // Cancelled: the picture cut to the bars is stored with one snapshot.
    control<QScrollBar>(*tab, "sbHeightLogo")->setValue(40);
    const int undoPos = ed().undoStack().pos();
    control<QTimer>(*tab, "LogoTimer")->stop();
    control<QPushButton>(*tab, "btnImportPicture")->click();  // Yes
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(shownSize, QSize(128, 40));
    EXPECT_EQ(bmp().size(), QSize(128, 40));
    EXPECT_EQ(ed().undoStack().pos(), undoPos + 1);
    // The stored slot holds the stroke at 3,3 and lit bits from row 40 down, the rows outside the
    // bars.
    EXPECT_TRUE(litAt(*state, 0, 3, 3));
    EXPECT_TRUE(litAt(*state, 0, 0, 40));
    EXPECT_FALSE(litAt(*state, 0, 4, 3));
    EXPECT_TRUE(state->EditLogo);  // the import leaves the flag alone

    // Accepted: the dialog's picture and size become the slot's.
    accept = true;
    state->EditLogo = false;
    control<QPushButton>(*tab, "btnImportPicture")->click();
    // The accepted picture sets the bar values and the slot size to 16 x 8 and starts the sync
    // timer.
    EXPECT_EQ(bmp().size(), QSize(16, 8));
    EXPECT_EQ(control<QScrollBar>(*tab, "sbWidthLogo")->value(), 16);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbHeightLogo")->value(), 8);
    EXPECT_EQ(state->flashcolor.logo[0].sizeX, 16);
    EXPECT_EQ(state->flashcolor.logo[0].sizeY, 8);
    EXPECT_TRUE(litAt(*state, 0, 15, 7));
    EXPECT_FALSE(litAt(*state, 0, 3, 3));
    EXPECT_TRUE(control<QTimer>(*tab, "LogoTimer")->isActive());
    control<QTimer>(*tab, "LogoTimer")->stop();
}

TEST_F(LogoTabTest, UndoAfterAnImportNeverBringsBackThePictureBefore) {
    QImage picture = makeBitmap(32, 16);
    setPixel(picture, 31, 15, kRed);
    tab->setImportPicture([&](QImage& b) {
        b = picture;
        return true;
    });
    penClick(ed(), {3, 3});
    penClick(ed(), {9, 9});
    prompts.answers = {true};
    control<QPushButton>(*tab, "btnImportPicture")->click();
    ASSERT_EQ(bmp(), picture);

    // Undo right after the import stays on the imported picture and disables the undo button, so
    // the strokes before the import are out of reach.
    ed().btnCofnijClick();
    EXPECT_EQ(bmp(), picture);
    EXPECT_FALSE(control<QToolButton>(ed(), "btnCofnij")->isEnabled());
    // A stroke after the import can be taken back to the imported picture, no further.
    penClick(ed(), {1, 1});
    ed().btnCofnijClick();
    EXPECT_EQ(bmp(), picture);
    ed().btnCofnijClick();
    EXPECT_EQ(bmp(), picture);
    // After the sync the slot holds the imported picture without the strokes drawn before it or
    // the one undone after it.
    tab->syncTick();
    control<QTimer>(*tab, "LogoTimer")->stop();
    EXPECT_TRUE(litAt(*state, 0, 31, 15));
    EXPECT_FALSE(litAt(*state, 0, 3, 3));
    EXPECT_FALSE(litAt(*state, 0, 1, 1));
}

// ---- in the main window ----

namespace {

class LogoInMainWindowTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        test::MainWindowTest::SetUp();
        form();
    }
    // The tab is found by its object name in the main window.
    LogoTab& tab() { return *w->findChild<LogoTab*>(QStringLiteral("LogoTab")); }
};

}  // namespace

TEST_F(LogoInMainWindowTest, ListRowsFollowTheColourMode) {
    EXPECT_EQ(control<QTableWidget>(tab(), "sgLogo")->rowCount(), 24);  // colour after start-up
    tab().setRow(20);
    s->setColorMode(kModeMono);  // the Information tab's switch
    // After a mode switch RefreshFlash rebuilds the list for the new mode, 64 rows in mono and 24
    // otherwise, and selects row 1 even when the old row still exists.
    w->hooks().RefreshFlash();
    EXPECT_EQ(control<QTableWidget>(tab(), "sgLogo")->rowCount(), 64);
    EXPECT_EQ(tab().Row(), 1);
    tab().setRow(50);
    s->setColorMode(kModeDual);
    w->hooks().RefreshFlash();
    EXPECT_EQ(control<QTableWidget>(tab(), "sgLogo")->rowCount(), 24);
    EXPECT_EQ(tab().Row(), 1);
    s->setColorMode(kModeMono);
    w->hooks().RefreshFlash();
    tab().setRow(64);
    EXPECT_EQ(tab().selectedRow(), 64);
    w->commands().mnNewClick();  // New ends in colour mode
    EXPECT_EQ(control<QTableWidget>(tab(), "sgLogo")->rowCount(), 24);
    EXPECT_EQ(tab().Row(), 1);
    EXPECT_EQ(tab().selectedRow(), 1);
}

TEST_F(LogoInMainWindowTest, RefreshShowsSlotZeroWithoutTheQuestionAlsoOnRowOne) {
    setSlotSize(*s, 0, 64, 16);
    setBit(*s, 0, 2, 2);
    penClick(tab().editor(), {5, 5});
    ASSERT_TRUE(s->EditLogo);
    // RefreshFlash reloads slot 0 although row 1 is already selected, dropping the stroke and its
    // undo steps without asking.
    w->hooks().RefreshFlash();
    EXPECT_TRUE(script.questions.isEmpty());
    EXPECT_FALSE(s->EditLogo);
    EXPECT_EQ(tab().editor().bitmap().size(), QSize(64, 16));
    EXPECT_EQ(getPixel(tab().editor().bitmap(), 2, 2), kRed);
    EXPECT_EQ(control<QScrollBar>(tab(), "sbWidthLogo")->value(), 64);
    EXPECT_EQ(tab().editor().undoStack().pos(), 0);
}

TEST_F(LogoInMainWindowTest, SyncNeverWritesTheOldPictureIntoAFreshlyOpenedImage) {
    // An image file whose logo slot 0 holds a picture of its own.
    auto other = FlashState::create();
    resetImage(*other, kModeColor);
    // A scattered bit pattern in slot 0 makes the wanted bytes differ from the tab's working
    // picture.
    for (int x = 0; x < 128; x += 3) setBit(*other, 0, x, (x * 7) % 64);
    const QByteArray wanted = slotBytes(*other, 0);
    const QString path = home.filePath(QStringLiteral("a.fvfc"));
    ASSERT_TRUE(test::writeAll(path, activeImageBytes(*other)));

    // A stroke on row 1 leaves the sync running.
    penClick(tab().editor(), {1, 0});
    ASSERT_TRUE(control<QTimer>(tab(), "LogoTimer")->isActive());

    // While the load's report is on screen the sync timer ticks.
    int ticks = 0;
    // The report callback ticks the sync while the load's report is shown, so the old working
    // picture gets a chance to overwrite the new slot 0.
    script.onReport = [&](const QString&) {
        tab().syncTick();
        ++ticks;
    };
    w->commands().LoadFlash(path);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(script.reports.size(), 1);
    // Slot 0 must hold the file's bytes even after that tick.
    EXPECT_EQ(slotBytes(*s, 0), wanted);

    // Afterwards the sync writes the new picture back unchanged.
    tab().syncTick();
    // A tick after the load writes back the picture rendered from the new slot, so the bytes stay
    // the same.
    EXPECT_EQ(slotBytes(*s, 0), wanted);
    QImage shown;
    LogoMakeBitmap(*s, shown, 0);
    EXPECT_EQ(tab().editor().bitmap(), shown);
    control<QTimer>(tab(), "LogoTimer")->stop();
}
