#include "app/mainform.h"

#include "app/appinfo.h"
#include "app/forminfo.h"
#include "app/informationtab.h"
#include "commands/zrbcommands.h"
#include "editors/animfiles.h"
#include "editors/animtab.h"
#include "editors/logofiles.h"
#include "editors/logotab.h"
#include "fonts/allfontscommands.h"
#include "fonts/fonttabs.h"
#include "fonts/formgenerator.h"
#include "fonts/formimportfont.h"
#include "fonts/importfontcommand.h"
#include "import/formimport.h"
#include "import/formimportanim.h"
#include "interfaces/prompts.h"
#include "keyboard/formkeyboard.h"
#include "keyboard/keyboardtab.h"
#include "usbstick/formpendrive.h"
#include "usbstick/savetostick.h"
#include "usbstick/usbclass.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace vorn {

TMainForm::TMainForm(FlashState& state, Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), state_(state), prompts_(prompts), hooks_(state), myPath_(setUpProgramFolder()),
      dialogs_(*this, hooks_, prompts, myPath_, stick_), commands_(prompts, hooks_) {
    setWindowTitle(mainWindowCaption());
    buildPages();
    buildMenu();
    FormCreate();

    // Client area 1138 x 700 below the menu, centred on the screen; smaller only down to
    // where the editors still have room.
    setMinimumSize(minimumSizeHint().expandedTo(QSize(900, 600)));
    resize(1138, 700 + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

TMainForm::~TMainForm() = default;

void TMainForm::buildPages() {
    MainPageControl = new QTabWidget(this);
    MainPageControl->setObjectName(QStringLiteral("MainPageControl"));
    // Only the page control's own bar: a style sheet on the widget would reach tab bars inside pages.
    MainPageControl->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: 100px; height: 25px; }"));
    setCentralWidget(MainPageControl);

    struct PageDef {
        QWidget** page;
        const char* name;
        const char* caption;
        bool shown;
    };
    const PageDef pages[] = {
        {nullptr, "tsEffect", "Effect", false},
        {nullptr, "tsPlayList", "Play List", false},
        {&tsLogo, "tsLogo", "Logo", true},
        {&tsAnim, "tsAnim", "Animation", true},
        {&tsFont8, "tsFont8", "Font 8x8", true},
        {&tsFont16, "tsFont16", "Font 16x16", true},
        {&tsFont32, "tsFont32", "Font 32x32", true},
        {&tsFont64, "tsFont64", "Font 64x64", true},
        {&tsKeyboard, "tsKeyboard", "Keyboard", false},
        {&tsInformation, "tsInformation", "Information", true},
    };
    for (const PageDef& p : pages) {
        auto* w = new QWidget;
        w->setObjectName(QLatin1String(p.name));
        auto* layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        const int i = MainPageControl->addTab(w, QLatin1String(p.caption));
        MainPageControl->setTabVisible(i, p.shown);
        MainPageControl->setTabEnabled(i, p.shown);  // Ctrl+Tab, arrows and the wheel skip only disabled tabs
        if (p.page) *p.page = w;
    }
    MainPageControl->setCurrentWidget(tsInformation);
    connect(MainPageControl, &QTabWidget::currentChanged, this, &TMainForm::MainPageControlChange);
}

void TMainForm::buildMenu() {
    QMenuBar* bar = menuBar();
    // An item with its object name; `run` is connected when given.
    auto item = [this](QMenu* menu, const char* name, const QString& caption, auto run) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        if constexpr (!std::is_same_v<decltype(run), std::nullptr_t>) connect(action, &QAction::triggered, this, run);
        return action;
    };

    QMenu* mnFile = bar->addMenu(QStringLiteral("File"));
    mnFile->setObjectName(QStringLiteral("mnFile"));
    item(mnFile, "mnNew", QStringLiteral("New"), [this] { commands_.mnNewClick(); });
    item(mnFile, "mnOpenFlash", QStringLiteral("Open Flash"), [this] { commands_.mnOpenFlashClick(); });
    item(mnFile, "mnSaveFlash", QStringLiteral("Save Flash"), [this] { commands_.mnSaveFlashClick(); });
    item(mnFile, "mnSaveFlashAs", QStringLiteral("Save Flash as"), [this] { commands_.mnSaveFlashAsClick(); });
    item(mnFile, "mnExit", QStringLiteral("Exit"), [this] { close(); });

    QMenu* mnPendrive = bar->addMenu(QStringLiteral("Pendrive"));
    item(mnPendrive, "Formatpendrive1", QStringLiteral("Format pendrive"), [this] { Formatpendrive(prompts_); });
    item(mnPendrive, "Loadfrompendrive1", QStringLiteral("Load from pendrive"), [this] { Loadfrompendrive(prompts_); });
    item(mnPendrive, "Savetopendrive1", QStringLiteral("Save to pendrive"), [this] { Savetopendrive1Click(); });

    QMenu* mnHelp = bar->addMenu(QStringLiteral("Help"));
    item(mnHelp, "mnInformation", QStringLiteral("Information"), [this] { mnInformationClick(); });
    item(mnHelp, "mnAbout", QStringLiteral("About"), [this] { mnAboutClick(); });

    QMenu* mnImportExport = bar->addMenu(QStringLiteral("Import/Export"));
    struct FontMenu {
        int size;
        int firstTag;
        int count;
    };
    for (const FontMenu& fm : {FontMenu{8, 1, 8}, FontMenu{16, 161, 4}, FontMenu{32, 321, 2}, FontMenu{64, 641, 2}}) {
        QMenu* sub = mnImportExport->addMenu(QStringLiteral("Font%1x%1").arg(fm.size));
        for (int k = 0; k < fm.count; ++k) {
            QAction* a = sub->addAction(QString::number(k + 1));
            a->setObjectName(QStringLiteral("exp_fnt_%1").arg(fm.firstTag + k));
            a->setData(fm.firstTag + k);
            connect(a, &QAction::triggered, this,
                    [this, a] { exportFontBankAsC(dialogs_.FormGenerator, a->data().toInt()); });
        }
    }
    item(mnImportExport, "Allfontstofile1", QStringLiteral("Export fonts to file"),
         [this] { Allfontstofile1Click(hooks_, prompts_, fontTabs->fileDialogs()); });
    item(mnImportExport, "FiletoFonts1", QStringLiteral("Import file to fonts"),
         [this] { FiletoFonts1Click(hooks_, prompts_, fontTabs->fileDialogs()); });
    QMenu* zrb = mnImportExport->addMenu(QStringLiteral("ZRB"));
    item(zrb, "Import1", QStringLiteral("Import"), [this] { Import1Click(prompts_, hooks_); });
    item(zrb, "Export2", QStringLiteral("Export"), [this] { Export2Click(prompts_, hooks_); });
}

