/*
 * Drives a PixelEditor with synthetic mouse events and button clicks, then checks the picture, its
 * zoomed view, the snapshot stack, the edited flag and the sync timer. Each test first calls
 * make(), which builds the editor over the fixture's shared FlashState, the scripted prompts and a
 * lambda that answers the text question. at() turns a picture pixel into a view position, and
 * press, move, release, click and drag send events to BigImg, so every position in the tests is
 * given in picture pixels. Results are compared as sets of coordinates of one colour, built by
 * pixelsOf and outline, or checked with onlyColours. Loops over tools or twins call make() again
 * each round, which replaces the editor while state, prompts and the timer stay.
 */
#include "editors/pixeleditor.h"

#include "image/bitmap.h"
#include "support/controls.h"
#include "support/scriptedprompts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <set>

using namespace vorn;
using vorn::test::control;

namespace {

// The tool and shift buttons by object name: pen, line, rectangle, fill, text; left, right, up, down.
constexpr const char* kToolButtons[5] = {"btnPen", "btnLine", "btnSquare", "btnFill", "btnText"};
constexpr const char* kShiftButtons[4] = {"btnLeft", "btnRight", "btnUp", "btnDown"};

using Pixels = std::set<std::pair<int, int>>;

// A freshly made picture holds only 0, so these two colours stand out against it in every expected
// set.
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;

// Collects each coordinate whose colour equals colour exactly, so one expected set checks both
// which pixels changed and that no other pixel took that colour.
Pixels pixelsOf(const QImage& img, TColor colour) {
    Pixels out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (getPixel(img, x, y) == colour) out.insert({x, y});
    return out;
}

// Both corners are included, and the set drops the corners the two loops share, so outline(2, 2,
// 5, 4) holds 4 + 4 + 1 + 1 = 10 pixels.
Pixels outline(int x1, int y1, int x2, int y2) {  // inclusive corners
    Pixels out;
    for (int x = x1; x <= x2; ++x) out.insert({x, y1}), out.insert({x, y2});
    for (int y = y1; y <= y2; ++y) out.insert({x1, y}), out.insert({x2, y});
    return out;
}

// Returns false at the first pixel whose colour is not in allowed; an empty list fails for any
// non-empty picture.
bool onlyColours(const QImage& img, std::initializer_list<TColor> allowed) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (std::find(allowed.begin(), allowed.end(), getPixel(img, x, y)) == allowed.end()) return false;
    return true;
}

// state, prompts and syncTimer live for the whole test, while make() rebuilds ed; ed is declared
// last, so it is destroyed before the objects it was given.
class PixelEditorTest : public ::testing::Test {
protected:
    std::unique_ptr<FlashState> state = FlashState::create();
    test::ScriptedPrompts prompts;
    QTimer syncTimer;
    // When textOk is false the lambda returns false and leaves font and text untouched; textAsks
    // counts every call, accepted or not.
    bool textOk = true;
    QString textAnswer = QStringLiteral("Hi");
    int textAsks = 0;
    std::unique_ptr<PixelEditor> ed;

    // 800 x 400 gives zoom 6 for the logo's 128 x 64.
    void make(const EditorTwin& twin, QSize panel = {800, 400}) {
        // The lambda captures this and reads textOk and textAnswer only when the question comes,
        // so a test can change them after make().
        ed = std::make_unique<PixelEditor>(twin, *state, prompts, [this](TextFont& f, QString& t) {
            ++textAsks;
            if (!textOk) return false;
            f.color = 0x000000;  // the dialog hands back a black font
            t = textAnswer;
            return true;
        });
        // The timer is handed over unstarted; tests start it themselves and then check that a
        // press stops it and a release starts it again.
        syncTimer.setInterval(250);
        ed->setSyncTimer(&syncTimer);
        // The panel is sized before CreateBigImg and Img_Stretch, and the zoom and the centred
        // view geometry checked later follow from that size.
        control(*ed, "PanelImage")->resize(panel);
        ed->CreateBigImg();
        ed->Img_Stretch();
    }
    QImage& bmp() { return ed->bitmap(); }
    // Reads whichever FlashState flag the twin points to, so one check serves both twins.
    bool edited() const { return (*state).*(ed->twin().edited); }

