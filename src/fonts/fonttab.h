// One font tab: the glyph editor of one cell size (enlarged glyph on a pixel grid,
// rotations, negative, one-glyph clipboard, width and height boxes, preview, key box),
// the bank browser (one column per bank, one row per glyph code), the bank radio and
// the buttons of the bank file commands (bankfiles.h). The four tabs are this one class
// with a per-size table.
#pragma once

#include "fonts/bankfiles.h"
#include "fonts/glyphedit.h"
#include "interfaces/editorhooks.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMouseEvent;
class QPainter;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace vorn {

class Prompts;
struct MouseState;

// What differs between the four tabs.
struct FontTabSpec {
    int n;
    int barThickness;                      // grid bars of the editing picture
    int lineStart;                         // Line box value set at start-up
    int codeColumnWidth, bankColumnWidth;  // bank grid
    int rowHeight;
    bool gridLines;                      // lines between the data cells
    int thumbSize, thumbLeft, thumbTop;  // glyph picture in a cell, relative to the cell
    int headerPixelSize;                 // 0: the grid's own font
    bool bankRefreshesHeights;           // the bank radio, the cell selection and Open all banks end
                                         // with RefreshHeightFont
};
extern const FontTabSpec kFontTabSpecs[4];

// A picture control: shows its picture 1:1 and hands its mouse events on.
class GlyphPicture : public QWidget {
public:
    GlyphPicture(QSize size, QWidget* parent);
    QImage picture;  // Format_RGB32, the control's size
    std::function<void(const QMouseEvent*)> mouseDown, mouseMove, mouseUp;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // The second press of a double click arrives as a press (QWidget's default).
};

class FontTab : public QWidget, public ImageEditor {
    Q_OBJECT

public:
    // The keyboard dialog (its result is ignored).
    using ShowKeyboard = std::function<void()>;
    // The system-font import into the current bank of this tab; it repaints the grid
    // through sgFRepaint() when it is done.
    using ImportFont = std::function<void(FontTab& tab)>;

    // `refreshHeightFont` sets the height boxes of all four tabs (DrawFont ends with it);
    // unset, the tab shows only its own. The bank file commands reach the image through `hooks`.
    FontTab(int sizeIndex, FlashState& state, Prompts& prompts, EditorHooks& hooks, FontSelection& selection,
            FontFileDialogs& dialogs, std::function<void()> refreshHeightFont = {}, QWidget* parent = nullptr);

    int sizeIndex() const { return si_; }
    int n() const { return spec_.n; }
    int bank() const;   // EditFontBankNN
    int glyph() const;  // EditFontNN

    // ---- ImageEditor ----
    // Editor refresh: the current glyph redrawn and the bank grid repainted. Nothing is
    // ever pending: every glyph edit writes the record at once.
    void refreshFlash() override;

    // ---- glyph editor ----
    void DrawFont();
    void Img_Siatka();
    void Img_Action(const MouseState& Shift, int X, int Y);
    void AnalizeWidthFont();
    void ImgMouseDown(const MouseState& Shift, int X, int Y);
    void ImgMouseMove(const MouseState& Shift, int X, int Y);
    void ImgMouseUp();
    void edWidthChange(int value);
    void edLineChange(int value);
    void seHeightChange(int value);
    void showHeight();  // the height box from sizeY of the current bank
    void rotate(Rotation r);
    void sbUpClick() { rotate(Rotation::Up); }
    void sbDownClick() { rotate(Rotation::Down); }
    void sbLeftClick() { rotate(Rotation::Left); }
    void sbRightClick() { rotate(Rotation::Right); }
    void bNegClick();
    void sbNewClick();
    void sbCopyClick();
    void sbPasteClick();

    // ---- bank browser ----
    // Paints data cell (ACol, ARow), both >= 1, into Rect.
    void sgFDrawCell(QPainter& p, int ACol, int ARow, const QRect& Rect, bool selected);
    void sgFSelectCell(int ACol, int ARow);
    void sgFRepaint();  // every visible cell at once
    void rgFontClick(int itemIndex);

    // ---- bank files: the commands, then the redraw ----
    void sbOpenFontClick();
    void sbSaveFontClick();
    void sbLoadAllFontClick();
    void sbSaveAllFontClick();

    // ---- seams: each button stays disabled while its handler is unset ----
    void setKeyboard(ShowKeyboard show);
    void setImportFont(ImportFont import);
    void bFontClick();
    void sbImportFontClick();

    const QImage& picture() const { return Img->picture; }
    const QImage& preview() const { return imgs->picture; }

protected:
    // A left press on the bank grid's current cell selects it again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Start-up steps after the pictures and grid headers: Line box, Width box, key label,
    // group caption, grid bars.
    void prepare();
    void buildEditor();
    void buildBrowser();
    void buildLayout();
    bool& edited();
    GlyphRows currentGlyph() const;
    void storeCurrentGlyph(const GlyphRows& g);
    void redrawAfterCommand();  // DrawFont, then the grid
    void refreshHeights();
    void setBankCaption();

    // Controls, found by object name; the names carry the cell size (Img8, sgF16,
    // edWidth32, rgFontButtons8, seHeight8x8, cb8Charset, ...).
    GlyphPicture* Img = nullptr;
    GlyphPicture* imgs = nullptr;
    QLabel* LPosX = nullptr;
    QLabel* LPosY = nullptr;
    QToolButton* sbNew = nullptr;
    QToolButton* sbCopy = nullptr;
    QToolButton* sbPaste = nullptr;
    QToolButton* sbUp = nullptr;
    QToolButton* sbDown = nullptr;
    QToolButton* sbLeft = nullptr;
    QToolButton* sbRight = nullptr;
    QToolButton* bNeg = nullptr;
    QToolButton* sbUndo = nullptr;  // present, hidden, without a command
    QToolButton* sbRedo = nullptr;
    QSpinBox* edWidth = nullptr;
    QSpinBox* edLine = nullptr;
    QSpinBox* seHeight = nullptr;
    QLabel* lASCII = nullptr;
    QAbstractButton* bFont = nullptr;
    QComboBox* cbCharset = nullptr;
    QCheckBox* cbShift = nullptr;
    QCheckBox* cbAlt = nullptr;
    QGroupBox* gbFontEditor = nullptr;
    QTableWidget* sgF = nullptr;
    QGroupBox* rgFont = nullptr;
    QButtonGroup* rgFontButtons = nullptr;
    QAbstractButton* sbOpenFont = nullptr;
    QAbstractButton* sbSaveFont = nullptr;
    QAbstractButton* sbLoadAllFont = nullptr;
    QAbstractButton* sbSaveAllFont = nullptr;
    QAbstractButton* sbImportFont = nullptr;

    const int si_;
    const FontTabSpec& spec_;
    FlashState& state_;
    Prompts& prompts_;
    FontSelection& sel_;
    BankFileCommands files_;
    std::function<void()> refreshHeightFont_;
    ShowKeyboard keyboard_;
    ImportFont importFont_;
    GlyphRows clip_;          // ClipFontNN: all clear until the first Copy
    bool clipUse_ = false;    // ClipFontNNUse
    bool selecting_ = false;  // the grid's current cell set by code without the handler
    QImage thumbnail_;        // scratch picture of the grid painting
};

}  // namespace vorn
