#include "commands/zrbcommands.h"

#include "commands/colormode.h"
#include "image/edition.h"

#include <QByteArray>

namespace vorn {

FileDialogSpec zrbDialogSpec() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Import from ZRB file");
    spec.filter = QStringLiteral("Plik importu (*.ZRB)|*.ZRB");
    spec.defaultExt = QStringLiteral("*.ZRB");
    spec.proposedName = QStringLiteral("Flash");
    spec.confirmOverwrite = false;  // the export replaces a file without a question
    return spec;
}

void Import1Click(Prompts& prompts, EditorHooks& hooks) {
    FlashState& s = hooks.image();
    const QString path = prompts.openFile(zrbDialogSpec());
    if (path.isEmpty()) return;

    // Read before anything changes, so an unreadable file costs the user nothing.
    const Result<QByteArray> bytes = readZrbFile(path);
    if (!bytes) {
        prompts.error(readErrorText(path, bytes.error()));
        return;
    }

    {
        const SyncHold hold(s);  // the editors' old pictures must not reach the new image
        hooks.selectInformationType(kTypeItemMono);
        s.setColorMode(kModeMono);
        s.clearEditedFlags();
        hooks.MakeNewFlash(kModeMono);
        replaceLeadingBytes(
            recordBytes(s.flashMonoZRB),
            std::span(reinterpret_cast<const std::uint8_t*>(bytes->constData()), std::size_t(bytes->size())));
        CopyZRBToVorn(s);
        s.flashMono.Color = 0;
        s.setColorMode(kModeMono);
        hooks.tsInformationShow();
        hooks.RefreshFlash();
    }
    // The mono image is now the file's, as after an image load.
    hooks.image().markSaved(kModeMono);
}

void Export2Click(Prompts& prompts, EditorHooks& hooks) {
    FlashState& s = hooks.image();
    // A save-mode dialog, so a new file name can be typed; title and filter as for the import.
    const QString path = prompts.saveFile(zrbDialogSpec());
    if (path.isEmpty()) return;
    if (s.colorMode() != kModeMono) {
        prompts.report(QStringLiteral("Please set program in Monochrome mode"));
        return;
    }
    CopyToVornZRB(s, false);
    if (const Result<void> written = writeZrbFile(s, path); !written)
        prompts.error(writeErrorText(path, written.error()));
}

}  // namespace vorn
