#include "fonts/importfontcommand.h"

#include "fonts/fontbank.h"
#include "fonts/formimportfont.h"

#include <QLabel>

namespace vorn {

bool sbImportFontClick(FlashState& state, const FontSelection& selection, int sizeIndex, TFormImportFont& dialog,
                       bool& importEarly) {
    if (sizeIndex < 0 || sizeIndex >= 4) return false;
    const int n = kFontSizes[sizeIndex].n;
    FontImportModel& m = dialog.model();
    if (!importEarly) presetImport(m.Fonty, sizeIndex);
    dialog.lFontSize->setText(QStringLiteral("%1x%1").arg(n));
    if (!dialog.ShowModals(n)) return false;
    importEarly = true;
    return storeGlyphPictures(state, sizeIndex, selection.EditFontBank[std::size_t(sizeIndex)], m.FontBmps);
}

}  // namespace vorn
