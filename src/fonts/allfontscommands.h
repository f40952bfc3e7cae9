// The main menu's "Export fonts to file" and "Import file to fonts": every bank of the
// active image to and from one all-fonts file.
#pragma once

#include "fonts/fontdialogs.h"
#include "image/flashstate.h"
#include "interfaces/prompts.h"

#include <functional>

namespace vorn {

// What the import needs from the main window.
struct AllFontsHooks {
    std::function<void()> refreshFlash;       // editor refresh
    std::function<void()> refreshHeightFont;  // the four height boxes
};

// SaveDialogFonts and OpenDialogFonts, each proposing the name of its last use.
FileDialogSpec saveDialogFontsSpec(const FontFileDialogs& d);
FileDialogSpec openDialogFontsSpec(const FontFileDialogs& d);

void Allfontstofile1Click(const FlashState& s, Prompts& prompts, FontFileDialogs& dialogs);
// Writes the file and reports it; a failed write is reported and leaves an old file whole.
void ExportFont2File(const FlashState& s, Prompts& prompts, const QString& name);

void FiletoFonts1Click(FlashState& s, Prompts& prompts, FontFileDialogs& dialogs, const AllFontsHooks& hooks);
// Takes only a file of the exact size; asks nothing about unsaved edits and leaves the
// edited flags alone. A refused or unreadable file changes nothing.
void ImportFile2Font(FlashState& s, Prompts& prompts, const QString& name, const AllFontsHooks& hooks);

}  // namespace vorn