void TMainForm::FormCreate() {
    // The USB device watcher first, bound to the stick state.
    USB = new TUsbClass(this);
    connect(USB, &TUsbClass::OnUsbChange, this,
            [this](bool in, const QString& type, const QString& driver, const QString& name) {
                stick_.ChangeEvent(in, type, driver, name);
            });
    connect(USB, &TUsbClass::OnDevVolume, this,
            [this](bool in, const QString& drive) { stick_.VolumeEvent(in, drive); });
    // The editors register before the resets below, which drive them.
    const AppDialogs& d = dialogs_;
    logoTab = new LogoTab(state_, prompts_, hooks_, d.FormGetText, d.FormColor, d.FormPreview2C);
    tsLogo->layout()->addWidget(logoTab);
    hooks_.registerEditor(EditorRole::Logo, logoTab);
    animTab = new AnimTab(state_, prompts_, hooks_, d.FormGetText, d.FormColor);
    tsAnim->layout()->addWidget(animTab);
    hooks_.registerEditor(EditorRole::Anim, animTab);
    // The imports live in a folder above the editors, so they are plugged in.
    for (SlotEditorTab* tab : {static_cast<SlotEditorTab*>(logoTab), static_cast<SlotEditorTab*>(animTab)})
        tab->setImportPicture([&import = d.FormImport](QImage& bmp) { return import.ShowModals(bmp); });
    animTab->setImportAnimation([&importAnim = d.FormImportAnim](int slot) { return importAnim.ShowModals(slot); });
    // The three new images; colour mode afterwards.
    hooks_.MakeNewFlashAll();
    hooks_.image().setColorMode(kModeColor);
    animTab->refreshFlash();  // slot 0 of the colour image, as selecting it shows it
    // The four glyph editors, 8 to 64, each on its page.
    fontTabs = new FontTabs(state_, prompts_, hooks_, fontSelection_, {tsFont8, tsFont16, tsFont32, tsFont64}, this);
    for (FontTab* t : fontTabs->tabs()) {
        hooks_.registerEditor(fontRole(t->n()), t);
        t->setImportFont([this](FontTab& tab) { importSystemFont(tab); });
    }
    fontTabs->setKeyboard([&keyboard = d.FormKeyboard] { keyboard.ShowModals(); });
    hooks_.setRefreshHeightFont([this] { fontTabs->RefreshHeightFont(); });
    // The program folder, start folder of the main window's file dialogs.
    commands_.myPath = myPath_;
    for (SlotFileCommands* files : std::initializer_list<SlotFileCommands*>{&logoTab->files(), &animTab->files()}) {
        files->setStartFolder(myPath_);
        files->shareFileDialogs(commands_.fileDialogs);
    }
    fontTabs->fileDialogs().startDir = myPath_;
    auto* information = new InformationTab(prompts_, hooks_);
    tsInformation->layout()->addWidget(information);
    // The Devanagari tables and their page, which stays hidden.
    auto* keyboard = new KeyboardTab;
    tsKeyboard->layout()->addWidget(keyboard);
    keyboard->InitVowel();
    keyboard->RunOnce();
    // The start-up images are what closing compares with.
    hooks_.image().markAllSaved();
}

void TMainForm::MainPageControlChange(int) {
    importEarly_.fill(false);
    hooks_.stopPlayback();
}

void TMainForm::FormCloseQuery(bool& canClose) {
    canClose = true;
    if (hooks_.image().anyImageUnsaved())
        canClose = prompts_.ask(QStringLiteral("Do you really want close Vorn Manager before save all Your stuff?"));
}

void TMainForm::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMainForm::FormClose() {
    // The USB watcher goes first, so no device notice reaches a closing window. The
    // editors and the dialogs are children of this window and go with it; nothing is
    // saved at exit.
    delete USB;
    USB = nullptr;
}

void TMainForm::mnInformationClick() {
    prompts_.report(QStringLiteral("If You click here, then try click Help->About :)"));
}

void TMainForm::mnAboutClick() {
    dialogs_.FormInfo.FormShow();
    dialogs_.FormInfo.exec();
}

void TMainForm::importSystemFont(FontTab& tab) {
    sbImportFontClick(hooks_, fontSelection_, tab.sizeIndex(), dialogs_.FormImportFont,
                      importEarly_[static_cast<std::size_t>(tab.sizeIndex())]);
    // The editor's picture is left as it was; only the bank grid shows the new glyphs.
    tab.sgFRepaint();
}

void TMainForm::Savetopendrive1Click() { Savetopendrive(prompts_, stick_, dialogs_.FormPendrive, hooks_); }

}  // namespace vorn
