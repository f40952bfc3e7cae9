// The pixel editor shared by the logo and animation tabs: working picture, shadow
// picture, zoomed view with grid, five drawing tools, undo history and the
// whole-picture commands. The tab around it owns the slot list, the size bars, the
// colour swatches and the record sync timer; it hands the editor the timer to switch
// and a source for the size bars.
#pragma once

#include "editors/drawtools.h"
#include "editors/editortwin.h"
#include "editors/undostack.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class QAbstractButton;
class QLabel;
class QMouseEvent;
class QTimer;
class QToolButton;

namespace vorn {

class Prompts;
class PixelEditor;

// Held mouse buttons and modifier keys at an event, the second press of a double click marked.
struct MouseState {
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers mods;
    bool dbl = false;
};
MouseState stateOf(const QMouseEvent* e);
// Exactly the one button held: no other button, no modifier key, no double click.
inline bool exactlyLeft(const MouseState& s) { return s.buttons == Qt::LeftButton && !s.mods && !s.dbl; }
inline bool exactlyRight(const MouseState& s) { return s.buttons == Qt::RightButton && !s.mods && !s.dbl; }

// The zoomed view: shows the view picture and passes the mouse to the editor.
class ZoomView : public QWidget {
    Q_OBJECT

public:
    ZoomView(PixelEditor& editor, QWidget* parent);
    QImage bitmap;  // the view picture, RGB32

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    PixelEditor& editor_;
};

class PixelEditor : public QWidget {
    Q_OBJECT

public:
    // Takes the text tool's text and font; false when cancelled. On OK the font has been
    // replaced by the chosen one (see askTextWith in textdialog.h).
    using AskText = std::function<bool(TextFont& font, QString& text)>;

    PixelEditor(const EditorTwin& twin, FlashState& state, Prompts& prompts, AskText askText,
                QWidget* parent = nullptr);

    const EditorTwin& twin() const { return twin_; }
    sImgRec& rec() { return rec_; }
    // The working picture (imgLogo / imgAnim); the tab renders slots into it and packs it.
    QImage& bitmap() { return img_; }
    const QImage& shadow() const { return imgb_; }
    const UndoStack& undoStack() const { return undo_; }
    const QImage& viewBitmap() const { return view_->bitmap; }

    // The record sync timer: stopped when a button goes down on the view, started (if
    // stopped) when it comes up. Null: nothing is switched.
    void setSyncTimer(QTimer* timer) { syncTimer_ = timer; }
    // Positions of the size bars read by the best view; unset: the state's width and height.
    void setBarSource(std::function<QSize()> bars) { bars_ = std::move(bars); }

    // View.
    void CreateBigImg();       // view picture, best view, clear, grid
    void SetBestViewBigImg();  // zoom, size and centre the view for the panel; clear; grid
    void Img_Stretch();        // redraw the view from the working picture (the blocks that changed), then the grid
    void BigImg_Grid();
    void ClearBigImg();
    void panelResize();  // best view, then redraw
    // Maps a view position to a picture pixel: the start point (Status 0) or the end
    // point (1, 2); updates the position labels. Returns the pixel.
    QPoint BigImgAction(int X, int Y, int Status);

    // The tool state machine (view coordinates).
    void BigImgMouseDown(Qt::MouseButton Button, const MouseState& Shift, int X, int Y);
    void BigImgMouseMove(const MouseState& Shift, int X, int Y);
    void BigImgMouseUp(Qt::MouseButton Button, const MouseState& Shift, int X, int Y);
    void GoFill(int x, int y, TColor Color);

    // Tool buttons.
    void btnPenClick() { chooseTool(ToolPen); }
    void btnLineClick() { chooseTool(ToolLine); }
    void btnSquareClick() { chooseTool(ToolSquare); }
    void btnFillClick() { chooseTool(ToolFill); }
    void btnTextClick();
    void btnTextMouseUp(Qt::MouseButton Button);

    // Undo history.
    void ClearUndo();
    // A fresh history whose oldest state is the picture now shown (after an import):
    // nothing from before it can come back.
    void RestartUndo();
    int AddUndo();
    int GetUndo();
    int GetRedo();
    void btnCofnijClick();
    void btnPonowClick();

    // Whole-picture commands.
    void shift(ShiftDir dir);
    void btnNewClick();
    void ClearPicture();  // fills the working and the shadow picture with the background colour
    void btnCopyClick();
    void btnPasteClick();

    // The position labels as before the pointer first reaches the view.
    void clearPosition();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseTool(int func);
    void restore();
    void markEdited();
    void syncUndoButtons();
    QPoint centredText(QPoint at) const;
    void paint(QPoint p, TColor colour);  // one pixel, then the redraw
    // Line or rectangle from the start to the end point over the shadow, then the redraw.
    void rubberBand(TColor pen);
    // The text centred on the pointer over the shadow in the canvas font, then the redraw.
    void textAt(QPoint pointer, TColor colour);
    TColor colourOf(Qt::MouseButton b) const { return b == Qt::LeftButton ? rec_.fcolor : rec_.bcolor; }

    const EditorTwin twin_;
    FlashState& state_;
    Prompts& prompts_;
    AskText askText_;
    QTimer* syncTimer_ = nullptr;
    std::function<QSize()> bars_;

    sImgRec rec_;
    QImage img_;   // working picture
    QImage imgb_;  // shadow picture
    QImage copy_;  // copy buffer
    UndoStack undo_;
    TextFont canvasFont_;  // the working canvas's font, which the text tool sets and leaves

    // Controls (by object name: PanelImage, BigImg, lPosX, btnPen, btnCofnij, btnLeft, ...).
    QWidget* panel_ = nullptr;
    ZoomView* view_ = nullptr;
    QLabel* lPosX = nullptr;
    QLabel* lPosY = nullptr;
    std::array<QToolButton*, 5> toolButtons{};   // pen, line, rectangle, fill, text
    QToolButton* btnCofnij = nullptr;            // Undo
    QToolButton* btnPonow = nullptr;             // Redo
    std::array<QToolButton*, 4> shiftButtons{};  // left, right, up, down
    QToolButton* btnNew = nullptr;
    QToolButton* btnCopy = nullptr;
    QToolButton* btnPaste = nullptr;
    // The working picture as the view last showed it, while the view shows nothing else:
    // the next redraw then draws only the blocks of the pixels that differ.
    QImage viewShows_;
};

}  // namespace vorn