    // View position at the middle of picture pixel (x, y).
    QPoint at(int x, int y) const {
        // With z = 6, pixel (3, 2) maps to (21, 15), the centre of its 6-wide cell, well away from
        // the grid lines on either side.
        const int z = ed->rec().Wspolczynnik;
        return {x * z + z / 2, y * z + z / 2};
    }
    void send(QEvent::Type t, QPoint p, Qt::MouseButton b, Qt::MouseButtons held, Qt::KeyboardModifiers m = {}) {
        // Both the local and the global position are filled, the global one mapped from BigImg,
        // and the event goes straight to BigImg with no window involved, unlike the QTest calls in
        // MouseGrabKeepsMovesOutsideTheView.
        QMouseEvent e(t, QPointF(p), QPointF(control(*ed, "BigImg")->mapToGlobal(p)), b, held, m);
        QCoreApplication::sendEvent(control(*ed, "BigImg"), &e);
    }
    // A press holds its own button and a release holds none, as Qt reports them.
    void press(QPoint p, Qt::MouseButton b) { send(QEvent::MouseButtonPress, p, b, b); }
    void move(QPoint p, Qt::MouseButtons held, Qt::KeyboardModifiers m = {}) {
        // Moves have no button of their own; held tells the editor which buttons are down, and the
        // editor uses it to decide whether to draw.
        send(QEvent::MouseMove, p, Qt::NoButton, held, m);
    }
    void release(QPoint p, Qt::MouseButton b) { send(QEvent::MouseButtonRelease, p, b, Qt::NoButton); }
    void click(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        press(p, b);
        release(p, b);
    }
    // A drag with one button through the given pixels, moves with modifiers m.
    void drag(Qt::MouseButton b, std::initializer_list<QPoint> pixels, Qt::KeyboardModifiers m = {}) {
        // pixels must not be empty. The first point is the press and every later one a move, and
        // the release repeats the last point, so a one-point list acts as a click.
        const QPoint* p = pixels.begin();
        press(at(p->x(), p->y()), b);
        for (++p; p != pixels.end(); ++p) move(at(p->x(), p->y()), b, m);
        const QPoint last = *(pixels.end() - 1);
        release(at(last.x(), last.y()), b);
    }
};

}  // namespace

TEST_F(PixelEditorTest, PenClickPaintsOnePixelThatItsSnapshotAlreadyHolds) {
    make(kLogoTwin);
    ed->ClearUndo();
    ed->rec().bcolor = kRed;
    syncTimer.start();
    // The press alone paints (3, 2) and stops the running timer; the release restarts it and
    // pushes a snapshot that already contains the pixel.
    press(at(3, 2), Qt::LeftButton);
    EXPECT_FALSE(syncTimer.isActive());
    EXPECT_EQ(pixelsOf(bmp(), kWhite), (Pixels{{3, 2}}));
    EXPECT_TRUE(edited());
    release(at(3, 2), Qt::LeftButton);
    EXPECT_TRUE(syncTimer.isActive());
    EXPECT_EQ(pixelsOf(bmp(), kWhite), (Pixels{{3, 2}}));
    EXPECT_EQ(ed->undoStack().pos(), 1);
    EXPECT_EQ(pixelsOf(ed->undoStack().slot(1), kWhite), (Pixels{{3, 2}}));
    // The view shows the pixel as a 5 x 5 block inside the grid.
    EXPECT_EQ(ed->viewBitmap().size(), QSize(6 * 128 + 1, 6 * 64 + 1));
    // (19, 17) lies inside cell (3, 2) of the 769 x 385 view, while (18, 13) sits on the cell's
    // left grid line at x = 18, which stays grey.
    EXPECT_EQ(ed->viewBitmap().pixel(3 * 6 + 1, 2 * 6 + 5), qRgb(255, 255, 255));
    EXPECT_EQ(ed->viewBitmap().pixel(3 * 6, 2 * 6 + 1), qRgb(0xAA, 0xAA, 0xAA));

    // bcolor was set to kRed above, so this click paints (5, 6) in kRed.
    click(at(5, 6), Qt::RightButton);  // the right button paints the background colour
    EXPECT_EQ(pixelsOf(bmp(), kRed), (Pixels{{5, 6}}));
}

