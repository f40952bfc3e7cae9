/*
 * Tests drive the font editor tabs that FontTabs builds, one FontTab per glyph size, each placed
 * on its own page. All four tabs share one FlashState, one FontSelection that holds the current
 * bank and glyph per size, and a scripted prompt object. That object hands out answers and file
 * names in order, and records every question, report, error and file dialog. Each test works a
 * control found by object name through fontControl, or calls a handler method directly. It then
 * checks the glyph bytes read back from the state, the per-size edited flags, the labels, and
 * pixels of the editor picture, preview or bank grid.
 */
#include "fonts/fonttab.h"

#include "editors/pixeleditor.h"
#include "fonts/fontselection.h"
#include "fonts/fonttabs.h"
#include "support/filebytes.h"
#include "support/fontcontrols.h"
#include "support/newimages.h"
#include "support/scriptedprompts.h"
#include "support/smalltmpfs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

using namespace vorn;

namespace {

// Glyph side length for each size index si, 0 to 3; every loop over si takes n from here.
constexpr int kN[4] = {8, 16, 32, 64};
// A plain press with no modifiers; the third field marks the second press of a double click, as
// the list of other mouse states below shows.
const MouseState kLeft{Qt::LeftButton, {}, false};
const MouseState kRight{Qt::RightButton, {}, false};
// These texts are compared exactly with what the tab reports or asks, so any change to the tab's
// wording must be copied here.
const QString kEmptyClipboard = QStringLiteral("Clipboard is empty. Nothing to paste.");
const QString kClearQuestion = QStringLiteral("You already have a edited font. Do you want really to clear font?");
const QString kPasteQuestion = QStringLiteral("You already have a edited font. Do you want really to paste font?");
const QString kLoadQuestion = QStringLiteral("You already have a edited font. Do you want really to load font?");

using test::bytesOf;
using test::fileWith;
using test::fontControl;
using test::heightBox;
using test::readAll;

// The four tabs over a new colour image, each on a page of its own.
class FontTabTest : public ::testing::Test {
protected:
    // Starts in colour mode; one test later switches the same state to mono.
    std::unique_ptr<FlashState> state = test::newImages(kModeColor);
    // hooks holds the state by reference, so `state` must stay declared above it, because members
    // are built in declaration order.
    EditorHooks hooks{*state};
    // An answer list that runs out counts as Yes, and a dialog with no file name left counts as
    // Cancel; the tests lean on both.
    test::ScriptedPrompts prompts;
    FontSelection sel;
    QTemporaryDir dir;
    // The pages become the tabs' parents; `tabs` is declared after them, so it is destroyed before
    // the pages and the state it refers to.
    std::array<QWidget, 4> pages;
    std::unique_ptr<FontTabs> tabs;

