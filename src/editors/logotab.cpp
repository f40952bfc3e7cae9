/*
 * Gives the shared slot editor tab its logo-specific parts. These are a table of names, bar limits
 * and per-mode row counts, plus the hooks the slot tab calls to read and store a slot's size,
 * render a thumbnail, pack the working picture back into a slot and switch slots. The selected row
 * dgLogoRowCell is the slot plus one, and every slot access subtracts one. Slot sizes go through
 * withActiveImage, so they follow whichever image the colour mode makes active.
 */
#include "editors/logotab.h"

#include "editors/logofiles.h"
#include "editors/slotcodec.h"
#include "image/imagetraits.h"
#include "interfaces/prompts.h"

#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <iterator>

namespace vorn {

// slotRows is indexed by colour mode: mono, colour, dual.
const SlotTabKind kLogoTab{
    .twin = kLogoTwin,
    .tabName = "LogoTab",
    .listName = "sgLogo",
    .columnWidths = {32, 87, 194},
    .thumbnailHeader = "Image",
    // Dual mode shows only the first 24 of its 40 slots, as many as the colour image has.
    .slotRows = {ImageTraits<sflashMono>::logoSlots, ImageTraits<sflashColor>::logoSlots,
                 ImageTraits<sflashColor>::logoSlots},
    .maxWidth = 128,
    .maxHeight = 64,
    .sizeNames = {"sbWidthLogo", "sbHeightLogo", "lLogoX", "lLogoY"},
    .timerName = "LogoTimer",
    .swatchNames = {"sLeftColor", "sRightColor"},
    .importButton = "btnImportPicture",
    .importCaption = "Import Picture",
    .importQuestion = "Do you want to import logo?",
};

LogoTab::LogoTab(FlashState& state, Prompts& prompts, EditorHooks& hooks, TFormGetText& text, TFormColor& colours,
                 TFormPreview2C& preview, QWidget* parent)
    : SlotEditorTab(kLogoTab, state, prompts, text, colours, parent) {
    // The file commands read the selected row through the first lambda and call refreshFlash after
    // they replace the logos. Their buttons are then moved into the Function box.
    files_ = new LogoFileCommands(
        hooks, prompts_, preview,
        {.selectedRow = [this] { return dgLogoRowCell; }, .resetList = [this] { refreshFlash(); }}, gbFunction);
    for (QPushButton* b : files_->buttons()) functionBox()->addWidget(b);
    // InitLogo runs last, once the buttons exist, and selects row 1 without the unsaved-edit
    // question.
    InitLogo();
}

void LogoTab::InitLogo() {
    editor().ClearUndo();
    initEditor(128, 64);
    repaintList();
    selectRowUnguarded(1);  // the list starts on its first slot row
}

QSize LogoTab::slotSize(int slot) const {
    QSize size(0, 0);
    withActiveImage(state_, [&](const auto& img) {
        // A slot outside the active image's logo array, such as -1, gives 0 x 0.
        if (slot >= 0 && slot < int(std::size(img.logo))) size = QSize(img.logo[slot].sizeX, img.logo[slot].sizeY);
    });
    return size;
}

void LogoTab::storeSlotSize(int slot, int value, bool width) {
    withActiveImage(state_, [&](auto& img) {
        // An out-of-range slot is ignored, and nothing is stored.
        if (slot < 0 || slot >= int(std::size(img.logo))) return;
        (width ? img.logo[slot].sizeX : img.logo[slot].sizeY) = u8(value);
    });
}

void LogoTab::renderThumbnail(QImage& bmp, int slot) { LogoMakeBitmap(state_, bmp, slot); }

void LogoTab::packWorking() { LogoMakeRAW(state_, editor().bitmap(), currentSlot()); }

bool LogoTab::selectCell(int, int ARow) {
    // Returns false to keep the old selection when the user declines to leave the edited logo.
    if (edited() && !prompts_.ask(QStringLiteral("Do you want edit selected logo?"))) return false;
    flush();  // a stroke of the last sync period belongs to the slot it was drawn on
    // Undo is reset so that undo cannot bring back another slot's picture.
    editor().ClearUndo();
    showSlot(ARow);
    repaintList();
    return true;
}

void LogoTab::showSlot(int ARow) {
    // The row is stored first, so currentSlot and packWorking already use the new slot.
    dgLogoRowCell = ARow;
    LogoMakeBitmap(state_, editor().bitmap(), ARow - 1);
    clearEditedFlag();
    editor().Img_Stretch();
    barsFollowPicture();
}

void LogoTab::afterImageReset(ColorMode mode) {
    sbWidth->setValue(128);
    sbHeight->setValue(64);
    editor().ClearUndo();
    setRowCountQuietly(kLogoListRows[modeIndex(mode)] - 1);  // the repaint below sets the count of the mode's list
    // Changing to row 1 runs the selection handler when the row differs.
    setRow(1);
    repaintList();
}

void LogoTab::refreshFlash() {
    // The list is repainted and row 1 selected without the question. showSlot then renders slot 0
    // and clears the edited flag. Undo is reset last, so a base snapshot, when the twin takes one,
    // holds the slot just shown.
    repaintList();
    selectRowUnguarded(1);
    showSlot(1);
    clearEditedFlag();
    editor().Img_Stretch();
    editor().ClearUndo();
}

}  // namespace vorn
