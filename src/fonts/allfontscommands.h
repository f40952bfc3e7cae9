// The main menu's "Export fonts to file" and "Import file to fonts": every bank of the
// active image to and from one all-fonts file.
#pragma once

#include "fonts/fontdialogs.h"
#include "image/flashstate.h"
#include "interfaces/editorhooks.h"
#include "interfaces/prompts.h"

namespace vorn {

// SaveDialogFonts and OpenDialogFonts, each proposing the name of its last use.
FileDialogSpec saveDialogFontsSpec(const FontFileDialogs& d);
FileDialogSpec openDialogFontsSpec(const FontFileDialogs& d);

void Allfontstofile1Click(EditorHooks& hooks, Prompts& prompts, FontFileDialogs& dialogs);
// Writes the file and reports it; a failed write is reported and leaves an old file whole.
void ExportFont2File(const FlashState& s, Prompts& prompts, const QString& name);

void FiletoFonts1Click(EditorHooks& hooks, Prompts& prompts, FontFileDialogs& dialogs);
// Takes only a file of the exact size; asks nothing about unsaved edits and leaves the
// edited flags alone. A refused or unreadable file changes nothing. After a load every
// editor shows the image afresh.
void ImportFile2Font(EditorHooks& hooks, Prompts& prompts, const QString& name);

}  // namespace vorn
