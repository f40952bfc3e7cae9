/*
 * Implements the file commands the slot tabs share. addButton makes a button under the given
 * parent and keeps it in the tab's order, and dialogSpec fills a dialog spec that starts in the
 * shared start folder. openCollection takes the filter and expected size for the current mode from
 * the collection kind, reads the chosen file, and replaces that collection in the image under a
 * SyncHold before resetting the list. saveCollection hands a collection writer to saveAndReport,
 * which asks for a path, runs the writer and reports either the error or the saved file. Both
 * collection commands do nothing while the hooks report no colour mode.
 */
#include "editors/slotfiles.h"

#include "image/imagefiles.h"
#include "image/safefile.h"

#include <QPushButton>

namespace vorn {

// The QObject parent is buttonParent, so the commands are destroyed with it. A null resetList is
// allowed and is skipped after a load.
SlotFileCommands::SlotFileCommands(EditorHooks& hooks, Prompts& prompts, std::function<void()> resetList,
                                   QWidget* buttonParent)
    : QObject(buttonParent), hooks_(hooks), prompts_(prompts), resetList_(std::move(resetList)),
      buttonParent_(buttonParent) {}

QPushButton* SlotFileCommands::addButton(const char* name, const QString& caption, std::function<void()> click) {
    auto* b = new QPushButton(caption, buttonParent_);
    b->setObjectName(QLatin1String(name));
    // The click function is moved into the lambda, so each button keeps its own copy.
    connect(b, &QPushButton::clicked, this, [click = std::move(click)] { click(); });
    buttons_ << b;
    return b;
}

FileDialogSpec SlotFileCommands::dialogSpec(const QString& title, const QString& filter, const QString& defaultExt,
                                            const QString& proposedName) const {
    FileDialogSpec spec;
    spec.title = title;
    spec.filter = filter;
    spec.defaultExt = defaultExt;
    spec.proposedName = proposedName;
    // Every dialog made here starts in the folder last given to setStartFolder.
    spec.startDir = startFolder_;
    return spec;
}

void SlotFileCommands::openCollection(Collection c) {
    const std::optional<ColorMode> mode = hooks_.colorMode();
    if (!mode) return;  // no image for the mode
    const CollectionKind& kind = collectionKind(c);
    // modeIndex selects the per-mode entry: the filters, the default extension and the expected
    // byte size.
    const CollectionMode& m = kind.modes[modeIndex(*mode)];
    const FileDialogSpec spec = dialogSpec(kind.openTitle, m.openFilter, m.defaultExt, kCollectionName);
    const QString path = fileDialogs_->OpenDialog.openFile(prompts_, spec);
    if (path.isEmpty()) return;
    // A refused or unreadable file leaves the record as the editor last showed it.
    FlashState& image = hooks_.image();
    // m.size is the byte count the current mode expects for this collection.
    const Result<ImageRead> read = readImageFile(path, m.size);
    if (!read) {
        prompts_.error(readErrorText(path, read.error()));
        return;
    }
    // The editor's picture belongs to the old collection: no sync until the list shows the new one.
    const SyncHold hold(image);
    // A file of another size comes without bytes, which the replacement refuses.
    const QByteArray& bytes = read->bytes;
    const Result<void> replaced = replaceCollection(
        image, c, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    if (!replaced) {
        // A refused replacement is reported and leaves the list as it was.
        prompts_.report(replaced.error());
        return;
    }
    // Only a successful replacement resets the list.
    if (resetList_) resetList_();
}

void SlotFileCommands::saveCollection(Collection c) {
    const std::optional<ColorMode> mode = hooks_.colorMode();
    if (!mode) return;
    const CollectionKind& kind = collectionKind(c);
    const CollectionMode& m = kind.modes[modeIndex(*mode)];
    saveAndReport(
        dialogSpec(kind.saveTitle, m.saveFilter, m.defaultExt, kCollectionName), kind.savedLead,
        [c](const FlashState& image, const QString& path) { return writeFileSafely(path, collectionBytes(image, c)); });
}

void SlotFileCommands::saveAndReport(
    const FileDialogSpec& spec, const QString& lead,
    const std::function<Result<void>(const FlashState& image, const QString& path)>& write) {
    const QString path = fileDialogs_->SaveDialog.saveFile(prompts_, spec);
    if (path.isEmpty()) return;
    const Result<void> written = write(hooks_.image(), path);  // with an edit of the last 250 ms
    if (!written) {
        prompts_.error(writeErrorText(path, written.error()));
        return;
    }
    // Success reports the lead text with the path; a failed write above shows only the error text.
    prompts_.report(fileReportText(lead, path));
}

}  // namespace vorn
