/*
 * Wires the logo tab's four file buttons to the shared slot-file commands. The two collection
 * commands go straight to the base class. The picture command asks for a path and writes a BMP
 * built from the active image's record. The C export renders a slot of the colour image into a
 * modal preview. Each command reads the selected row through the selectedRow hook, and that row is
 * the slot plus one, so every slot use subtracts one.
 */
#include "editors/logofiles.h"

#include "editors/logoexport.h"
#include "editors/preview2c.h"
#include "image/safefile.h"

#include <iterator>

namespace vorn {

LogoFileCommands::LogoFileCommands(EditorHooks& editors, Prompts& prompts, TFormPreview2C& preview, LogoFileHooks hooks,
                                   QWidget* buttonParent)
    : SlotFileCommands(editors, prompts, hooks.resetList, buttonParent), preview_(preview),
      selectedRow_(std::move(hooks.selectedRow)) {
    // Each button is created under the button parent, and its click runs the matching handler on
    // this object.
    btnOpenAllLogos = addButton("btnOpenAllLogos", QStringLiteral("Open all logos"),
                                [this] { btnOpenAllLogosClick(); });
    btnSaveAllLogos = addButton("btnSaveAllLogos", QStringLiteral("Save all logos"),
                                [this] { btnSaveAllLogosClick(); });
    btnSavePicture = addButton("btnSavePicture", QStringLiteral("Save Picture"), [this] { btnSavePictureClick(); });
    btnExportLogo = addButton("btnExportLogo", QStringLiteral("Export logo to C"), [this] { btnExportLogoClick(); });
}

void LogoFileCommands::btnOpenAllLogosClick() { openCollection(Collection::Logos); }

void LogoFileCommands::btnSaveAllLogosClick() { saveCollection(Collection::Logos); }

void LogoFileCommands::btnSavePictureClick() {
    const int row = selectedRow_();
    // The suggested file name is the collection name followed by the row number, so row 3 proposes
    // that name with 3 appended, the number the list shows.
    saveAndReport(dialogSpec(QStringLiteral("Save logo as bitmap picture"),
                             QStringLiteral("Picture bitmap (*.bmp)|*.bmp|All files (*.*)|*.*"),
                             QStringLiteral("*.bmp"), kCollectionName + QString::number(row)),
                  QStringLiteral("Bitmap saved to file "),
                  [row](const FlashState& image, const QString& path) -> Result<void> {
                      // From the record, so the picture is the slot as the sync stored it.
                      const Result<QByteArray> bmp = logoBitmapFile(image, row - 1);
                      // A failed encoding returns its error, and the file at the path is not
                      // written.
                      if (!bmp) return fail(bmp.error());
                      return writeFileSafely(path, *bmp);
                  });
}

// Row 1 is colour slot 0.
void LogoFileCommands::btnExportLogoClick() { LogoColor2C(selectedRow_() - 1); }

void LogoFileCommands::LogoColor2C(int Index) {
    // Always the colour image; in mono mode rows 25..64 have no colour slot behind them.
    const sflashColor& colour = hooks_.image().flashcolor;
    const QStringList lines = LogoColor2CLines(colour, Index);
    // An empty result means the colour image has no slot Index, as for the mono rows past its logo
    // array. The message names that array's length as the last exportable logo.
    if (lines.isEmpty()) {
        prompts_.report(QStringLiteral("Logo %1 has no color version to export: the color image holds logos 1 to %2.")
                            .arg(Index + 1)
                            .arg(std::size(colour.logo)));
        return;
    }
    // The lines are set before exec, so the text is already there when the modal dialog opens.
    preview_.setLines(lines);
    preview_.exec();
}

}  // namespace vorn
