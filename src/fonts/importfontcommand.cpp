/*
 * Runs the font import for one cell size. It presets a copy of the dialog's settings on the first
 * import, renders and shows the dialog, then stores the confirmed pictures into the selected bank
 * of the active image.
 */
#include "fonts/importfontcommand.h"

#include "fonts/fontbank.h"
#include "fonts/formimportfont.h"

#include <QLabel>

namespace vorn {

bool sbImportFontClick(EditorHooks& hooks, const FontSelection& selection, int sizeIndex, TFormImportFont& dialog,
                       bool& importEarly) {
    if (sizeIndex < 0 || sizeIndex >= 4) return false;
    const int n = kFontSizes[sizeIndex].n;
    FontImportModel& m = dialog.model();
    ImportSettings settings = m.Fonty;
    if (!importEarly) presetImport(settings, sizeIndex);
    // A cancelled rendering leaves the dialog's settings unpreset, as before the command.
    if (!dialog.renderAll(std::move(settings), n)) return false;
    dialog.lFontSize->setText(QStringLiteral("%1x%1").arg(n));
    if (!dialog.showRendered()) return false;
    // Set before storing, so later imports skip the preset even when the store fails.
    importEarly = true;
    return storeGlyphPictures(hooks.image(), sizeIndex, selection.EditFontBank[std::size_t(sizeIndex)], m.FontBmps)
        .ok();
}

}  // namespace vorn