TEST_F(PixelEditorTest, DragsOfLineAndRectangle) {
    // Each case selects a tool through a member-function pointer and drags along path; lit is the
    // full set of kWhite pixels expected after the release.
    struct Case {
        void (PixelEditor::*tool)();
        std::initializer_list<QPoint> path;
        Qt::KeyboardModifiers moveMods;
        Pixels lit;
    };
    // The line stops one pixel short of its release point, (2, 2) to (5, 2). A rectangle dragged
    // down-right leaves out the release row and column, giving outline(2, 2, 5, 4), while one
    // dragged up-left from (6, 5) keeps both corners. Middle points such as (9, 9) leave no trace.
    const Case cases[] = {
        {&PixelEditor::btnLineClick, {{2, 2}, {4, 5}, {6, 2}}, {}, {{2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {&PixelEditor::btnSquareClick, {{2, 2}, {9, 9}, {6, 5}}, {}, outline(2, 2, 5, 4)},
        {&PixelEditor::btnSquareClick, {{6, 5}, {1, 1}, {2, 2}}, {}, outline(2, 2, 6, 5)},
        // Moves with Ctrl draw no rubber band, but the release still draws.
        {&PixelEditor::btnLineClick, {{2, 2}, {6, 2}}, Qt::ControlModifier, {{2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {&PixelEditor::btnSquareClick, {{6, 5}, {2, 2}}, Qt::ControlModifier, outline(2, 2, 6, 5)},
    };
    for (const Case& c : cases) {
        make(kLogoTwin);
        (ed.get()->*c.tool)();
        ed->ClearUndo();
        drag(Qt::LeftButton, c.path, c.moveMods);
        EXPECT_EQ(pixelsOf(bmp(), kWhite), c.lit);
        EXPECT_EQ(ed->undoStack().pos(), 1);
        EXPECT_TRUE(edited());
        // *state outlives the editor that make() rebuilds, so EditLogo is cleared here for the
        // next case's edited() check.
        state->EditLogo = false;
    }
}

TEST_F(PixelEditorTest, FillTakesTheAreaAndSnapshotsEvenWhenNothingChanges) {
    make(kLogoTwin);
    ed->btnSquareClick();
    ed->rec().fcolor = kRed;
    // Dragged up-left, the rectangle keeps both corners, which gives a 7 x 7 frame around a 5 x 5
    // inside.
    drag(Qt::LeftButton, {{10, 10}, {4, 4}});  // red frame over columns and rows 4..10
    ed->btnFillClick();
    ed->rec().fcolor = kWhite;
    ed->ClearUndo();
    // The fill at (6, 6) stops at the frame, so only the 25 inside pixels turn kWhite and (0, 0)
    // stays 0.
    click(at(6, 6));
    EXPECT_EQ(pixelsOf(bmp(), kWhite).size(), std::size_t(5 * 5));
    EXPECT_EQ(getPixel(bmp(), 0, 0), 0u);
    EXPECT_EQ(ed->undoStack().pos(), 1);

    const QImage before = bmp();
    // Filling with the colour already there leaves an equal picture but still pushes a snapshot,
    // moving pos from 1 to 2.
    click(at(7, 7));  // already the fill colour
    EXPECT_EQ(bmp(), before);
    EXPECT_EQ(ed->undoStack().pos(), 2);

    ed->rec().bcolor = 0x00FF00;
    // The right button fills with bcolor from outside the frame: 128 * 64 - 7 * 7 pixels, since
    // the frame and its white inside are other colours.
    click(at(0, 0), Qt::RightButton);
    EXPECT_EQ(pixelsOf(bmp(), 0x00FF00).size(), std::size_t(128 * 64 - 7 * 7));
}

TEST_F(PixelEditorTest, MovesWithModifiersOrTwoButtonsDrawNothing) {
    make(kLogoTwin);
    press(at(1, 1), Qt::LeftButton);
    const QImage view = ed->viewBitmap();
    // Moves with Ctrl, Shift or two held buttons leave both the picture and the view unchanged,
    // but the position labels still update.
    move(at(2, 1), Qt::LeftButton, Qt::ControlModifier);
    move(at(3, 1), Qt::LeftButton, Qt::ShiftModifier);
    move(at(4, 1), Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(control<QLabel>(*ed, "lPosX")->text(), QStringLiteral("Pos X:5"));  // the labels still follow
    EXPECT_EQ(pixelsOf(bmp(), kWhite), (Pixels{{1, 1}}));
    EXPECT_EQ(ed->viewBitmap(), view);
    // The plain move paints only (5, 1); the pen does not join it to (1, 1).
    move(at(5, 1), Qt::LeftButton);
    EXPECT_EQ(pixelsOf(bmp(), kWhite), (Pixels{{1, 1}, {5, 1}}));  // positions are not joined
}

TEST_F(PixelEditorTest, MiddleButtonSwitchesTheTimerAndDrawsNothing) {
    for (void (PixelEditor::*tool)() : {&PixelEditor::btnPenClick, &PixelEditor::btnLineClick,
                                        &PixelEditor::btnSquareClick, &PixelEditor::btnFillClick}) {
        make(kLogoTwin);
        (ed.get()->*tool)();
        ed->ClearUndo();
        syncTimer.start();
        // For every tool the middle button stops the timer on press and starts it on release, and
        // it leaves the picture, the flag and the stack untouched.
        press(at(3, 3), Qt::MiddleButton);
        EXPECT_FALSE(syncTimer.isActive());
        move(at(6, 6), Qt::MiddleButton);
        release(at(6, 6), Qt::MiddleButton);
        EXPECT_TRUE(syncTimer.isActive());
        EXPECT_TRUE(onlyColours(bmp(), {0}));
        EXPECT_FALSE(edited());
        EXPECT_EQ(ed->undoStack().pos(), 0);
    }
}

TEST_F(PixelEditorTest, MiddleClickPlacesTheTextWithoutSnapshotOrFlag) {
    make(kLogoTwin);
    ed->rec().bcolor = kWhite;
    // With bcolor kWhite the picture is cleared to white, so text in the lambda's colour 0 stands
    // out.
    ed->ClearPicture();
    ed->ClearUndo();
    ed->btnTextClick();
    EXPECT_FALSE(pixelsOf(bmp(), defColor).empty());
    // The middle click swaps the defColor preview for the text in the font colour the lambda set,
    // then ends the tool.
    click(at(64, 32), Qt::MiddleButton);
    EXPECT_TRUE(pixelsOf(bmp(), defColor).empty());
    EXPECT_FALSE(pixelsOf(bmp(), 0).empty());  // the dialog's black font
    EXPECT_TRUE(onlyColours(bmp(), {0, kWhite}));
    EXPECT_EQ(ed->rec().func, ToolNone);
    EXPECT_EQ(ed->undoStack().pos(), 0);
    EXPECT_FALSE(edited());
}

TEST_F(PixelEditorTest, TextToolPreviewsThenPlacesCentredWithoutAntialiasing) {
    make(kLogoTwin);
    ed->ClearUndo();
    textAnswer = QStringLiteral("Wag");
    ed->btnTextClick();
    EXPECT_EQ(textAsks, 1);
    EXPECT_EQ(ed->rec().func, ToolText);
    EXPECT_FALSE(control<QToolButton>(*ed, kToolButtons[4])->autoRaise());
    EXPECT_EQ(ed->rec().Text, QStringLiteral("Wag"));
    // ext is the text's size in pixels; the preview drawn right after the question must fit in a
    // box of that size at the picture's origin.
    const QSize ext = textExtent(ed->rec().Font.font, ed->rec().Text);
    const Pixels preview = pixelsOf(bmp(), defColor);
    ASSERT_FALSE(preview.empty());
    for (auto [x, y] : preview) EXPECT_TRUE(x < ext.width() && y < ext.height());  // at (0, 0)

    press(at(64, 32), Qt::LeftButton);
    EXPECT_TRUE(pixelsOf(bmp(), defColor).empty());  // the press takes the preview away
    move(at(64, 32), Qt::LeftButton);
    EXPECT_FALSE(pixelsOf(bmp(), defColor).empty());  // dragged preview
    EXPECT_EQ(ed->rec().Font.color, kWhite);          // the drag's colour becomes the text colour
    release(at(64, 32), Qt::LeftButton);

    EXPECT_TRUE(onlyColours(bmp(), {0, kWhite}));
    const Pixels text = pixelsOf(bmp(), kWhite);
    ASSERT_FALSE(text.empty());
    // The placed text must fit in the extent box centred on (64, 32); a 30 x 14 extent, for
    // example, gives columns 49..78 and rows 25..38.
    const int left = 64 - ext.width() / 2, top = 32 - ext.height() / 2;
    for (auto [x, y] : text) {
        EXPECT_TRUE(x >= left && x < left + ext.width()) << x;
        EXPECT_TRUE(y >= top && y < top + ext.height()) << y;
    }
    EXPECT_EQ(ed->rec().func, ToolNone);
    EXPECT_FALSE(control<QToolButton>(*ed, kToolButtons[4])->autoRaise());
    EXPECT_EQ(ed->undoStack().pos(), 1);
    EXPECT_EQ(pixelsOf(ed->undoStack().slot(1), kWhite), text);  // taken after drawing
    EXPECT_TRUE(edited());

    // One placement only: the next click draws nothing.
    const QImage placed = bmp();
    click(at(10, 10));
    EXPECT_EQ(bmp(), placed);
}

TEST_F(PixelEditorTest, CancelledTextLeavesThePictureAndNoTool) {
    make(kLogoTwin);
    // The drawn pixel makes before differ from a blank picture, so the comparison would also catch
    // a clear.
    click(at(2, 2));
    const QImage before = bmp();
    textOk = false;
    // With the lambda returning false, the picture stays as it was, no tool is selected, and the
    // next click draws nothing.
    ed->btnTextClick();
    EXPECT_EQ(bmp(), before);
    EXPECT_EQ(ed->rec().func, ToolNone);
    click(at(5, 5));
    EXPECT_EQ(bmp(), before);
}

TEST_F(PixelEditorTest, RightClickOnTheTextButtonChoosesTheFontOnly) {
    make(kLogoTwin);
    QFont chosen(QStringLiteral("Serif"));
    chosen.setPointSize(20);
    // The scripted font prompt is queued with true and the chosen font; a right click on btnText
    // takes the font without asking for text and keeps the pen tool.
    prompts.fonts.push_back({true, chosen});
    QTest::mouseClick(control<QToolButton>(*ed, kToolButtons[4]), Qt::RightButton);
    EXPECT_EQ(ed->rec().Font.font, chosen);
    EXPECT_EQ(ed->rec().func, ToolPen);
    EXPECT_EQ(textAsks, 0);
}

TEST_F(PixelEditorTest, ToolButtonsShowTheActiveToolAndResetThePoints) {
    // The active tool's button has autoRaise off and all the others have it on; at first that is
    // btnPen.
    make(kAnimTwin, {700, 300});
    EXPECT_FALSE(control<QToolButton>(*ed, kToolButtons[0])->autoRaise());
    control<QToolButton>(*ed, kToolButtons[2])->click();
    EXPECT_EQ(ed->rec().func, ToolSquare);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(control<QToolButton>(*ed, kToolButtons[i])->autoRaise(), i != 2);
    // Choosing a tool resets the drag points to -1.
    EXPECT_EQ(ed->rec().dgSX, -1);
    EXPECT_EQ(ed->rec().dgEY, -1);
}

TEST_F(PixelEditorTest, ZoomSixMapsViewPositionsToPixels) {
    make(kLogoTwin);
    // Zoom 6 makes the view 6 * 128 + 1 = 769 by 385, centred in the 800 x 400 panel at (16, 8).
    ASSERT_EQ(ed->rec().Wspolczynnik, 6);
    EXPECT_EQ(control<QLabel>(*ed, "lPosX")->text(), QStringLiteral("Pos X: ?"));
    EXPECT_EQ(control<QLabel>(*ed, "lPosY")->text(), QStringLiteral("Pox Y: ?"));
    // (11, 5) at zoom 6 is pixel (1, 0); the labels show each coordinate plus one, and dgSX, dgSY
    // hold the pixel.
    move({11, 5}, Qt::NoButton);
    EXPECT_EQ(control<QLabel>(*ed, "lPosX")->text(), QStringLiteral("Pos X:2"));
    EXPECT_EQ(control<QLabel>(*ed, "lPosY")->text(), QStringLiteral("Pos Y:1"));
    EXPECT_EQ(QPoint(ed->rec().dgSX, ed->rec().dgSY), QPoint(1, 0));
    EXPECT_TRUE(onlyColours(bmp(), {0}));  // no button: labels only

    // The view is centred in the panel.
    EXPECT_EQ(control(*ed, "BigImg")->geometry(), QRect(400 - 769 / 2, 200 - 385 / 2, 769, 385));
    // A held button slightly left of the view still paints column 0.
    press(at(1, 1), Qt::LeftButton);
    // x = -5 still maps to column 0 while the left button is held, so (0, 1) is painted; the
    // release at x = -40 paints nothing.
    move({-5, 7}, Qt::LeftButton);
    release({-40, 7}, Qt::LeftButton);  // outside the picture: nothing
    EXPECT_EQ(pixelsOf(bmp(), kWhite), (Pixels{{1, 1}, {0, 1}}));
}

TEST_F(PixelEditorTest, MouseGrabKeepsMovesOutsideTheView) {
    make(kLogoTwin);
    // The editor is shown so that QTest sends events through the real window, where the press on
    // BigImg keeps later moves and the release reaching it after the pointer leaves.
    ed->resize(900, 520);
    ed->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ed.get()));
    QWindow* win = ed->windowHandle();
    const auto inWindow = [&](QPoint viewPos) { return control(*ed, "BigImg")->mapTo(ed.get(), viewPos); };
    const int z = ed->rec().Wspolczynnik;
    ASSERT_GE(z, 2);
    QTest::mousePress(win, Qt::LeftButton, {}, inWindow(at(2, 3)));
    // With z = 6 this is (-3, 19), left of the view in row 3, so it paints (0, 3); the release at
    // x = -18 paints nothing but restarts the timer.
    QTest::mouseMove(win, inWindow({-(z / 2), 3 * z + 1}));  // left of the view: column 0
    QTest::mouseRelease(win, Qt::LeftButton, {}, inWindow({-3 * z, 3 * z + 1}));
    EXPECT_EQ(pixelsOf(bmp(), kWhite), (Pixels{{2, 3}, {0, 3}}));
    EXPECT_TRUE(syncTimer.isActive());
    ed->hide();
}

TEST_F(PixelEditorTest, LogoUndoAfterOneStrokeRestoresNothing) {
    make(kLogoTwin);
    ed->ClearUndo();
    EXPECT_FALSE(control<QToolButton>(*ed, "btnCofnij")->isEnabled());
    EXPECT_FALSE(control<QToolButton>(*ed, "btnPonow")->isEnabled());
    click(at(4, 4));
    const QImage stroke = bmp();
    EXPECT_TRUE(control<QToolButton>(*ed, "btnCofnij")->isEnabled());
    // With one stroke and no base snapshot, btnCofnij keeps the stroke and only moves the
    // position; btnPonow then brings back the same picture.
    control<QToolButton>(*ed, "btnCofnij")->click();
    EXPECT_EQ(bmp(), stroke);
    EXPECT_FALSE(control<QToolButton>(*ed, "btnCofnij")->isEnabled());
    EXPECT_TRUE(control<QToolButton>(*ed, "btnPonow")->isEnabled());
    control<QToolButton>(*ed, "btnPonow")->click();
    EXPECT_EQ(bmp(), stroke);
    EXPECT_FALSE(control<QToolButton>(*ed, "btnPonow")->isEnabled());
    EXPECT_TRUE(prompts.reports.isEmpty());  // the logo editor is silent
}

TEST_F(PixelEditorTest, AnimationResetMakesThePictureBeforeTheStrokeRestorable) {
    make(kAnimTwin, {700, 300});
    click(at(1, 1));
    const QImage base = bmp();
    // On kAnimTwin, ClearUndo keeps the current picture as a base, so btnCofnij is enabled at once
    // and can go back to base but no further.
    ed->ClearUndo();
    EXPECT_TRUE(control<QToolButton>(*ed, "btnCofnij")->isEnabled());
    EXPECT_FALSE(control<QToolButton>(*ed, "btnPonow")->isEnabled());
    click(at(7, 7));
    control<QToolButton>(*ed, "btnCofnij")->click();
    EXPECT_EQ(bmp(), base);
    EXPECT_TRUE(control<QToolButton>(*ed, "btnCofnij")->isEnabled());
    EXPECT_TRUE(prompts.reports.isEmpty());
    // A second btnCofnij at the base reports the message through prompts and disables the button,
    // leaving base in place.
    control<QToolButton>(*ed, "btnCofnij")->click();
    EXPECT_EQ(prompts.reports, QStringList{QStringLiteral("Undo is impossible to realize.")});
    EXPECT_FALSE(control<QToolButton>(*ed, "btnCofnij")->isEnabled());
    EXPECT_EQ(bmp(), base);
}

TEST_F(PixelEditorTest, NewStrokeAfterUndoDropsTheRedoStates) {
    make(kLogoTwin);
    ed->ClearUndo();
    // Three strokes fill positions 1..3, and two btnCofnij clicks return to the first. The stroke
    // at (9, 9) then replaces slots 2 and 3, so newest() is 2 and the disabled btnPonow changes
    // nothing.
    for (int i = 0; i < 3; ++i) click(at(i, 0));
    control<QToolButton>(*ed, "btnCofnij")->click();
    control<QToolButton>(*ed, "btnCofnij")->click();
    EXPECT_EQ(pixelsOf(bmp(), kWhite), (Pixels{{0, 0}}));
    click(at(9, 9));
    EXPECT_FALSE(control<QToolButton>(*ed, "btnPonow")->isEnabled());
    EXPECT_EQ(ed->undoStack().newest(), 2);
    control<QToolButton>(*ed, "btnPonow")->click();
    EXPECT_EQ(pixelsOf(bmp(), kWhite), (Pixels{{0, 0}, {9, 9}}));
}

TEST_F(PixelEditorTest, TheHundredAndTwentyEighthStrokeOverflows) {
    for (const EditorTwin* twin : {&kLogoTwin, &kAnimTwin}) {
        make(*twin, {700, 300});
        prompts.reports.clear();
        ed->ClearUndo();
        // Snapshots fill slots up to 127: 1 + 126 with a base, otherwise 127. The strokes walk
        // pixels (0..59, 0..2), so (10, 20) is never painted before the overflowing click.
        const int strokes = twin->baseSnapshot ? 126 : 127;  // the base takes slot 1
        for (int i = 0; i < strokes; ++i) click(at(i % 60, i / 60));
        EXPECT_TRUE(prompts.reports.isEmpty());
        click(at(10, 20));
        ASSERT_EQ(prompts.reports.size(), 1);
        EXPECT_EQ(prompts.reports[0], QLatin1String(twin->overflowMessage));
        // The overflowing stroke is not stored in slot 127, and btnCofnij goes back to slot 126.
        EXPECT_EQ(getPixel(ed->undoStack().slot(127), 10, 20), 0u);  // not stored
        control<QToolButton>(*ed, "btnCofnij")->click();
        EXPECT_EQ(bmp(), ed->undoStack().slot(126));
    }
}

TEST_F(PixelEditorTest, ShiftsMoveOnlyThePictureArea) {
    make(kLogoTwin);
    // The bar source limits shifts to a 10 x 8 area at the top left, and after SetBestViewBigImg
    // rec().width is 10.
    ed->setBarSource([] { return QSize(10, 8); });
    ed->SetBestViewBigImg();
    EXPECT_EQ(ed->rec().width, 10);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) setPixel(bmp(), x, y, TColor((x * 7 + y * 3) % 2 ? kRed : 0x00FF00));
    const QImage before = bmp();
    ed->ClearUndo();
    control<QToolButton>(*ed, kShiftButtons[0])->click();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            // The left shift wraps inside the area, so x = 9 takes the old x = 0 and x = 3 the old
            // x = 4; outside the 10 x 8 area nothing moves.
            const int sx = x < 10 && y < 8 ? (x + 1) % 10 : x;
            ASSERT_EQ(getPixel(bmp(), x, y), getPixel(before, sx, y)) << x << "," << y;
        }
    EXPECT_EQ(ed->undoStack().pos(), 1);
    // A shift pushes a snapshot but neither sets the flag nor starts the timer.
    EXPECT_FALSE(edited());
    EXPECT_FALSE(syncTimer.isActive());
    for (int i = 1; i < 4; ++i) control<QToolButton>(*ed, kShiftButtons[i])->click();  // right, up, down undo the left
    EXPECT_EQ(bmp(), before);
}

TEST_F(PixelEditorTest, LogoShiftRepeatsOnMovesWithTheLeftButtonHeld) {
    for (const EditorTwin* twin : {&kLogoTwin, &kAnimTwin}) {
        make(*twin, {700, 300});
        setPixel(bmp(), 0, 0, kWhite);
        ed->ClearUndo();
        QToolButton* right = control<QToolButton>(*ed, kShiftButtons[1]);
        const QPoint c = right->rect().center();
        // The press shifts once. Each plain left-held move repeats the shift only where
        // twin->repeatShifts is set, and the Ctrl move never does, so (0, 0) ends at (3, 0) or (1,
        // 0).
        QTest::mousePress(right, Qt::LeftButton, {}, c);
        for (int i = 0; i < 2; ++i) {
            QMouseEvent me(QEvent::MouseMove, QPointF(c), QPointF(right->mapToGlobal(c)), Qt::NoButton, Qt::LeftButton,
                           Qt::NoModifier);
            QCoreApplication::sendEvent(right, &me);
        }
        QMouseEvent ctrl(QEvent::MouseMove, QPointF(c), QPointF(right->mapToGlobal(c)), Qt::NoButton, Qt::LeftButton,
                         Qt::ControlModifier);
        QCoreApplication::sendEvent(right, &ctrl);  // not exactly the left button
        QTest::mouseRelease(right, Qt::LeftButton, {}, c);
        const int shifts = twin->repeatShifts ? 3 : 1;
        EXPECT_EQ(pixelsOf(bmp(), kWhite), (Pixels{{shifts, 0}})) << twin->name;
        // The stack holds one snapshot per shift, plus the base where the twin keeps one.
        EXPECT_EQ(ed->undoStack().pos(), shifts + (twin->baseSnapshot ? 1 : 0));
    }
}

TEST_F(PixelEditorTest, PasteBeforeCopyGivesBlackAndCopyCarriesAPicture) {
    make(kLogoTwin);
    ed->ClearUndo();
    // The all-kRed picture shows a paste before any btnCopy turning it to 0; that paste pushes a
    // snapshot without setting the flag.
    fillPicture(bmp(), kRed);
    control<QToolButton>(*ed, "btnPaste")->click();
    EXPECT_TRUE(onlyColours(bmp(), {0}));
    EXPECT_EQ(ed->undoStack().pos(), 1);
    EXPECT_FALSE(edited());

    click(at(3, 3));
    // btnCopy keeps the picture with (3, 3) drawn, and btnPaste restores it over the later red
    // fill.
    control<QToolButton>(*ed, "btnCopy")->click();
    const QImage copied = bmp();
    fillPicture(bmp(), kRed);
    control<QToolButton>(*ed, "btnPaste")->click();
    EXPECT_EQ(bmp(), copied);
}

TEST_F(PixelEditorTest, NewAsksOnlyAfterEditsAndClearsWithTheBackground) {
    for (const EditorTwin* twin : {&kLogoTwin, &kAnimTwin}) {
        make(*twin, {700, 300});
        prompts.questions.clear();
        ed->rec().bcolor = kRed;
        ed->btnNewClick();  // unedited: no question
        EXPECT_TRUE(prompts.questions.isEmpty());
        EXPECT_TRUE(onlyColours(bmp(), {kRed}));
        // shadow() is cleared to bcolor as well.
        EXPECT_TRUE(onlyColours(ed->shadow(), {kRed}));

        ed->rec().bcolor = 0;
        click(at(1, 1));
        ASSERT_TRUE(edited());
        const QImage drawn = bmp();
        const int pos = ed->undoStack().pos();
        // Answering false to the twin's question keeps the drawing and the flag; answering true
        // clears to bcolor 0 and clears the flag.
        prompts.answers = {false};
        control<QToolButton>(*ed, "btnNew")->click();
        EXPECT_EQ(prompts.questions, QStringList{QLatin1String(twin->newQuestion)});
        EXPECT_EQ(bmp(), drawn);
        EXPECT_TRUE(edited());
        prompts.answers = {true};
        control<QToolButton>(*ed, "btnNew")->click();
        EXPECT_TRUE(onlyColours(bmp(), {0}));
        EXPECT_FALSE(edited());
        EXPECT_EQ(ed->undoStack().pos(), pos);  // New takes no snapshot
    }
}

TEST(LedText, HasNoAntialiasedPixels) {
    // A 20-pixel font on a 128 x 64 bitmap; textOut must leave only 0 and defColor, with no
    // blended shades.
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(20);
    QImage img = makeBitmap(128, 64);
    textOut(img, 2, 3, QStringLiteral("Wag 8&%"), f, defColor);
    int lit = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const TColor c = getPixel(img, x, y);
            ASSERT_TRUE(c == 0 || c == defColor) << std::hex << c;
            lit += c != 0;
        }
    // More than 20 lit pixels and an extent of at least 40 x 20 show that text was really drawn,
    // so the colour check cannot pass on a blank image.
    EXPECT_GT(lit, 20);
    const QSize ext = textExtent(f, QStringLiteral("Wag 8&%"));
    EXPECT_GT(ext.width(), 40);
    EXPECT_GE(ext.height(), 20);
}
