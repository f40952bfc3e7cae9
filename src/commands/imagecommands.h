// The File menu's image commands: New, Open Flash, Save Flash, Save Flash as, with the
// program folder they start in and the image file last used.
#pragma once

#include "image/flashstate.h"
#include "interfaces/editorhooks.h"
#include "interfaces/prompts.h"

#include <QString>

#include <memory>

namespace vorn {

// The program folder: "TesmiraVorn/" in the documents folder, made when missing (with
// the documents folder itself if need be); the home folder's "TesmiraVorn/" when the
// documents folder cannot be made. Always absolute and ending with a separator.
QString setUpProgramFolder();

class ImageCommands {
public:
    // The image is reached through `hooks` alone.
    ImageCommands(Prompts& prompts, EditorHooks& hooks);

    // Start folder of the main window's file dialogs.
    QString myPath;
    // OpenDialog and SaveDialog, which the logo and animation tabs share.
    std::shared_ptr<MainFileDialogs> fileDialogs = std::make_shared<MainFileDialogs>();
    // Image file last opened or chosen with Save Flash as; never cleared.
    QString FlashFileName;

    void mnNewClick();
    void mnOpenFlashClick();
    void mnSaveFlashClick();
    void mnSaveFlashAsClick();
    // Reads `name` into the active image when its size is right; refreshes the editors.
    void LoadFlash(const QString& name);
    // Writes the active image to `name` and reports it; false (after an error message)
    // when the file could not be written.
    bool SaveFlash(const QString& name);

private:
    // LoadFlash and SaveFlash into and from the image the caller took from the hooks.
    void load(FlashState& image, const QString& name);
    bool save(const FlashState& image, const QString& name);
    // SaveFlash to FlashFileName; on success the active image counts as saved.
    void saveToFlashFile(FlashState& image);
    // The active image (or all three) as it is now counts as saved.
    void markUnchanged(bool allImages);

    Prompts& prompts_;
    EditorHooks& hooks_;
};

}  // namespace vorn
