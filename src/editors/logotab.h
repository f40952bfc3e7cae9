// The "Logo" tab: the list of the active image's logo slots, the logo editor, the size
// bars of the selected slot, its record sync, the colour swatches and the picture import.
#pragma once

#include "editors/slottab.h"

namespace vorn {

class LogoFileCommands;
class TFormPreview2C;

extern const SlotTabKind kLogoTab;

class LogoTab : public SlotEditorTab {
    Q_OBJECT

public:
    // The file commands reach the image through `hooks`; `preview` shows a logo's C text;
    // the picture import is plugged in afterwards.
    LogoTab(FlashState& state, Prompts& prompts, EditorHooks& hooks, TFormGetText& text, TFormColor& colours,
            TFormPreview2C& preview, QWidget* parent = nullptr);

    // The selected list row: the selected slot plus one. Every slot access uses slot
    // dgLogoRowCell - 1 of the active image.
    int selectedRow() const { return dgLogoRowCell; }

    // The collection file, picture and C export commands of the "Function" box.
    LogoFileCommands& files() const { return *files_; }

    // Start-up of the editor: undo reset, editor state, view, list on its first row.
    void InitLogo();

    // ImageEditor.
    // The logos were replaced or the mode switched: repaint, row 1 with slot 0 shown
    // without the unsaved-edit question, flag cleared, redraw, undo reset.
    void refreshFlash() override;
    // After a new-image reset of `mode`: size bars 128 x 64, undo reset, list rows,
    // row 1 (selection handler on a change), repaint.
    void afterImageReset(ColorMode mode) override;

protected:
    int currentSlot() const override { return dgLogoRowCell - 1; }
    QSize slotSize(int slot) const override;
    void storeSlotSize(int slot, int value, bool width) override;
    void renderThumbnail(QImage& bmp, int slot) override;
    void packWorking() override;
    bool selectCell(int ACol, int ARow) override;

private:
    // Slot ARow - 1 into the working picture, bars and labels following it.
    void showSlot(int ARow);

    int dgLogoRowCell = 1;
    LogoFileCommands* files_ = nullptr;
};

}  // namespace vorn
