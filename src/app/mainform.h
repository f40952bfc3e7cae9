// The main window: page control with the editor tabs, the main menu, and the close
// question. The commands themselves live in the core (image commands, ZRB, stick) and
// in the tabs; this window composes them. Its widgets are found by object name.
#pragma once

#include "app/appdialogs.h"
#include "commands/imagecommands.h"
#include "fonts/fontselection.h"
#include "image/flashstate.h"
#include "interfaces/editorhooks.h"
#include "usbstick/stickstate.h"

#include <QMainWindow>

#include <array>

class QAction;
class QMenu;
class QTabWidget;

namespace vorn {

class AnimTab;
class FontTab;
class FontTabs;
class LogoTab;
class Prompts;
class TUsbClass;

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    TMainForm(FlashState& state, Prompts& prompts, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Editor registration, the refresh and reset of every editor, and the image for commands.
    EditorHooks& hooks() { return hooks_; }
    // File menu commands and FlashFileName.
    ImageCommands& commands() { return commands_; }
    // The program folder, start folder of the main window's file dialogs.
    const QString& myPath() const { return myPath_; }
    // The selected pendrive and the last drive list (Pendrive menu).
    StickState& stick() { return stick_; }
    const AppDialogs& dialogs() const { return dialogs_; }

    // Whether the system-font import of size index 0..3 keeps its dialog settings (set by
    // an import with OK); every tab change clears all four.
    bool importEarly(int sizeIndex) const { return importEarly_[static_cast<std::size_t>(sizeIndex)]; }
    // The current glyph and bank of each cell size.
    FontSelection& fontSelection() { return fontSelection_; }

    // Close question: false keeps the window open.
    void FormCloseQuery(bool& canClose);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void buildPages();
    void buildMenu();
    void MainPageControlChange(int index);

    // Menu commands of this window.
    void mnInformationClick();
    void mnAboutClick();
    void Savetopendrive1Click();
    void importSystemFont(FontTab& tab);

    FlashState& state_;
    Prompts& prompts_;
    EditorHooks hooks_;
    StickState stick_;
    // Made before the dialogs: the picture import starts in it.
    const QString myPath_;
    // Made right after the window's shell, before the tabs and commands that show them.
    AppDialogs dialogs_;
    ImageCommands commands_;
    FontSelection fontSelection_;
    std::array<bool, 4> importEarly_{};  // ImportEarly8 .. ImportEarly64

    // The USB device watcher, made first by the creation; freed first on close.
    TUsbClass* USB = nullptr;
    LogoTab* logoTab = nullptr;
    AnimTab* animTab = nullptr;
    FontTabs* fontTabs = nullptr;

    // Page control and the pages the window fills (each has a QVBoxLayout); the effect
    // and playlist pages stay empty and hidden.
    QTabWidget* MainPageControl = nullptr;
    QWidget* tsLogo = nullptr;
    QWidget* tsAnim = nullptr;
    QWidget* tsFont8 = nullptr;
    QWidget* tsFont16 = nullptr;
    QWidget* tsFont32 = nullptr;
    QWidget* tsFont64 = nullptr;
    QWidget* tsKeyboard = nullptr;
    QWidget* tsInformation = nullptr;
};

}  // namespace vorn
