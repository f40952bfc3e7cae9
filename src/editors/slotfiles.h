// What the file commands of the logo and animation tabs share: the buttons of their
// "Function" boxes, the collection load and save with their dialogs, size test and
// reports. The image is reached through the editor hooks, so the editors' pending edits
// are in it whenever a command reads it.
#pragma once

#include "editors/collections.h"
#include "image/result.h"
#include "interfaces/editorhooks.h"
#include "interfaces/prompts.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <utility>

class QPushButton;
class QWidget;

namespace vorn {

class SlotFileCommands : public QObject {
public:
    // Start folder of the dialogs: the program folder.
    const QString& startFolder() const { return startFolder_; }
    void setStartFolder(const QString& folder) { startFolder_ = folder; }
    // The open and save dialogs, shared with the main window's image commands.
    void shareFileDialogs(std::shared_ptr<MainFileDialogs> dialogs) { fileDialogs_ = std::move(dialogs); }

    // The command buttons in the order the tab shows them.
    const QList<QPushButton*>& buttons() const { return buttons_; }

protected:
    // `resetList` is the list reset after the editor's collection was replaced. The
    // buttons are made as children of `buttonParent`, which also owns the commands.
    SlotFileCommands(EditorHooks& hooks, Prompts& prompts, std::function<void()> resetList, QWidget* buttonParent);

    QPushButton* addButton(const char* name, const QString& caption, std::function<void()> click);

    FileDialogSpec dialogSpec(const QString& title, const QString& filter, const QString& defaultExt,
                              const QString& proposedName) const;

    // Open all: dialog, size test, the array replaced under a sync hold, list reset.
    void openCollection(Collection c);
    // Save all: dialog, the array written whole, report.
    void saveCollection(Collection c);
    // Shows the save dialog; on OK runs `write` with the image, then reports `lead` with the
    // file or the failure.
    void saveAndReport(const FileDialogSpec& spec, const QString& lead,
                       const std::function<Result<void>(const FlashState& image, const QString& path)>& write);

    EditorHooks& hooks_;
    Prompts& prompts_;

private:
    QString startFolder_;
    std::shared_ptr<MainFileDialogs> fileDialogs_ = std::make_shared<MainFileDialogs>();
    std::function<void()> resetList_;
    QWidget* buttonParent_;
    QList<QPushButton*> buttons_;
};

}  // namespace vorn