    void SetUp() override {
        // Each page gets a vertical layout, owned by the page, before FontTabs is built on it.
        for (QWidget& p : pages) new QVBoxLayout(&p);
        tabs = std::make_unique<FontTabs>(*state, prompts, hooks, sel,
                                          std::array<QWidget*, 4>{&pages[0], &pages[1], &pages[2], &pages[3]});
        // Every file dialog then starts in the temporary directory, which the recorded dialog
        // specs are checked against.
        tabs->fileDialogs().startDir = dir.path();
    }
    FontTab& tab(int si) { return *tabs->tab(si); }
    // The page of size index `si` on screen at the main window's page size.
    QWidget& shownPage(int si) {
        QWidget& page = pages[si];
        page.resize(1138, 675);
        page.show();
        // EXPECT rather than ASSERT, so a page that never shows still lets the test run on; real
        // mouse events and widget grabs need the exposed window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
        return page;
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // The picture position at the middle of glyph pixel (x, y), 0-based.
    static QPoint middleOf(const FontTab& t, int x, int y) {
        const int n = t.n();
        // Integer arithmetic over 450 picture pixels. For n 8 and x 2 this gives 5 * 450 / 16 =
        // 140, the middle of the third cell.
        return {(2 * x + 1) * 450 / (2 * n), (2 * y + 1) * 450 / (2 * n)};
    }
    bool shownLit(const FontTab& t, int x, int y) {
        const QPoint p = middleOf(t, x, y);
        return t.picture().pixel(p) == kGlyphLit;
    }
    // A mouse event at the middle of glyph pixel (x, y).
    void mouseAt(FontTab& t, const MouseState& m, int x, int y) {
        // Widget cells are 451 / n pixels wide: 56 for n 8, so x 2 lands at 112 + 28 = 140. For n
        // 64 the cell is 7, covering 448 of the 451 pixels. The handler is called directly, with
        // no Qt event.
        const int cell = 451 / t.n();
        t.ImgMouseDown(m, x * cell + cell / 2, y * cell + cell / 2);
    }
    GlyphRows glyph(int si, int bank, int g) const { return readGlyph(*state, si, bank, g); }
    // The glyph that the selection currently points at for this size, read from the active image.
    GlyphRows current(int si) const { return readGlyph(*state, si, sel.EditFontBank[si], sel.EditFont[si]); }
    // Dereferences the stored width byte; other tests write through the same pointer to plant a
    // width.
    std::uint8_t width(int si, int bank, int g) { return *glyphWidthByte(*state, si, bank, g); }
    void select(int si, int ACol, int ARow) {
        // Takes the grid column and row from 1, as the tests name them, and sets the 0-based cell.
        // select(0, 3, 66) picks bank 2, glyph 65. Setting the current cell runs the tab's
        // selection handling.
        fontControl<QTableWidget>(tab(si), "sgF")->setCurrentCell(ARow - 1, ACol - 1);
    }
    GlyphRows randomGlyph(int si, unsigned seed) const {
        // Seeded, so each test gets the same glyph on every run.
        std::mt19937_64 rng(seed);
        GlyphRows g;
        g.n = kN[si];
        for (int y = 0; y < g.n; ++y) g.row[y] = rng() & rowMask(g.n);
        return g;
    }
};

}  // namespace

// --- start-up -------------------------------------------------------------------------

TEST_F(FontTabTest, StartUpStateOfEachSize) {
    // Expected start-up values per size: the green guide's row, the height box minimum, grid
    // header and cell sizes, whether grid lines show, and the bank radio group's texts.
    struct Expect {
        int line, heightMin, codeWidth, bankWidth, rowHeight;
        bool lines;
        const char* radio;
        const char* all;
    };
    const Expect e[4] = {{7, 4, 32, 40, 40, true, "Font 8x8", "8"},
                         {13, 6, 32, 40, 40, true, "Font 16x16", "4"},
                         {28, 8, 72, 72, 72, true, "Font 32x32", "2"},
                         {60, 16, 72, 72, 72, false, "Font 64x64", "2"}};
    for (int si = 0; si < 4; ++si) {
        FontTab& t = tab(si);
        const int n = kN[si], banks = kFontSizes[si].banks;
        SCOPED_TRACE(n);
        EXPECT_EQ(t.parent(), &pages[si]);
        EXPECT_EQ(fontControl<QSpinBox>(t, "edLine")->value(), e[si].line);
        EXPECT_EQ(fontControl<QSpinBox>(t, "edWidth")->value(), 1);
        EXPECT_EQ(fontControl<QSpinBox>(t, "edWidth")->maximum(), n);
        EXPECT_EQ(heightBox(t)->minimum(), e[si].heightMin);
        EXPECT_EQ(heightBox(t)->maximum(), n);
        // edWidth starts at 1, its maximum equals n, and the height box shows n.
        EXPECT_EQ(heightBox(t)->value(), n) << "after the first RefreshHeightFont";
        EXPECT_EQ(fontControl<QGroupBox>(t, "gbFontEditor")->title(), "Font Editor - bank 0");
        // Glyph 0 is selected at start, so the character label holds code 0.
        EXPECT_EQ(fontControl<QLabel>(t, "lASCII")->text(), QString(QChar(0)));
        EXPECT_EQ(fontControl<QLabel>(t, "LPosX")->text(), "Pos X: ");
        EXPECT_EQ(fontControl<QGroupBox>(t, "rgFont")->title(), e[si].radio);
        const QButtonGroup* radios = fontControl<QButtonGroup>(t, "rgFontButtons");
        EXPECT_EQ(radios->checkedId(), 0);
        // One radio per bank, counted from kFontSizes, labelled from 1, so the last one reads
        // "Bank <banks>".
        EXPECT_EQ(radios->buttons().size(), banks);
        EXPECT_EQ(radios->button(banks - 1)->text(), QStringLiteral("Bank %1").arg(banks));
        EXPECT_EQ(fontControl<QAbstractButton>(t, "sbLoadAllFont")->text(),
                  QStringLiteral("Open all %1 banks").arg(e[si].all));
        EXPECT_EQ(fontControl<QAbstractButton>(t, "sbSaveAllFont")->text(),
                  QStringLiteral("Save all %1 banks").arg(e[si].all));
        EXPECT_EQ(fontControl<QAbstractButton>(t, "sbImportFont")->text(), "Import Font ");
        EXPECT_FALSE(fontControl<QAbstractButton>(t, "sbImportFont")->isEnabled());
        EXPECT_FALSE(fontControl<QAbstractButton>(t, "bFont")->isEnabled());
        EXPECT_FALSE(fontControl<QAbstractButton>(t, "sbUndo")->isVisibleTo(&t));
        EXPECT_EQ(fontControl(t, "Img")->size(), QSize(451, 451));
        EXPECT_EQ(t.preview().size(), QSize(128, 128));
        // The picture and height box also carry object names that include n, so each size's
        // controls can be found by name.
        EXPECT_EQ(t.findChild<QWidget*>(QStringLiteral("Img%1").arg(n)), fontControl(t, "Img"));
        EXPECT_NE(t.findChild<QWidget*>(QStringLiteral("seHeight%1x%1").arg(n)), nullptr);

        // Bank grid: one column per bank, one row per glyph code, header texts from 1 and 0.
        QTableWidget* g = fontControl<QTableWidget>(t, "sgF");
        EXPECT_EQ(g->objectName(), QStringLiteral("sgF%1").arg(n));
        EXPECT_EQ(g->columnCount(), banks);
        EXPECT_EQ(g->rowCount(), 256);
        // Bank headers count from 1 while glyph code headers count from 0, so row 255 reads "255".
        EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "1");
        EXPECT_EQ(g->verticalHeaderItem(255)->text(), "255");
        EXPECT_EQ(g->verticalHeader()->width(), e[si].codeWidth);
        EXPECT_EQ(g->columnWidth(banks - 1), e[si].bankWidth);
        EXPECT_EQ(g->rowHeight(200), e[si].rowHeight);
        EXPECT_EQ(g->horizontalHeader()->height(), e[si].rowHeight);
        EXPECT_EQ(g->showGrid(), e[si].lines);
        EXPECT_EQ(g->currentRow(), 0);
        EXPECT_EQ(g->currentColumn(), 0);

        // A white field with the grid: silver bars, the green guide on its line.
        const int cw = 451 / n;
        EXPECT_EQ(t.picture().pixel(cw + cw / 2, 3 * cw + cw / 2), qRgb(255, 255, 255));
        EXPECT_EQ(t.picture().pixel(2 * cw, 5), qRgb(192, 192, 192));
        EXPECT_EQ(t.picture().pixel(cw, 5), qRgb(128, 0, 0)) << "maroon at Width 1";
        EXPECT_EQ(t.picture().pixel(cw + 1 + (n == 8 ? 2 : 1), e[si].line * cw), qRgb(0, 128, 0));
    }
    // Start-up asks nothing and marks no size as edited.
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_FALSE(state->anyEdited());
}

// --- mouse editing ----------------------------------------------------------------------

TEST_F(FontTabTest, OnePixelAtColumnThreeStoresWidthFourAndMovesTheMaroonBar) {
    FontTab& t = tab(0);
    // Glyph pixel (2, 4) from 0. For n 8 this is bit 8 - 1 - 2 = 5, so 0x20 in row 4, and the
    // width becomes column 3 plus one, so 4.
    mouseAt(t, kLeft, 2, 4);
    EXPECT_EQ(glyph(0, 0, 0).row[4], 0x20u);
    EXPECT_EQ(width(0, 0, 0), 4);
    EXPECT_EQ(fontControl<QSpinBox>(t, "edWidth")->value(), 4);
    EXPECT_TRUE(state->EditedFont8);
    // The maroon bar now sits at the right edge of column 4, at 4 * 56 + 1, and the old spot at
    // column 1 is back to silver.
    EXPECT_EQ(t.picture().pixel(4 * 56 + 1, 100), qRgb(128, 0, 0)) << "right edge of column 4";
    EXPECT_EQ(t.picture().pixel(56 + 1, 100), qRgb(192, 192, 192));
    EXPECT_TRUE(shownLit(t, 2, 4));
    // The labels count from 1.
    EXPECT_EQ(fontControl<QLabel>(t, "LPosX")->text(), "Pos X: 3");
    EXPECT_EQ(fontControl<QLabel>(t, "LPosY")->text(), "Pos Y: 5");
}

