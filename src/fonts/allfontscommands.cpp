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

void Allfontstofile1Click(const FlashState& s, Prompts& prompts, FontFileDialogs& dialogs) {
    const QString name = prompts.saveFile(saveDialogFontsSpec(dialogs));
    if (name.isEmpty()) return;
    dialogs.saveFontsName = name;
    ExportFont2File(s, prompts, name);
}

void ExportFont2File(const FlashState& s, Prompts& prompts, const QString& name) {
    const QString failure = writeAllFontsFile(s, name);
    if (!failure.isEmpty()) {
        prompts.error(writeErrorText(name, failure));
        return;
    }
    prompts.report(fileReportText(QStringLiteral("Fonts saved to file "), name));
}

void FiletoFonts1Click(FlashState& s, Prompts& prompts, FontFileDialogs& dialogs, const AllFontsHooks& hooks) {
    const QString name = prompts.openFile(openDialogFontsSpec(dialogs));
    if (name.isEmpty()) return;
    dialogs.openFontsName = name;
    ImportFile2Font(s, prompts, name, hooks);
}

void ImportFile2Font(FlashState& s, Prompts& prompts, const QString& name, const AllFontsHooks& hooks) {
    const ImageRead r = readAllFontsFile(s, name);
    if (r.status == ImageRead::Failed) {
        prompts.error(readErrorText(name, r.error));
        return;
    }
    if (r.status == ImageRead::WrongSize) {
        prompts.report(
            QStringLiteral("I don't think it was correct flash. Sorry. Try another file or other color type."));
        return;
    }
    prompts.report(fileReportText(QStringLiteral("Fonts loaded from file "), name));
    if (hooks.refreshFlash) hooks.refreshFlash();
    if (hooks.refreshHeightFont) hooks.refreshHeightFont();
}

}  // namespace vorn
