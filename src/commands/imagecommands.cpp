/*
 * Runs the File menu's image commands on the image the editor hooks hand out, using the prompts
 * for questions, reports and file dialogs. Loading reads a file of exactly the active mode's size
 * into the active image under a sync hold, refreshes the editors and marks that image saved.
 * Saving writes the active image's bytes, and a menu save then clears the edited flags. New
 * rebuilds all three images. FlashFileName links Open, Save and Save as: once it holds a path,
 * Save writes there without a dialog.
 */
#include "commands/imagecommands.h"

#include "image/imagefiles.h"
#include "image/safefile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vorn {

namespace {

// Reported when a file's size does not match the active colour mode.
const QString kNotFlash = QStringLiteral(
    "I don't think it was correct flash. Sorry. Try another file or other color type.");

FileDialogSpec imageDialog(const ImageFileKind& kind, const QString& title, const QString& name,
                           const QString& startDir) {
    FileDialogSpec s;
    s.title = title;
    s.filter = kind.filter;
    s.defaultExt = kind.defaultExt;
    s.proposedName = name;
    s.startDir = startDir;
    return s;
}

QString folderIn(const QString& parent) {
    // cleanPath drops repeated separators before the single slash is added, so "/home/u/Documents"
    // gives "/home/u/Documents/TesmiraVorn/".
    return QDir::cleanPath(QFileInfo(parent).absoluteFilePath() + QStringLiteral("/TesmiraVorn")) + u'/';
}

}  // namespace

QString setUpProgramFolder() {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location can be empty when the platform has none, and then the home folder is
    // used.
    if (!docs.isEmpty() && QDir::isAbsolutePath(docs)) {
        QString path = folderIn(docs);
        if (QDir().mkpath(path)) return path;
    }
    QString home = folderIn(QDir::homePath());
    QDir().mkpath(home);  // failing here leaves the dialogs their own start folder
    return home;
}

ImageCommands::ImageCommands(Prompts& prompts, EditorHooks& hooks) : prompts_(prompts), hooks_(hooks) {}

void ImageCommands::mnNewClick() {
    FlashState& image = hooks_.image();
    // All three images go, so work in any of them counts.
    if (image.anyImageUnsaved() &&
        !prompts_.ask(QStringLiteral("Do you want clear all Your edited logo, animation, fonts?")))
        return;
    image.clearEditedFlags();
    {
        // The hold covers both the rebuild and the refresh, so no editor writes its old content
        // into the new images.
        const SyncHold hold(image);
        hooks_.MakeNewFlashAll();
        hooks_.RefreshFlash();
    }
    // All three images count as saved, so closing right after New asks nothing.
    markUnchanged(true);
    prompts_.report(QStringLiteral("All stuff is cleared !!!"));
}

void ImageCommands::mnOpenFlashClick() {
    FlashState& image = hooks_.image();
    // Only the active image is replaced.
    if (image.activeImageUnsaved() &&
        !prompts_.ask(QStringLiteral("Do you want load from file and destroy all Your edited logo, animation, fonts?")))
        return;
    const std::optional<ColorMode> mode = image.colorMode();
    if (!mode) return;  // no image to replace
    const ImageFileKind& kind = imageFileKind(*mode);
    const QString path = fileDialogs->OpenDialog.openFile(
        prompts_, imageDialog(kind, kind.openTitle, proposedOpenName(FlashFileName, *mode), myPath));
    if (path.isEmpty()) return;
    load(image, path);
}

void ImageCommands::LoadFlash(const QString& name) { load(hooks_.image(), name); }

void ImageCommands::load(FlashState& image, const QString& name) {
    const std::optional<ColorMode> mode = image.colorMode();
    if (!mode) return;
    // readImageFile flags a file whose size differs from this, and such a file is refused below.
    const std::size_t expected = imageSizeOfMode(*mode);
    const Result<ImageRead> read = readImageFile(name, expected);
    if (!read) {
        prompts_.error(readErrorText(name, read.error()));
        return;
    }
    if (read->wrongSize) {
        prompts_.report(kNotFlash);
        return;
    }
    int color = 0;
    {
        // No record sync from the replacement to the end of the refresh, report included.
        const SyncHold hold(image);
        // The file's bytes replace the start of the active image's bytes.
        replaceLeadingBytes(activeImageBytes(image),
                            std::span(reinterpret_cast<const std::uint8_t*>(read->bytes.constData()),
                                      static_cast<std::size_t>(read->bytes.size())));
        // The Color byte is read from the newly loaded bytes, so the Type combo follows the file.
        withActiveImage(image, [&](const auto& img) { color = img.Color; });
        FlashFileName = name;
        prompts_.report(fileReportText(QStringLiteral("Flash loaded from file "), name));
        hooks_.RefreshFlash();
    }
    // A Color byte outside the combo's items 0..4 leaves the Type choice as it was.
    if (color >= 0 && color <= 4) hooks_.selectInformationType(color);
    hooks_.RefreshHeightFont();
    // Only the active image counts as saved; the other two keep their state.
    markUnchanged(false);
}

void ImageCommands::mnSaveFlashAsClick() {
    FlashState& image = hooks_.image();
    const std::optional<ColorMode> mode = image.colorMode();
    if (!mode) return;  // no image to save
    const ImageFileKind& kind = imageFileKind(*mode);
    const QString path = fileDialogs->SaveDialog.saveFile(
        prompts_, imageDialog(kind, kind.saveTitle, proposedSaveName(FlashFileName), myPath));
    if (path.isEmpty()) return;
    FlashFileName = path;
    saveToFlashFile(image);
}

void ImageCommands::mnSaveFlashClick() {
    FlashState& image = hooks_.image();
    // A name shorter than two characters counts as no file yet.
    if (FlashFileName.size() >= 2) {
        saveToFlashFile(image);
    } else if (image.activeImageUnsaved()) {
        mnSaveFlashAsClick();
    } else {
        prompts_.report(QStringLiteral("Hm... file isn't edited ..... ?!?\nReally? It's nothing to saved."));
    }
}

void ImageCommands::saveToFlashFile(FlashState& image) {
    // The edited flags are cleared only after a successful write.
    if (!save(image, FlashFileName)) return;  // a failed write leaves the work unsaved
    image.clearEditedFlags();
    image.markActiveSaved();
}

void ImageCommands::markUnchanged(bool allImages) {
    // What the editors' sync would write next belongs to the image as loaded.
    FlashState& image = hooks_.image();
    if (allImages)
        image.markAllSaved();
    else
        image.markActiveSaved();
}

bool ImageCommands::SaveFlash(const QString& name) { return save(hooks_.image(), name); }

bool ImageCommands::save(const FlashState& image, const QString& name) {
    const auto bytes = activeImageBytes(image);
    // An empty active image returns false without a message.
    if (bytes.empty()) return false;
    const Result<void> written = writeFileSafely(name, bytes);
    if (!written) {
        prompts_.error(writeErrorText(name, written.error()));
        return false;
    }
    prompts_.report(fileReportText(QStringLiteral("Flash saved to file "), name));
    return true;
}

}  // namespace vorn
