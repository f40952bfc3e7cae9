// The "ZRB" > "Import" and "Export" commands of the main menu.
#pragma once

#include "app/prompts.h"
#include "image/flashstate.h"

#include <functional>

namespace vorn {

// What the import needs from the main window.
struct ZrbImportHooks {
    std::function<void(int)> selectType;        // Type combo item from code (runs no handler)
    std::function<void()> makeNewFlashMono;     // mono image defaults, mode mono, logo editor follows
    std::function<void()> tsInformationShow;    // summary of the Information tab
    std::function<void()> refreshFlash;         // editor refresh
};

// OpenDialogZRB: both commands show it.
FileDialogSpec zrbDialogSpec();

// Reads a ZRB file into the mono image and switches to mono mode. Asks nothing about
// unsaved edits. An unreadable file is reported and changes nothing.
void Import1Click(FlashState& s, Prompts& prompts, const ZrbImportHooks& hooks);
// Writes the mono image as a ZRB file (mono mode only), replacing a file without a
// question. A failed write is reported and leaves the old file whole.
void Export2Click(FlashState& s, Prompts& prompts);

}  // namespace vorn
