// "Import Font " of the four font tabs: one command for every cell size.
#pragma once

#include "fonts/fontselection.h"
#include "interfaces/editorhooks.h"

namespace vorn {

class TFormImportFont;

// Imports a system font into the current bank of size index 0..3 (8, 16, 32, 64) of the
// active image, which `hooks` hand out once the dialog has closed. Unless `importEarly` is set, the dialog's settings
// are preset for the size first; the dialog is shown at the size; after "!!! OK !!!" `importEarly` is set and all rows
// of all 256 glyphs of bank selection.EditFontBank[sizeIndex] are replaced by the rendered pictures, with every glyph's
// width by the glyph editor's rule. Returns true when the bank changed. A rendering cancelled before the dialog shows
// changes nothing. The current glyph, the edited flag and the editor's picture are left alone: the caller repaints the
// tab's bank grid in any case.
bool sbImportFontClick(EditorHooks& hooks, const FontSelection& selection, int sizeIndex, TFormImportFont& dialog,
                       bool& importEarly);

}  // namespace vorn
