// What the logo tab and the animation tab share around their pixel editor: the list of
// the active image's slots with thumbnails, the size bars of the selected slot, the
// record sync timer that keeps copying the working picture into the record, the two
// colour swatches and the picture import. A small table (SlotTabKind) says what
// differs; each tab adds its own slot access and extra controls.
#pragma once

#include "editors/colordialog.h"
#include "editors/pixeleditor.h"
#include "image/flashstate.h"
#include "interfaces/editorhooks.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class QGridLayout;
class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class QScrollBar;
class QTableWidget;
class QTimer;
class QVBoxLayout;

namespace vorn {

class Prompts;
class TFormGetText;

struct SlotTabKind {
    const EditorTwin& twin;
    const char* tabName;                     // object name of the tab
    const char* listName;                    // sgLogo / sgAnim
    std::array<int, 3> columnWidths;         // number, sizes, thumbnail
    const char* thumbnailHeader;             // "Image" / "Anim"
    std::array<int, 3> slotRows;             // list rows (slots) per colour mode
    int maxWidth, maxHeight;                 // size bars run from 8 to these
    std::array<const char*, 4> sizeNames;    // width bar, height bar, width label, height label
    const char* timerName;                   // LogoTimer / AnimTimer
    std::array<const char*, 2> swatchNames;  // background (left), foreground (right)
    const char* importButton;                // object name and caption of the picture import
    const char* importCaption;
    const char* importQuestion;  // asked before an import over unsaved edits
};

class SlotEditorTab : public QWidget, public ImageEditor {
    Q_OBJECT

public:
    // The picture import dialog shown with the working picture: true after OK, and then
    // `bitmap` holds the converted picture at the dialog's chosen size.
    using ImportPicture = std::function<bool(QImage& bitmap)>;

    PixelEditor& editor() { return *editor_; }
    const SlotTabKind& kind() const { return kind_; }

    // ---- list ----
    // Slot rows of the list for the colour mode.
    int slotRows() const;
    // The list's current row (1-based: slot + 1) and setting it from code; the
    // selection handler runs only when the row changes.
    int Row() const;
    void setRow(int ARow);
    // Row count and row heights for the active image, then a synchronous repaint.
    void repaintList();
    // Repaints the thumbnail of one slot, when the list shows it.
    void updateThumbnail(int slot);
    // Paints cell (ACol, ARow) of a slot row (ARow >= 1) into Rect.
    void drawCell(QPainter& p, int ACol, int ARow, const QRect& Rect, bool selected);

    // ---- size bars ----
    void sbWidthChange(int position) { sizeBarChange(position, true); }
    void sbHeightChange(int position) { sizeBarChange(position, false); }
    // The bars and labels follow the working picture's size; each bar runs its handler
    // only when its position changes.
    void barsFollowPicture();

    // One record sync: the working picture into the record, then the repaint. Writes
    // nothing while the model holds the sync.
    void syncTick();

    // ---- swatches ----
    void sLeftMouseUp();   // background: right button, New
    void sRightMouseUp();  // foreground: left button

    // ---- picture import ----
    // Until a dialog is plugged in, the import button stays disabled.
    void setImportPicture(ImportPicture dialog);
    void importPictureClick();

    // ImageEditor: a pending record sync is written at once.
    void flush() override;

protected:
    // `text` takes the text tool's text and font; `colours` is the swatches' chooser.
    SlotEditorTab(const SlotTabKind& kind, FlashState& state, Prompts& prompts, TFormGetText& text, TFormColor& colours,
                  QWidget* parent);

    // Slot access of the kind.
    virtual int currentSlot() const = 0;
    virtual QSize slotSize(int slot) const = 0;
    virtual void storeSlotSize(int slot, int value, bool width) = 0;
    virtual void renderThumbnail(QImage& bmp, int slot) = 0;
    // The working picture into the record (the selected slot, and frame).
    virtual void packWorking() = 0;
    // Selection of row ARow (>= 1) by the user or by code; false refuses it.
    virtual bool selectCell(int ACol, int ARow) = 0;
    // What a record write shows afterwards; the list repaint by default.
    virtual void afterRecordWrite() { repaintList(); }
    // Runs first in an import (the animation tab stops its preview).
    virtual void beforeImport() {}

    // Moves the current row without the selection handler.
    void selectRowUnguarded(int ARow);
    void setRowCountQuietly(int rows);
    void startSync();
    void clearEditedFlag() { state_.*(kind_.twin.edited) = false; }
    bool edited() const { return state_.*(kind_.twin.edited); }
    // Editor state, view and list as at start-up.
    void initEditor(int width, int height);

    // Layout hooks for the tab's own controls.
    QVBoxLayout* leftColumn() const { return left_; }
    // The bars with their captions and value labels: width in row 0, height in row 1.
    QGridLayout* barGrid() const { return bars_; }
    QVBoxLayout* functionBox() const { return functions_; }

    FlashState& state_;
    Prompts& prompts_;

    // Controls the tabs work with (object names from the kind; the box is gbFunction).
    QScrollBar* sbWidth = nullptr;
    QScrollBar* sbHeight = nullptr;
    QTimer* syncTimer = nullptr;
    QGroupBox* gbFunction = nullptr;  // the "Function" box: the tab's commands

private:
    void sizeBarChange(int position, bool width);
    void chooseSwatchColour(ColorSwatch* swatch, TColor sImgRec::*field);

    // Controls.
    QTableWidget* sgList = nullptr;
    QLabel* lWidth = nullptr;
    QLabel* lHeight = nullptr;
    ColorSwatch* sLeft = nullptr;
    ColorSwatch* sRight = nullptr;
    QPushButton* btnImportPicture = nullptr;

    const SlotTabKind& kind_;
    TFormColor& colours_;
    PixelEditor* editor_ = nullptr;
    ImportPicture importPicture_;
    bool selecting_ = false;  // a row chosen by code without the selection handler
    QImage thumbnail_;        // scratch picture of the list painting
    QVBoxLayout* left_ = nullptr;
    QGridLayout* bars_ = nullptr;
    QVBoxLayout* functions_ = nullptr;
};

}  // namespace vorn
