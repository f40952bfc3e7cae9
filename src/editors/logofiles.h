// The logo tab's file commands: all logos of the active image to and from a collection
// file, the selected logo as a BMP picture and the selected colour logo as C text.
#pragma once

#include "editors/slotfiles.h"

namespace vorn {

class TFormPreview2C;

// What the commands need from the logo tab.
struct LogoFileHooks {
    std::function<int()> selectedRow;  // dgLogoRowCell: the selected slot plus one
    std::function<void()> resetList;   // the list reset after the logos were replaced
};

class LogoFileCommands final : public SlotFileCommands {
public:
    // `preview` shows the C text of a logo.
    LogoFileCommands(EditorHooks& editors, Prompts& prompts, TFormPreview2C& preview, LogoFileHooks hooks,
                     QWidget* buttonParent);

    void btnOpenAllLogosClick();
    void btnSaveAllLogosClick();
    void btnSavePictureClick();
    void btnExportLogoClick();
    // Fills the preview with the C text of colour logo slot `Index` and shows it modally.
    void LogoColor2C(int Index);

private:
    // Buttons, children of the button parent.
    QPushButton* btnOpenAllLogos = nullptr;
    QPushButton* btnSaveAllLogos = nullptr;
    QPushButton* btnSavePicture = nullptr;
    QPushButton* btnExportLogo = nullptr;

    TFormPreview2C& preview_;
    std::function<int()> selectedRow_;
};

}  // namespace vorn
