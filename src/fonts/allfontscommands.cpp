/*
 * Runs the save and open of the .faf all-fonts file. Each command builds its dialog through
 * allFontsSpec and remembers the chosen name in FontFileDialogs, so the next dialog proposes it.
 * It then writes or reads every bank through the font file functions and reports the result
 * through Prompts. Only a successful import ends with a refresh of the editors and the font
 * heights.
 */
#include "fonts/allfontscommands.h"

#include "fonts/fontfiles.h"
#include "image/imagefiles.h"

namespace vorn {

namespace {

FileDialogSpec allFontsSpec(const QString& title, const QString& lastName, const QString& startDir) {
    FileDialogSpec spec;
    spec.title = title;
    spec.startDir = startDir;
    spec.filter = QStringLiteral("Flash All Fonts (*.faf)|*.faf");
    spec.defaultExt = QStringLiteral("*.faf");
    spec.proposedName = lastName;
    return spec;
}

}  // namespace

FileDialogSpec saveDialogFontsSpec(const FontFileDialogs& d) {
    return allFontsSpec(QStringLiteral("Save flash all fonts"), d.saveFontsName, d.startDir);
}

FileDialogSpec openDialogFontsSpec(const FontFileDialogs& d) {
    return allFontsSpec(QStringLiteral("Import all fonts"), d.openFontsName, d.startDir);
}

void Allfontstofile1Click(EditorHooks& hooks, Prompts& prompts, FontFileDialogs& dialogs) {
    const QString name = prompts.saveFile(saveDialogFontsSpec(dialogs));
    if (name.isEmpty()) return;
    // Remembered before the write, so even a failed write's name is proposed next time.
    dialogs.saveFontsName = name;
    ExportFont2File(hooks.image(), prompts, name);
}

void ExportFont2File(const FlashState& s, Prompts& prompts, const QString& name) {
    const Result<void> written = writeAllFontsFile(s, name);
    if (!written) {
        prompts.error(writeErrorText(name, written.error()));
        return;
    }
    prompts.report(fileReportText(QStringLiteral("Fonts saved to file "), name));
}

void FiletoFonts1Click(EditorHooks& hooks, Prompts& prompts, FontFileDialogs& dialogs) {
    const QString name = prompts.openFile(openDialogFontsSpec(dialogs));
    if (name.isEmpty()) return;
    dialogs.openFontsName = name;
    ImportFile2Font(hooks, prompts, name);
}

void ImportFile2Font(EditorHooks& hooks, Prompts& prompts, const QString& name) {
    // The refresh below reloads every editor from the image, so their edits go in first.
    const Result<ImageRead> r = readAllFontsFile(hooks.image(), name);
    if (!r) {
        prompts.error(readErrorText(name, r.error()));
        return;
    }
    // A file that was read but had the wrong size is only reported, and no refresh follows.
    if (r->wrongSize) {
        prompts.report(
            QStringLiteral("I don't think it was correct flash. Sorry. Try another file or other color type."));
        return;
    }
    prompts.report(fileReportText(QStringLiteral("Fonts loaded from file "), name));
    hooks.RefreshFlash();
    hooks.RefreshHeightFont();
}

}  // namespace vorn
