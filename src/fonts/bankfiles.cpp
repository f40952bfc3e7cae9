/*
 * Implements the bank file commands of one cell size. The constructor picks that size's row of
 * kBankFileSpecs. The four public commands pass the row's filter and extension to load or save,
 * which work on the image the hooks return at call time and clear the size's edited flag only on
 * success. Single-bank and all-bank commands share one remembered open name and one remembered
 * save name.
 */
#include "fonts/bankfiles.h"

#include "fonts/glyphedit.h"
#include "image/imagefiles.h"
#include "image/safefile.h"

#include <QFileInfo>

namespace vorn {

// Indexed by the size index, from row 0 for size 8 up to row 3 for size 64, with fields in
// BankFileSpec's order.
const BankFileSpec kBankFileSpecs[4] = {
    {", localized in ", "Font 8 file (*.f08)|*.f08|All files (*.*)|*.*", "*.f08",
     "All font 8 bank file (*.afb08)|*.afb08|All files (*.*)|*.*",
     "All font bank 8 file (*.afb08|*.afb08|All files (*.*)|*.*", "*.afb08"},
    {", localizeed in ", "Font 16 file (*.f16)|*.f16|All files (*.*)|*.*", "*.f16",
     "All font 16 bank file (*.afb16)|*.afb16|All files (*.*)|*.*",
     "All font bank 16 file (*.afb16)|*.afb16|All files (*.*)|*.*", "*.afb16"},
    {", localizeed in ", "Font 32 file (*.f32)|*.f32|All files (*.*)|*.*", "*.f32",
     "All font 32 bank file (*.afb32)|*.afb32|All files (*.*)|*.*",
     "All font bank 32 file (*.afb32)|*.afb32|All files (*.*)|*.*", "*.afb32"},
    {", localizeed in ", "Font 64 file (*.f64)|*.f64|All files (*.*)|*.*", "*.f64",
     "All font 64 bank file (*.afb64)|*.afb64|All files (*.*)|*.*",
     "All font bank 64 file (*.afb64)|*.afb64|All files (*.*)|*.*", "*.afb64"},
};

namespace {

const QString kLoadQuestion = QStringLiteral("You already have a edited font. Do you want really to load font?");

}  // namespace

// spec_ binds to a row of the table without a check, so sizeIndex must lie in 0..3.
BankFileCommands::BankFileCommands(int sizeIndex, EditorHooks& hooks, Prompts& prompts, const FontSelection& selection,
                                   FontFileDialogs& dialogs)
    : si_(sizeIndex), spec_(kBankFileSpecs[sizeIndex]), hooks_(hooks), prompts_(prompts), sel_(selection),
      dialogs_(dialogs) {}

// Read at each call, so a command follows bank changes made after construction.
int BankFileCommands::bank() const { return sel_.EditFontBank[std::size_t(si_)]; }

// kEditedFont picks the size's flag member, and the reference points into the image the hooks
// return now.
bool& BankFileCommands::edited() { return hooks_.image().*kEditedFont[si_]; }

Result<BankFileEnd> BankFileCommands::OpenFontBank() { return load(spec_.bankFilter, spec_.bankExt, false); }

Result<BankFileEnd> BankFileCommands::OpenAllBanks() { return load(spec_.allOpenFilter, spec_.allExt, true); }

Result<BankFileEnd> BankFileCommands::SaveFontBank() {
    return save(spec_.bankFilter, spec_.bankExt, false, [this](const QString& path) {
        const QFileInfo fi(path);
        // Banks show 1-based, so bank 0 reports as Bank 1, followed by the file name and its
        // absolute folder.
        return QStringLiteral("Bank ") + QString::number(bank() + 1) + QStringLiteral(" Font saved to file ") +
               fi.fileName() + QLatin1String(spec_.bankSavedIn) + fi.absolutePath();
    });
}

Result<BankFileEnd> BankFileCommands::SaveAllBanks() {
    return save(spec_.allSaveFilter, spec_.allExt, true, [](const QString& path) {
        return fileReportText(QStringLiteral("All font bank saved to file "), path);
    });
}

FileDialogSpec BankFileCommands::dialogSpec(const char* filter, const char* ext, const QString& proposedName) const {
    FileDialogSpec spec;
    spec.filter = QLatin1String(filter);
    spec.defaultExt = QLatin1String(ext);
    spec.proposedName = proposedName;
    spec.startDir = dialogs_.startDir;
    return spec;
}

Result<BankFileEnd> BankFileCommands::load(const char* filter, const char* ext, bool allBanks) {
    // The question comes before the file dialog, and only when the size has unsaved edits.
    if (edited() && !prompts_.confirm(kLoadQuestion)) return BankFileEnd::Declined;
    const QString path = prompts_.openFile(dialogSpec(filter, ext, dialogs_.openFontName));
    if (path.isEmpty()) return BankFileEnd::Cancelled;
    // Remembered before the read, so a failed read still proposes this name next time.
    dialogs_.openFontName = path;
    FlashState& image = hooks_.image();
    const auto target = allBanks ? activeBankArrayBytes(image, si_) : activeBankBytes(image, si_, bank());
    // A short file replaces only its leading bytes, a long one is cut; a failed read changes nothing.
    const Result<void> read = readIntoLeadingBytes(path, target);
    if (!read) {
        prompts_.error(readErrorText(path, read.error()));
        return fail(read.error());
    }
    image.*kEditedFont[si_] = false;
    return BankFileEnd::Done;
}

Result<BankFileEnd> BankFileCommands::save(const char* filter, const char* ext, bool allBanks,
                                           const std::function<QString(const QString& path)>& report) {
    FileDialogSpec spec = dialogSpec(filter, ext, dialogs_.saveFontName);
    // Only saves set a title; load dialogs keep the spec's default.
    spec.title = QStringLiteral("Save Font");
    const QString path = prompts_.saveFile(spec);
    if (path.isEmpty()) return BankFileEnd::Cancelled;
    dialogs_.saveFontName = path;
    FlashState& image = hooks_.image();
    const auto bytes = allBanks ? activeBankArrayBytes(image, si_) : activeBankBytes(image, si_, bank());
    // Empty bytes mean no active image. This failure is reported like a write error, and no file
    // is touched.
    const Result<void> written = bytes.empty() ? Result<void>(fail(QStringLiteral("no image is active")))
                                               : writeFileSafely(path, bytes);
    if (!written) {
        prompts_.error(writeErrorText(path, written.error()));
        return fail(written.error());  // the flag stays: the edits are not on disk
    }
    // The flag is cleared before the report is shown.
    image.*kEditedFont[si_] = false;
    prompts_.report(report(path));
    return BankFileEnd::Done;
}

}  // namespace vorn