TEST_F(FontTabTest, LastColumnStoresNPlusOneWhileTheBoxShowsN) {
    for (int si = 0; si < 4; ++si) {
        FontTab& t = tab(si);
        const int n = kN[si];
        // Lighting the last column stores n + 1, while the box is capped at its maximum n.
        mouseAt(t, kLeft, n - 1, 0);
        EXPECT_EQ(width(si, 0, 0), n + 1) << n;
        EXPECT_EQ(fontControl<QSpinBox>(t, "edWidth")->value(), n) << n;
        // A pixel below the bank's height still counts.
        *bankSizeY(*state, si, 0) = 4;
        // The right button clears the last-column pixel, and the bottom-left pixel alone then
        // gives width 1 + 1 = 2.
        mouseAt(t, kRight, n - 1, 0);
        mouseAt(t, kLeft, 0, n - 1);
        EXPECT_EQ(width(si, 0, 0), 2) << n;
    }
}

TEST_F(FontTabTest, DraggingPastEveryEdgeEditsTheNearestColumnOrRow) {
    struct Case {
        int si, X, Y, x, y;  // x, y: 1-based cell edited
    };
    // Off-picture and edge positions clamp to the nearest cell. For n 8, (-300, 100) goes to
    // column 1 and row 100 / 56 + 1 = 2, and 450 or more goes to 8. For n 64, 448 / 7 is 64, which
    // is clamped into the last cell.
    const Case cases[] = {
        {0, -300, 100, 1, 2},  {0, 100, -1, 2, 1},    {0, -1, -1, 1, 1},       {0, 448, 450, 8, 8},
        {0, 450, 10, 8, 1},    {0, 2000, 3000, 8, 8}, {1, -29, 449, 1, 16},    {2, 448, -500, 32, 1},
        {3, 448, 448, 64, 64}, {3, -8, 447, 1, 64},   {3, 9999, -9999, 64, 1},
    };
    for (const Case& c : cases) {
        FontTab& t = tab(c.si);
        const int n = kN[c.si];
        SCOPED_TRACE(testing::Message() << n << " at " << c.X << "," << c.Y);
        // Clears the glyph before each case. After the first case's drag edit this asks first, and
        // the unscripted answer lets it clear.
        t.sbNewClick();
        t.ImgMouseMove(kLeft, c.X, c.Y);
        const GlyphRows g = current(c.si);
        // Exactly one bit is set: bit n - x in row y - 1, with x and y counted from 1.
        for (int y = 0; y < n; ++y) EXPECT_EQ(g.row[y], y == c.y - 1 ? std::uint64_t{1} << (n - c.x) : 0u);
        EXPECT_EQ(fontControl<QLabel>(t, "LPosX")->text(), QStringLiteral("Pos X: %1").arg(c.x));
        EXPECT_EQ(fontControl<QLabel>(t, "LPosY")->text(), QStringLiteral("Pos Y: %1").arg(c.y));
    }
}

TEST_F(FontTabTest, OnlyOneButtonAloneEditsButTheLabelsAlwaysFollow) {
    FontTab& t = tab(1);
    // Each of these is a press with an extra modifier, both buttons, no button, or a double click;
    // none of them may draw.
    const MouseState others[] = {
        {Qt::LeftButton, Qt::ShiftModifier, false},
        {Qt::LeftButton, Qt::ControlModifier, false},
        {Qt::LeftButton, Qt::AltModifier, false},
        {Qt::RightButton, Qt::ShiftModifier, false},
        {Qt::LeftButton | Qt::RightButton, {}, false},
        {Qt::NoButton, {}, false},
        {Qt::LeftButton, {}, true},  // second press of a double click
    };
    const GlyphRows before = current(1);
    int x = 0;
    for (const MouseState& m : others) {
        // Cells are 28 pixels wide for n 16, so x * 28 + 5 lies inside column x, counted from 0.
        t.ImgMouseMove(m, x * 28 + 5, 3 * 28 + 5);
        EXPECT_EQ(current(1), before) << x << ": nothing drawn";
        EXPECT_EQ(fontControl<QLabel>(t, "LPosX")->text(), QStringLiteral("Pos X: %1").arg(x + 1));
        ++x;
    }
    EXPECT_FALSE(state->EditedFont16);
    // Width 0 shows the width rule never ran.
    EXPECT_EQ(width(1, 0, 0), 0) << "no width analysis either";

    // The right button over a clear pixel changes no bit but marks the size edited.
    mouseAt(t, kRight, 5, 5);
    EXPECT_TRUE(state->EditedFont16);
    EXPECT_EQ(width(1, 0, 0), 1);
    EXPECT_FALSE(state->EditedFont8 || state->EditedFont32 || state->EditedFont64);
}

