#include "commands/imagecommands.h"

#include "image/imagefiles.h"
#include "image/safefile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace vorn {

namespace {

const QString kNotFlash = QStringLiteral("I don't think it was correct flash. Sorry. Try another file or other color type.");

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
    return QDir::cleanPath(QFileInfo(parent).absoluteFilePath() + QStringLiteral("/TesmiraVorn")) + u'/';
}

}  // namespace

QString setUpProgramFolder() {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QDir::isAbsolutePath(docs)) {
        const QString path = folderIn(docs);
        if (QDir().mkpath(path)) return path;
    }
    const QString home = folderIn(QDir::homePath());
    QDir().mkpath(home);  // failing here leaves the dialogs their own start folder
    return home;
}

ImageCommands::ImageCommands(FlashState& state, Prompts& prompts, EditorHooks& hooks)
    : state_(state), prompts_(prompts), hooks_(hooks) {}

void ImageCommands::mnNewClick() {
    hooks_.flushEditors();
    // All three images go, so work in any of them counts.
    if (state_.anyImageUnsaved() &&
        !prompts_.ask(QStringLiteral("Do you want clear all Your edited logo, animation, fonts?")))
        return;
    state_.clearEditedFlags();
    {
        const SyncHold hold(state_);
        hooks_.MakeNewFlashAll();
        hooks_.RefreshFlash();
    }
    markUnchanged(true);
    prompts_.report(QStringLiteral("All stuff is cleared !!!"));
}

void ImageCommands::mnOpenFlashClick() {
    hooks_.flushEditors();
    // Only the active image is replaced.
    if (state_.activeImageUnsaved() &&
        !prompts_.ask(QStringLiteral("Do you want load from file and destroy all Your edited logo, animation, fonts?")))
        return;
    const ImageFileKind& kind = imageFileKind(state_.VornColor);
    const QString path = fileDialogs->OpenDialog.openFile(
        prompts_, imageDialog(kind, kind.openTitle, proposedOpenName(FlashFileName, state_.VornColor), myPath));
    if (path.isEmpty()) return;
    LoadFlash(path);
}

void ImageCommands::LoadFlash(const QString& name) {
    const std::size_t expected = imageSizeOfMode(state_.VornColor);
    if (expected == 0) return;
    const ImageRead read = readImageFile(name, expected);
    if (read.status == ImageRead::Failed) {
        prompts_.error(readErrorText(name, read.error));
        return;
    }
    if (read.status == ImageRead::WrongSize) {
        prompts_.report(kNotFlash);
        return;
    }
    int color = 0;
    {
        // No record sync from the replacement to the end of the refresh, report included.
        const SyncHold hold(state_);
        replaceLeadingBytes(activeImageBytes(state_),
                            std::span(reinterpret_cast<const std::uint8_t*>(read.bytes.constData()),
                                      static_cast<std::size_t>(read.bytes.size())));
        withActiveImage(state_, [&](const auto& img) { color = img.Color; });
        FlashFileName = name;
        prompts_.report(fileReportText(QStringLiteral("Flash loaded from file "), name));
        hooks_.RefreshFlash();
    }
    // A Color byte outside the combo's items 0..4 leaves the Type choice as it was.
    if (color >= 0 && color <= 4) hooks_.selectInformationType(color);
    hooks_.RefreshHeightFont();
    markUnchanged(false);
}

void ImageCommands::mnSaveFlashAsClick() {
    hooks_.flushEditors();
    const ImageFileKind& kind = imageFileKind(state_.VornColor);
    const QString path = fileDialogs->SaveDialog.saveFile(
        prompts_, imageDialog(kind, kind.saveTitle, proposedSaveName(FlashFileName), myPath));
    if (path.isEmpty()) return;
    FlashFileName = path;
    saveToFlashFile();
}

void ImageCommands::mnSaveFlashClick() {
    hooks_.flushEditors();
    if (FlashFileName.size() >= 2) {
        saveToFlashFile();
    } else if (state_.activeImageUnsaved()) {
        mnSaveFlashAsClick();
    } else {
        prompts_.report(QStringLiteral("Hm... file isn't edited ..... ?!?\nReally? It's nothing to saved."));
    }
}

void ImageCommands::saveToFlashFile() {
    if (!SaveFlash(FlashFileName)) return;  // a failed write leaves the work unsaved
    state_.clearEditedFlags();
    state_.markSaved(state_.VornColor);
}

void ImageCommands::markUnchanged(bool allImages) {
    // What the editors' sync would write next belongs to the image as loaded.
    hooks_.flushEditors();
    if (allImages)
        state_.markAllSaved();
    else
        state_.markSaved(state_.VornColor);
}

bool ImageCommands::SaveFlash(const QString& name) {
    const auto bytes = activeImageBytes(std::as_const(state_));
    if (bytes.empty()) return false;
    const QString failure = writeFileSafely(name, bytes);
    if (!failure.isEmpty()) {
        prompts_.error(writeErrorText(name, failure));
        return false;
    }
    prompts_.report(fileReportText(QStringLiteral("Flash saved to file "), name));
    return true;
}

}  // namespace vorn
