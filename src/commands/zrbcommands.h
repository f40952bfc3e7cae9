// The "ZRB" > "Import" and "Export" commands of the main menu.
#pragma once

#include "image/flashstate.h"
#include "interfaces/editorhooks.h"
#include "interfaces/prompts.h"

namespace vorn {

// OpenDialogZRB: both commands show it.
FileDialogSpec zrbDialogSpec();

// Reads a ZRB file into the mono image and switches to mono mode. Asks nothing about
// unsaved edits. An unreadable file is reported and changes nothing.
void Import1Click(Prompts& prompts, EditorHooks& hooks);
// Writes the mono image as a ZRB file (mono mode only), replacing a file without a
// question. A failed write is reported and leaves the old file whole.
void Export2Click(Prompts& prompts, EditorHooks& hooks);

}  // namespace vorn