TEST_F(FontTabTest, RealDragKeepsEditingOutsideThePictureAndRepaintsTheGridOnRelease) {
    QWidget& page = shownPage(0);
    FontTab& t = tab(0);
    QWindow* win = page.windowHandle();
    const QPoint origin = fontControl(t, "Img")->mapTo(&page, QPoint(0, 0));
    // Only the press and move end points are edited. The press at (60, 60) gives cell (1, 1), so
    // row 1 gets 0x40. The move to (-40, 300) clamps to column 0, row 5, giving 0x80. The move to
    // (449, -40) gives column 7, row 0, giving 0x01.
    QTest::mousePress(win, Qt::LeftButton, {}, origin + QPoint(60, 60));
    QTest::mouseMove(win, origin + QPoint(-40, 300));  // beyond the left edge
    QTest::mouseMove(win, origin + QPoint(449, -40));  // the last strip, above the top
    QTest::mouseRelease(win, Qt::LeftButton, {}, origin + QPoint(449, -40));
    const GlyphRows g = current(0);
    EXPECT_EQ(g.row[1], 0x40u);
    EXPECT_EQ(g.row[5], 0x80u);
    EXPECT_EQ(g.row[0], 0x01u);
    EXPECT_TRUE(state->EditedFont8);
    EXPECT_EQ(fontControl<QLabel>(t, "LPosX")->text(), "Pos X: 8");
    EXPECT_EQ(fontControl<QLabel>(t, "LPosY")->text(), "Pos Y: 1");

    // The thumbnail of the current cell shows the glyph after the release.
    const QTableWidget* sgF = fontControl<QTableWidget>(t, "sgF");
    const QRect cell = sgF->visualRect(sgF->model()->index(0, 0));
    const QImage grid = sgF->viewport()->grab().toImage();
    // In the 8 grid each glyph pixel is 4 by 4, so column 7 starts 28 pixels in; the thumbnail is
    // 32 wide and placed 4 pixels down.
    EXPECT_EQ(grid.pixel(cell.left() + 28, cell.top() + 4), qRgb(0, 0, 0)) << "row 0, column 7 (4x4 per pixel)";
    EXPECT_EQ(grid.pixel(cell.left() + 1, cell.top() + 4), qRgb(255, 255, 255));
    const QRect next = sgF->visualRect(sgF->model()->index(1, 0));
    // 36 lies past the 32-pixel thumbnail, where the cell is grey.
    EXPECT_EQ(grid.pixel(next.left() + 36, next.top() + 20), qRgb(128, 128, 128)) << "grey right of the picture";
    page.hide();
}

// --- rotations, negative, new, copy, paste -----------------------------------------------

TEST_F(FontTabTest, RotationButtonsRoundTripAndRunTheWidthRuleWithoutTheFlag) {
    for (int si = 0; si < 4; ++si) {
        FontTab& t = tab(si);
        const GlyphRows start = randomGlyph(si, unsigned(si + 1));
        writeGlyph(*state, si, 0, 0, start);
        // Up then Down, and Left then Right, must each give back the starting glyph.
        fontControl<QAbstractButton>(t, "sbUp")->click();
        fontControl<QAbstractButton>(t, "sbDown")->click();
        EXPECT_EQ(current(si), start);
        fontControl<QAbstractButton>(t, "sbLeft")->click();
        fontControl<QAbstractButton>(t, "sbRight")->click();
        EXPECT_EQ(current(si), start);
        // The extra Right runs the width rule. The stored width is the computed one, and the box
        // shows it capped at n.
        fontControl<QAbstractButton>(t, "sbRight")->click();
        EXPECT_EQ(width(si, 0, 0), computedWidth(current(si)));
        EXPECT_EQ(fontControl<QSpinBox>(t, "edWidth")->value(), std::min(computedWidth(current(si)), kN[si]));
        // Two Negatives cancel each other out, and Left undoes the extra Right. None of these
        // buttons sets the edited flag.
        fontControl<QAbstractButton>(t, "bNeg")->click();
        fontControl<QAbstractButton>(t, "bNeg")->click();
        fontControl<QAbstractButton>(t, "sbLeft")->click();
        EXPECT_EQ(current(si), start);
        EXPECT_FALSE((*state).*kEditedFont[si]);
    }
}

TEST_F(FontTabTest, NegativeAndPasteKeepTheWidthAndTheFlag) {
    FontTab& t = tab(2);
    writeGlyph(*state, 2, 0, 0, randomGlyph(2, 9));
    *glyphWidthByte(*state, 2, 0, 0) = 17;
    const GlyphRows start = current(2);

    // With nothing copied, Paste only reports the empty clipboard.
    fontControl<QAbstractButton>(t, "sbPaste")->click();
    EXPECT_EQ(prompts.reports, QStringList{kEmptyClipboard});
    EXPECT_EQ(current(2), start);

    // After a Negative without any Copy, Paste pastes the all-clear clipboard.
    fontControl<QAbstractButton>(t, "bNeg")->click();
    EXPECT_NE(current(2), start);
    // No second empty report: after the Negative the clipboard holds an all-clear glyph, and Paste
    // writes it.
    fontControl<QAbstractButton>(t, "sbPaste")->click();
    EXPECT_EQ(prompts.reports.size(), 1);
    EXPECT_EQ(current(2).row, GlyphRows{}.row);
    EXPECT_EQ(width(2, 0, 0), 17);
    EXPECT_FALSE(state->EditedFont32);
    EXPECT_TRUE(prompts.questions.isEmpty());
}

TEST_F(FontTabTest, NewAsksOnlyAfterAMouseEditAndKeepsTheWidth) {
    FontTab& t = tab(0);
    writeGlyph(*state, 0, 0, 0, randomGlyph(0, 3));
    *glyphWidthByte(*state, 0, 0, 0) = 6;
    // Without a mouse edit, New clears the rows without asking and keeps the planted width 6.
    fontControl<QAbstractButton>(t, "sbNew")->click();
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(current(0).row, GlyphRows{}.row);
    EXPECT_EQ(width(0, 0, 0), 6);

    mouseAt(t, kLeft, 1, 1);
    // The answer No keeps the mouse-lit pixel, bit 0x40 of row 1, and the edited flag.
    prompts.answers = {false};
    fontControl<QAbstractButton>(t, "sbNew")->click();
    EXPECT_EQ(prompts.questions, QStringList{kClearQuestion});
    EXPECT_EQ(current(0).row[1], 0x40u);
    EXPECT_TRUE(state->EditedFont8);

    // The answer list is used up, so this counts as Yes. It clears the glyph and the flag, and the
    // picture is redrawn.
    fontControl<QAbstractButton>(t, "sbNew")->click();  // Yes
    EXPECT_EQ(current(0).row[1], 0u);
    EXPECT_FALSE(state->EditedFont8);
    EXPECT_FALSE(shownLit(t, 1, 1));
}

