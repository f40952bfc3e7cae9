// The main window: page control with the editor tabs, the main menu, the image file
// commands and the close question.
#pragma once

#include "app/appdialogs.h"
#include "app/editorhooks.h"
#include "fonts/fontselection.h"
#include "image/flashstate.h"
#include "usbstick/stickstate.h"

#include <QList>
#include <QMainWindow>
#include <QString>

class QAction;
class QMenu;
class QTabWidget;

namespace vorn {

class FontTabs;
class InformationTab;
class LogoTab;
class Prompts;
class TUsbClass;

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    TMainForm(FlashState& state, Prompts& prompts, QWidget* parent = nullptr);
    ~TMainForm() override;

    FlashState& state() { return state_; }
    Prompts& prompts() { return prompts_; }
    // Editor registration and the refresh/reset seam (see editorhooks.h).
    EditorHooks& hooks() { return hooks_; }

    // Program folder: documents folder + "TesmiraVorn/" (ends with a separator).
    QString myPath;
    // Image file last opened or chosen with Save Flash as; never cleared.
    QString FlashFileName;
    // Presets of the Windows-font import per size; cleared by every tab change.
    bool ImportEarly8 = false, ImportEarly16 = false, ImportEarly32 = false, ImportEarly64 = false;

    AppDialogs dialogs;
    // The selected pendrive and the last drive list (Pendrive menu).
    StickState stick;
    // The USB device watcher, made first by the creation; freed first on close.
    TUsbClass* USB = nullptr;
    // The "Logo" tab: logo list, size bars, record sync, pixel editor (page tsLogo).
    LogoTab* logoTab = nullptr;
    // The current glyph and bank of each font size, and the four font tabs (tsFont8..tsFont64).
    FontSelection fontSelection;
    FontTabs* fontTabs = nullptr;

    // Page control and its pages, in tab order. Each page has an empty QVBoxLayout.
    QTabWidget* MainPageControl = nullptr;
    QWidget* tsEffect = nullptr;
    QWidget* tsPlayList = nullptr;
    QWidget* tsLogo = nullptr;
    QWidget* tsAnim = nullptr;
    QWidget* tsFont8 = nullptr;
    QWidget* tsFont16 = nullptr;
    QWidget* tsFont32 = nullptr;
    QWidget* tsFont64 = nullptr;
    QWidget* tsKeyboard = nullptr;
    QWidget* tsInformation = nullptr;

    // Main menu.
    QMenu* mnFile = nullptr;
    QMenu* mnPendrive = nullptr;
    QMenu* mnHelp = nullptr;
    QMenu* mnImportExport = nullptr;
    QAction* mnNew = nullptr;
    QAction* mnOpenFlash = nullptr;
    QAction* mnSaveFlash = nullptr;
    QAction* mnSaveFlashAs = nullptr;
    QAction* mnExit = nullptr;
    QAction* Formatpendrive1 = nullptr;
    QAction* Loadfrompendrive1 = nullptr;
    QAction* Savetopendrive1 = nullptr;
    QAction* mnInformation = nullptr;
    QAction* mnAbout = nullptr;
    // Import/Export > FontNxN > "1".."k": data() holds the tag (1..8, 161..164, 321, 322, 641, 642).
    QList<QAction*> exp_fnt;
    QAction* Allfontstofile1 = nullptr;
    QAction* FiletoFonts1 = nullptr;
    QAction* Import1 = nullptr;  // ZRB > Import
    QAction* Export2 = nullptr;  // ZRB > Export
    QAction* expFntAction(int tag) const;  // nullptr for an unknown tag

    // Image commands.
    void mnNewClick();
    void mnOpenFlashClick();
    void mnSaveFlashClick();
    void mnSaveFlashAsClick();
    void mnExitClick();
    void mnInformationClick();
    void mnAboutClick();
    void LoadFlash(const QString& name);
    // False (after an error message) when the file could not be written.
    bool SaveFlash(const QString& name);
    // Import/Export > "Export fonts to file" / "Import file to fonts".
    void Allfontstofile1Click();
    void FiletoFonts1Click();
    // ZRB > Import / Export.
    void Import1Click();
    void Export2Click();
    // Pendrive menu, and the USB watcher's events that keep `stick` up to date.
    void Formatpendrive1Click();
    void Loadfrompendrive1Click();
    void Savetopendrive1Click();
    void ChangeEvent(bool bInserted, const QString& ADevType, const QString& ADriverName,
                     const QString& AFriendlyName);
    void VolumeEvent(bool bInserted, const QString& sDrive);

    // Shortcuts into hooks().
    void RefreshFlash() { hooks_.RefreshFlash(); }
    void MakeNewFlashMono() { hooks_.MakeNewFlashMono(); }
    void MakeNewFlashDual() { hooks_.MakeNewFlashDual(); }
    void MakeNewFlashColor() { hooks_.MakeNewFlashColor(); }
    void tsInformationShow() { hooks_.tsInformationShow(); }

    // Close question: false keeps the window open.
    void FormCloseQuery(bool& canClose);
    void MainPageControlChange(int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void buildPages();
    void buildMenu();
    void setUpProgramFolder();

    FlashState& state_;
    Prompts& prompts_;
    EditorHooks hooks_;
    InformationTab* information_ = nullptr;
};

}  // namespace vorn
