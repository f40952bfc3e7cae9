// The "Logo" tab: the list of the active image's logo slots on the right, the pixel
// editor on the left, the size bars that set the selected slot's size, the record sync
// timer that keeps copying the working picture into the selected slot, the two colour
// swatches and the picture import.
#pragma once

#include "editors/colordialog.h"
#include "editors/pixeleditor.h"
#include "image/flashstate.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class QScrollBar;
class QTableWidget;
class QTimer;

namespace vorn {

struct AppDialogs;
class LogoFileCommands;
class Prompts;

class LogoTab : public QWidget {
    Q_OBJECT

public:
    // The picture import dialog shown with the working picture: true after OK, and then
    // `bitmap` holds the converted picture at the dialog's chosen size.
    using ImportPicture = std::function<bool(QImage& bitmap)>;

    // The dialogs (text, colour chooser) are looked up when used, so they may be created
    // after the tab.
    LogoTab(FlashState& state, Prompts& prompts, const AppDialogs& dialogs, QWidget* parent = nullptr);

    PixelEditor& editor() { return *editor_; }

    // The selected list row: the selected slot plus one. Every slot access uses slot
    // dgLogoRowCell - 1 of the active image.
    int dgLogoRowCell = 1;

    // Start-up of the editor: undo reset, editor state, view.
    void InitLogo();

    // ---- list ----
    // Slot rows of the list for the colour mode: 64 in mono, 24 in dual and colour.
    int slotRows() const;
    // Paints cell (ACol, ARow) of a slot row (ARow >= 1) into Rect.
    void sgLogoDrawCell(QPainter& p, int ACol, int ARow, const QRect& Rect, bool selected);
    // Selection of row ARow (>= 1); false refuses it.
    bool sgLogoSelectCell(int ACol, int ARow);
    // The list's current row (1-based, as dgLogoRowCell) and setting it from code: the
    // selection handler runs only when the row changes.
    int Row() const;
    void setRow(int ARow);
    // Row count and row heights for the active image, then a synchronous repaint.
    void repaintList();

    // ---- size bars ----
    void sbWidthLogoChange(int position);
    void sbHeightLogoChange(int position);

    // One record sync: the working picture into the selected slot, then the list
    // repaint. Writes nothing while the model holds the sync.
    void LogoTimerTimer();

    // ---- swatches ----
    void sLeftColorMouseUp();   // background: right button, New
    void sRightColorMouseUp();  // foreground: left button

    // Re-zooms the view to its panel (also for the animation tab's outer panel).
    void PanelImageLogoResize();

    // ---- picture import ----
    // Until a dialog is plugged in, "Import Picture" stays disabled.
    void setImportPicture(ImportPicture dialog);
    void btnImportPictureClick();

    // ---- image changes ----
    // Step 9 of a new-image reset of `mode`: size bars 128 x 64, undo reset, list rows,
    // row 1 (selection handler on a change), repaint.
    void afterImageReset(ColorMode mode);
    // After the logos of the active image were replaced or the mode switched: repaint,
    // row 1 with slot 0 shown without the unsaved-edit question, flag cleared, redraw,
    // undo reset.
    void resetList();

    // Controls.
    QTableWidget* sgLogo = nullptr;
    QScrollBar* sbWidthLogo = nullptr;
    QScrollBar* sbHeightLogo = nullptr;
    QLabel* lLogoX = nullptr;
    QLabel* lLogoY = nullptr;
    ColorSwatch* sLeftColor = nullptr;
    ColorSwatch* sRightColor = nullptr;
    QTimer* LogoTimer = nullptr;
    // The "Function" box: the tab's commands (the logo file commands join it).
    QGroupBox* gbFunction = nullptr;
    QPushButton* btnImportPicture = nullptr;
    // The logo file commands, their buttons in the "Function" box.
    LogoFileCommands* files = nullptr;

private:
    // Steps 3 to 7 of a selection: slot ARow - 1 into the working picture, bars and
    // labels following it.
    void showSlot(int ARow);
    void sizeBarChange(int position, bool width);
    void chooseSwatchColour(ColorSwatch* swatch, TColor sImgRec::*field);
    void selectRowUnguarded(int ARow);
    void setRowCountQuietly(int rows);
    void startSync();

    FlashState& state_;
    Prompts& prompts_;
    const AppDialogs& dialogs_;
    PixelEditor* editor_ = nullptr;
    ImportPicture importPicture_;
    bool selecting_ = false;  // a row chosen by code without the selection handler
    QImage thumbnail_;        // scratch picture of the list painting
};

}  // namespace vorn