TEST_F(FontTabTest, ClipboardsAreOnePerSizeAcrossBanksAndModes) {
    FontTab& t16 = tab(1);
    GlyphRows copied = randomGlyph(1, 21);
    copied.row[0] = 0;  // so the mouse edit below makes a difference
    writeGlyph(*state, 1, 0, 0, copied);
    fontControl<QAbstractButton>(t16, "sbCopy")->click();
    // Overwriting the source after Copy shows the clipboard kept its own rows.
    writeGlyph(*state, 1, 0, 0, GlyphRows{16});  // the clipboard is a copy, not a view

    select(1, 3, 11);  // bank 2, glyph 10
    fontControl<QAbstractButton>(t16, "sbPaste")->click();
    EXPECT_EQ(glyph(1, 2, 10), copied);

    // The same size's clipboard also pastes into the mono image.
    state->setColorMode(kModeMono);
    fontControl<QAbstractButton>(t16, "sbPaste")->click();
    EXPECT_EQ(readGlyph(*state, 1, 2, 10), copied) << "the mono image";

    // Row 0 was cleared, so this pixel really changes the glyph, and after the answer No the
    // stored glyph stays different from the clipboard.
    mouseAt(t16, kLeft, 0, 0);
    prompts.answers = {false};
    fontControl<QAbstractButton>(t16, "sbPaste")->click();
    EXPECT_EQ(prompts.questions, QStringList{kPasteQuestion});
    EXPECT_NE(readGlyph(*state, 1, 2, 10), copied);

    // The 8 and 64 clipboards were never filled.
    fontControl<QAbstractButton>(tab(0), "sbPaste")->click();
    fontControl<QAbstractButton>(tab(3), "sbPaste")->click();
    EXPECT_EQ(prompts.reports, QStringList({kEmptyClipboard, kEmptyClipboard}));
}

TEST_F(FontTabTest, PreviewShowsTheGlyphWithoutTheGrid) {
    for (int si = 0; si < 4; ++si) {
        FontTab& t = tab(si);
        const int n = kN[si];
        GlyphRows g;
        g.n = n;
        // setGlyphBit takes the column from 1 and the row from 0, as the top-left call further
        // down shows, so this is the bottom-right pixel.
        setGlyphBit(g, n, n - 1, true);
        writeGlyph(*state, si, 0, 0, g);
        t.DrawFont();
        const QImage& p = t.preview();
        int black = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const QRgb c = p.pixel(x, y);
                // The preview holds only the two glyph colours: no grid and no bars.
                EXPECT_TRUE(c == kGlyphLit || c == kGlyphUnlit) << n << " at " << x << "," << y;
                black += c == kGlyphLit;
            }
        EXPECT_EQ(p.pixel(127, 127), kGlyphLit) << n;
        EXPECT_GT(black, 0);
        // One glyph pixel covers about 128 * 128 / (n * n) preview pixels; for n 8 that is 256,
        // with 128 pixels of slack.
        EXPECT_LT(black, 128 * 128 / (n * n) + 128) << n;
    }
}

// --- width, line and height boxes --------------------------------------------------------

TEST_F(FontTabTest, WidthBoxStoresAtOnceAndTheNextEditReplacesIt) {
    FontTab& t = tab(1);
    // The box's change is stored at once, and the maroon bar moves to 11 * 28.
    fontControl<QSpinBox>(t, "edWidth")->setValue(11);
    EXPECT_EQ(width(1, 0, 0), 11);
    EXPECT_EQ(t.picture().pixel(11 * 28, 3), qRgb(128, 0, 0));
    // The next mouse edit, at column 3 counted from 1, replaces the width with 4.
    mouseAt(t, kLeft, 2, 2);
    EXPECT_EQ(width(1, 0, 0), 4);

    // Line moves only the green bar.
    const QByteArray image = bytesOf(activeImageBytes(*state));
    // The line box only moves the green guide; the image bytes stay the same.
    fontControl<QSpinBox>(t, "edLine")->setValue(2);
    EXPECT_EQ(t.picture().pixel(100, 56), qRgb(0, 128, 0));
    EXPECT_EQ(t.picture().pixel(100, 13 * 28), qRgb(192, 192, 192));
    EXPECT_EQ(bytesOf(activeImageBytes(*state)), image);
}

TEST_F(FontTabTest, HeightOutsideTheRangeIsWrittenBackOnlyWhenTheBoxChanges) {
    FontTab& t = tab(0);
    // Setting the height writes sizeY without marking the size as edited.
    heightBox(t)->setValue(6);
    EXPECT_EQ(state->flashcolor.font8[0].sizeY, 6);
    EXPECT_FALSE(state->EditedFont8);

    state->flashcolor.font8[0].sizeY = 0;
    // sizeY 0 is below the minimum 4, so the box clamps it. Because the box value changed from 6
    // to 4, its handler writes 4 back.
    tabs->RefreshHeightFont();
    EXPECT_EQ(heightBox(t)->value(), 4);
    EXPECT_EQ(state->flashcolor.font8[0].sizeY, 4) << "the box changed from 6 to 4";

    // This time the box already shows 4, so there is no change and 0 stays in the record.
    state->flashcolor.font8[0].sizeY = 0;
    tabs->RefreshHeightFont();
    EXPECT_EQ(heightBox(t)->value(), 4);
    EXPECT_EQ(state->flashcolor.font8[0].sizeY, 0) << "the box already showed 4";

    // 200 is above the maximum; the 64 box already shows 64, so nothing is written back.
    state->flashcolor.font64[0].sizeY = 200;
    tab(2).DrawFont();  // any DrawFont ends with all four boxes
    EXPECT_EQ(heightBox(tab(3))->value(), 64);
    EXPECT_EQ(state->flashcolor.font64[0].sizeY, 200) << "64 shown already";
}

// --- bank browser ------------------------------------------------------------------------

TEST_F(FontTabTest, SelectingCellThreeSixtySixOfTheEightGrid) {
    FontTab& t = tab(0);
    GlyphRows g;
    g.n = 8;
    g.row[3] = 0x10;
    // Bank 2, glyph 65: one lit pixel and width 9, which is n + 1.
    writeGlyph(*state, 0, 2, 65, g);
    *glyphWidthByte(*state, 0, 2, 65) = 9;
    // Sets a width on glyph 0 before switching, so the test can check that the switch stores
    // nothing into the old glyph.
    fontControl<QSpinBox>(t, "edWidth")->setValue(3);
    const std::uint8_t widthOfGlyph0 = width(0, 0, 0);

    select(0, 3, 66);
    EXPECT_EQ(sel.EditFontBank[0], 2);
    EXPECT_EQ(sel.EditFont[0], 65);
    EXPECT_EQ(fontControl<QButtonGroup>(t, "rgFontButtons")->checkedId(), 2);
    EXPECT_EQ(fontControl<QButtonGroup>(t, "rgFontButtons")->checkedButton()->text(), "Bank 3");
    EXPECT_EQ(fontControl<QGroupBox>(t, "gbFontEditor")->title(), "Font Editor - bank 2");
    // Glyph code 65 shows as "A".
    EXPECT_EQ(fontControl<QLabel>(t, "lASCII")->text(), "A");
    EXPECT_TRUE(shownLit(t, 3, 3));
    // Width N + 1 shows as N, and the box's change stores N.
    EXPECT_EQ(fontControl<QSpinBox>(t, "edWidth")->value(), 8);
    EXPECT_EQ(width(0, 2, 65), 8);
    EXPECT_EQ(width(0, 0, 0), widthOfGlyph0) << "the radio's handler ran with the old glyph but stored nothing";
    EXPECT_EQ(fontControl<QTableWidget>(t, "sgF")->currentRow(), 65);
    EXPECT_EQ(fontControl<QTableWidget>(t, "sgF")->currentColumn(), 2);
}

TEST_F(FontTabTest, TheRadioChangesTheBankButNotTheGridOrTheWidthBox) {
    FontTab& t = tab(1);
    // Selects bank 0, glyph 65, before a glyph is planted in bank 1 at the same code.
    select(1, 1, 66);
    writeGlyph(*state, 1, 1, 65, randomGlyph(1, 5));
    *glyphWidthByte(*state, 1, 1, 65) = 12;
    const int widthShown = fontControl<QSpinBox>(t, "edWidth")->value();

    // The radio switches to bank 1 and keeps the glyph code. The grid cell and the width box stay
    // as they were, while the picture shows bank 1's glyph.
    fontControl<QButtonGroup>(t, "rgFontButtons")->button(1)->click();
    EXPECT_EQ(sel.EditFontBank[1], 1);
    EXPECT_EQ(sel.EditFont[1], 65);
    EXPECT_EQ(fontControl<QGroupBox>(t, "gbFontEditor")->title(), "Font Editor - bank 1");
    EXPECT_EQ(fontControl<QTableWidget>(t, "sgF")->currentColumn(), 0);
    EXPECT_EQ(fontControl<QTableWidget>(t, "sgF")->currentRow(), 65);
    EXPECT_EQ(fontControl<QSpinBox>(t, "edWidth")->value(), widthShown);
    const GlyphRows g = glyph(1, 1, 65);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(shownLit(t, x, y), bool((g.row[y] >> (15 - x)) & 1u));
}

TEST_F(FontTabTest, ClickOnTheCurrentCellAfterTheRadioSelectsItsBankAgain) {
    QWidget& page = shownPage(1);
    FontTab& t = tab(1);
    select(1, 1, 66);
    writeGlyph(*state, 1, 0, 65, randomGlyph(1, 7));
    *glyphWidthByte(*state, 1, 0, 65) = 5;
    // The radio moves to bank 2 while the grid still has bank 0 selected.
    fontControl<QButtonGroup>(t, "rgFontButtons")->button(2)->click();
    ASSERT_EQ(sel.EditFontBank[1], 2);

    QTableWidget* sgF = fontControl<QTableWidget>(t, "sgF");
    const QRect cell = sgF->visualRect(sgF->currentIndex());
    // The cell is already current, so the test clicks it through the viewport instead of setting
    // it; the click brings back bank 0 and its width 5.
    QTest::mouseClick(sgF->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(sel.EditFontBank[1], 0);
    EXPECT_EQ(sel.EditFont[1], 65);
    EXPECT_EQ(fontControl<QButtonGroup>(t, "rgFontButtons")->checkedId(), 0);
    EXPECT_EQ(fontControl<QGroupBox>(t, "gbFontEditor")->title(), "Font Editor - bank 0");
    EXPECT_EQ(fontControl<QSpinBox>(t, "edWidth")->value(), 5);
    const GlyphRows g = glyph(1, 0, 65);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(shownLit(t, x, y), bool((g.row[y] >> (15 - x)) & 1u));
    page.hide();
}

TEST_F(FontTabTest, CellPainterDrawsTheGlyphAtTheTablePlace) {
    struct Case {
        int si, size, left, top;
    };
    // Each case gives the thumbnail side and its offset in the cell: 32 at (0, 4) in a 40 cell for
    // n 16, and 64 at (4, 4) or (0, 4) in a 72 cell for n 32 and n 64.
    for (const Case& c : {Case{1, 32, 0, 4}, Case{2, 64, 4, 4}, Case{3, 64, 0, 4}}) {
        FontTab& t = tab(c.si);
        const int n = kN[c.si];
        GlyphRows g;
        g.n = n;
        setGlyphBit(g, 1, 0, true);  // top-left pixel
        writeGlyph(*state, c.si, 1, 7, g);
        const int cell = c.si == 1 ? 40 : 72;
        QImage img(cell, cell, QImage::Format_RGB32);
        // Red fill, so any pixel the painter skips would show up.
        img.fill(Qt::red);
        QPainter p(&img);
        // Column 2 and row 8 count from 1, which is bank 1, glyph 7, where the glyph was written.
        t.sgFDrawCell(p, 2, 8, img.rect(), false);
        p.end();
        // 2 for n 16 and n 32, 1 for n 64.
        const int px = c.size / n;  // picture pixels per glyph pixel
        EXPECT_EQ(img.pixel(c.left, c.top), qRgb(0, 0, 0)) << n;
        EXPECT_EQ(img.pixel(c.left + px - 1, c.top + px - 1), qRgb(0, 0, 0)) << n;
        EXPECT_EQ(img.pixel(c.left + px, c.top), qRgb(255, 255, 255)) << n;
        EXPECT_EQ(img.pixel(c.left + c.size - 1, c.top + c.size - 1), qRgb(255, 255, 255)) << n;
        // Grey above the thumbnail and, where there is room, to its right.
        EXPECT_EQ(img.pixel(c.left, c.top - 1), qRgb(128, 128, 128)) << n;
        if (c.left + c.size < cell) {
            EXPECT_EQ(img.pixel(c.left + c.size, c.top), qRgb(128, 128, 128)) << n;
        }
    }
}

// --- bank files --------------------------------------------------------------------------

TEST_F(FontTabTest, OpenFontBankReplacesTheLeadingBytesAndClearsTheFlag) {
    FontTab& t = tab(1);
    // Column 3 is bank 2. The mouse edit that follows makes Open ask first, and the unscripted
    // answer is Yes.
    select(1, 3, 1);  // bank 2
    mouseAt(t, kLeft, 0, 0);
    const QByteArray before = bytesOf(activeBankBytes(*state, 1, 2));
    QByteArray file(100, char(0x01));  // glyph widths 1, sizeY 1
    prompts.files = {fileWith(path(QStringLiteral("a.f16")), file)};
    fontControl<QAbstractButton>(t, "sbOpenFont")->click();
    EXPECT_EQ(prompts.questions, QStringList{kLoadQuestion});
    EXPECT_FALSE(state->EditedFont16);
    const QByteArray after = bytesOf(activeBankBytes(*state, 1, 2));
    // The file replaces only the first 100 bytes of the bank; byte 2 is sizeY.
    EXPECT_EQ(after.left(2), file.left(2));
    EXPECT_EQ(after[2], 6) << "sizeY 1 shown as the minimum, and written back as the box changed";
    EXPECT_EQ(after.mid(3, 97), file.mid(3));
    EXPECT_EQ(after.mid(100), before.mid(100));
    ASSERT_EQ(prompts.dialogs.size(), 1);
    const FileDialogSpec& d = prompts.dialogs[0];
    EXPECT_EQ(d.filter, "Font 16 file (*.f16)|*.f16|All files (*.*)|*.*");
    EXPECT_EQ(d.defaultExt, "*.f16");
    EXPECT_TRUE(d.title.isEmpty());
    EXPECT_EQ(d.startDir, dir.path());
    EXPECT_TRUE(d.proposedName.isEmpty());

    // The dialog keeps the last chosen name.
    fontControl<QAbstractButton>(t, "sbOpenFont")->click();
    // This second Open has no file left, so it cancels, but it proposes the name chosen last time.
    EXPECT_EQ(prompts.dialogs[1].proposedName, path(QStringLiteral("a.f16")));
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(FontTabTest, NoToTheLoadQuestionRedrawsNothingButCancelRedraws) {
    FontTab& t = tab(3);
    mouseAt(t, kLeft, 10, 10);
    // Wipes the record after the edit, so the picture only changes if it is redrawn from the
    // record.
    writeGlyph(*state, 3, 0, 0, GlyphRows{64});  // the record changes behind the editor's back
    prompts.answers = {false};
    fontControl<QAbstractButton>(t, "sbLoadAllFont")->click();
    EXPECT_TRUE(prompts.dialogs.isEmpty());
    EXPECT_TRUE(shownLit(t, 10, 10)) << "nothing redrawn";
    EXPECT_TRUE(state->EditedFont64);

    // Yes to the question, then the dialog cancels for lack of a file. The picture is redrawn, but
    // the flag stays because nothing was loaded.
    fontControl<QAbstractButton>(t, "sbOpenFont")->click();  // Yes, then Cancel
    EXPECT_EQ(prompts.dialogs.size(), 1);
    EXPECT_FALSE(shownLit(t, 10, 10)) << "redrawn from the record";
    EXPECT_TRUE(state->EditedFont64) << "nothing was loaded";
}

TEST_F(FontTabTest, OpenAllBanksFillsBanksInOrderFromAShortFile) {
    FontTab& t = tab(1);
    // Two whole 16 bank records plus ten bytes, so the load must fill banks 0 and 1, the first 10
    // bytes of bank 2, and leave bank 3 alone.
    QByteArray file(9220 * 2 + 10, char(0x7E));
    const QByteArray bank3 = bytesOf(activeBankBytes(*state, 1, 3));
    const QByteArray bank2 = bytesOf(activeBankBytes(*state, 1, 2));
    prompts.files = {fileWith(path(QStringLiteral("x.afb16")), file)};
    fontControl<QAbstractButton>(t, "sbLoadAllFont")->click();
    EXPECT_EQ(prompts.dialogs[0].filter, "All font 16 bank file (*.afb16)|*.afb16|All files (*.*)|*.*");
    EXPECT_EQ(prompts.dialogs[0].defaultExt, "*.afb16");
    EXPECT_EQ(bytesOf(activeBankArrayBytes(*state, 1)).left(file.size()), file);
    EXPECT_EQ(bytesOf(activeBankBytes(*state, 1, 2)).mid(10), bank2.mid(10));
    EXPECT_EQ(bytesOf(activeBankBytes(*state, 1, 3)), bank3);
    // A 0x7E7E row leaves pixel 0 clear and lights pixel 1.
    EXPECT_FALSE(shownLit(t, 0, 0)) << "0x7E7E rows";
    EXPECT_TRUE(shownLit(t, 1, 0));
    EXPECT_EQ(state->flashcolor.font16[0].sizeY, 0x7E) << "16 was shown already: nothing written back";
}

TEST_F(FontTabTest, SaveFontBankWritesTheRecordAndReportsItsOwnBank) {
    struct Case {
        int si, ACol;
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {0, 5, "b.f08", "Bank 5 Font saved to file b.f08, localized in "},
        {1, 2, "a.f16", "Bank 2 Font saved to file a.f16, localizeed in "},
        {2, 2, "c.f32", "Bank 2 Font saved to file c.f32, localizeed in "},
        {3, 1, "d.f64", "Bank 1 Font saved to file d.f64, localizeed in "},
    };
    for (const Case& c : cases) {
        FontTab& t = tab(c.si);
        // Column ACol is bank ACol - 1. The report names the bank counted from 1, while the file
        // holds the 0-based bank's record.
        select(c.si, c.ACol, 2);
        // The edit sets the flag, so the test can check that a save clears it.
        mouseAt(t, kLeft, 0, 0);
        const QString p = path(QLatin1String(c.file));
        prompts.files = {p};
        prompts.reports.clear();
        fontControl<QAbstractButton>(t, "sbSaveFont")->click();
        EXPECT_EQ(readAll(p), bytesOf(activeBankBytes(*state, c.si, c.ACol - 1))) << c.file;
        EXPECT_EQ(prompts.reports, QStringList{QLatin1String(c.message) + dir.path()});
        EXPECT_FALSE((*state).*kEditedFont[c.si]);
        const FileDialogSpec& d = prompts.dialogs.back();
        EXPECT_EQ(d.title, "Save Font");
        EXPECT_TRUE(d.confirmOverwrite);
        // The extension pads n to two digits, so 8 gives f08.
        EXPECT_EQ(d.filter, QStringLiteral("Font %1 file (*.f%2)|*.f%2|All files (*.*)|*.*")
                                .arg(kN[c.si])
                                .arg(kN[c.si], 2, 10, QLatin1Char('0')));
    }
    // One save dialog for all sizes: "font" at first, then the last name.
    EXPECT_EQ(prompts.dialogs[0].proposedName, "font");
    EXPECT_EQ(prompts.dialogs[3].proposedName, path(QStringLiteral("c.f32")));
}

TEST_F(FontTabTest, SaveAllBanksWritesTheArrayWithTheFilterAsItStands) {
    FontTab& t = tab(0);
    const QString p = path(QStringLiteral("all.afb08"));
    prompts.files = {p};
    fontControl<QAbstractButton>(t, "sbSaveAllFont")->click();
    // The file holds the whole bank array of size 8, byte for byte.
    EXPECT_EQ(readAll(p).size(), 24608);
    EXPECT_EQ(readAll(p), bytesOf(activeBankArrayBytes(*state, 0)));
    EXPECT_EQ(prompts.reports, QStringList{"All font bank saved to file all.afb08, localized in " + dir.path()});
    // The 8 and 64 filter texts are each compared whole, so any change to either must be made here
    // too.
    EXPECT_EQ(prompts.dialogs[0].filter, "All font bank 8 file (*.afb08|*.afb08|All files (*.*)|*.*");
    EXPECT_EQ(prompts.dialogs[0].defaultExt, "*.afb08");

    prompts.files = {path(QStringLiteral("all.afb64"))};
    fontControl<QAbstractButton>(tab(3), "sbSaveAllFont")->click();
    EXPECT_EQ(readAll(path(QStringLiteral("all.afb64"))).size(), 264208);
    EXPECT_EQ(prompts.dialogs[1].filter, "All font bank 64 file (*.afb64)|*.afb64|All files (*.*)|*.*");
}

TEST_F(FontTabTest, FailedSaveKeepsTheFlagAndTheOldFile) {
    // A full disk: the write fails for every user, and the file under that name must stay
    // as it was.
    test::SmallTmpfs disk;
    // Skipped where no small filesystem can be mounted.
    if (!disk.unavailable().isEmpty())
        GTEST_SKIP() << "No real filesystem to fill: " << disk.unavailable().toStdString();
    FontTab& t = tab(2);
    mouseAt(t, kLeft, 4, 4);
    const QString old = fileWith(disk.filePath(QStringLiteral("bank.f32")), QByteArray("old contents"));
    // The file exists before the disk is filled, so the test can show the failed saves leave it as
    // it was.
    ASSERT_TRUE(disk.fill());
    // One name for each save: Save Font and Save all both fail.
    prompts.files = {old, old};
    fontControl<QAbstractButton>(t, "sbSaveFont")->click();
    fontControl<QAbstractButton>(t, "sbSaveAllFont")->click();
    // Exactly one error per failed save, with no success report and the flag still set.
    ASSERT_EQ(prompts.errors.size(), 2);
    EXPECT_TRUE(prompts.errors[0].contains(old));
    EXPECT_TRUE(prompts.reports.isEmpty()) << "never reported as saved";
    EXPECT_TRUE(state->EditedFont32);
    EXPECT_EQ(readAll(old), QByteArray("old contents"));
}

TEST_F(FontTabTest, FailedReadChangesNothingAndKeepsTheFlag) {
    FontTab& t = tab(0);
    mouseAt(t, kLeft, 4, 4);
    const QByteArray image = bytesOf(activeImageBytes(*state));
    // A missing file and a directory: both reads fail. After the mouse edit each button asks
    // first, and the unscripted answer is Yes.
    prompts.files = {path(QStringLiteral("missing.f08")), dir.path()};
    fontControl<QAbstractButton>(t, "sbOpenFont")->click();
    fontControl<QAbstractButton>(t, "sbLoadAllFont")->click();
    ASSERT_EQ(prompts.errors.size(), 2);
    EXPECT_TRUE(prompts.errors[0].contains(QStringLiteral("missing.f08")));
    // The image bytes and the edited flag are unchanged.
    EXPECT_EQ(bytesOf(activeImageBytes(*state)), image);
    EXPECT_TRUE(state->EditedFont8);
}

// --- seams -------------------------------------------------------------------------------

TEST_F(FontTabTest, KeyboardAndImportButtonsWaitForTheirHandlers) {
    int keyboards = 0;
    // Setting the keyboard handler enables bFont on every tab, and each click calls it once.
    tabs->setKeyboard([&] { ++keyboards; });
    for (FontTab* t : tabs->tabs()) {
        EXPECT_TRUE(fontControl<QAbstractButton>(*t, "bFont")->isEnabled());
        fontControl<QAbstractButton>(*t, "bFont")->click();
    }
    EXPECT_EQ(keyboards, 4);

    FontTab& t = tab(2);
    FontTab* importedInto = nullptr;
    // The import handler is per tab. Only this tab's button becomes enabled, and the handler
    // receives the tab itself.
    t.setImportFont([&](FontTab& into) {
        importedInto = &into;
        GlyphRows g;
        g.n = into.n();
        // Lighting the rightmost pixel of row 0 of a 32 glyph makes the width rule store n + 1, so
        // 33.
        g.row[0] = 1;
        writeGlyph(*state, into.sizeIndex(), into.bank(), 200, g);
        applyWidthRule(*state, into.sizeIndex(), into.bank(), 200);
        into.sgFRepaint();
    });
    EXPECT_TRUE(fontControl<QAbstractButton>(t, "sbImportFont")->isEnabled());
    EXPECT_FALSE(fontControl<QAbstractButton>(tab(1), "sbImportFont")->isEnabled());
    fontControl<QAbstractButton>(t, "sbImportFont")->click();
    EXPECT_EQ(importedInto, &t);
    EXPECT_EQ(width(2, 0, 200), 33);
    // An empty handler disables the button again.
    t.setImportFont({});
    EXPECT_FALSE(fontControl<QAbstractButton>(t, "sbImportFont")->isEnabled());
}
