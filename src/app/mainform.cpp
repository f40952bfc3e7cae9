#include "app/mainform.h"

#include "app/appinfo.h"
#include "app/forminfo.h"
#include "app/prompts.h"
#include "editors/logotab.h"
#include "fonts/allfontscommands.h"
#include "fonts/fonttabs.h"
#include "image/imagefiles.h"
#include "image/informationtab.h"
#include "image/zrbcommands.h"
#include "usbstick/formpendrive.h"
#include "usbstick/savetostick.h"
#include "usbstick/usbclass.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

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

}  // namespace

TMainForm::TMainForm(FlashState& state, Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), state_(state), prompts_(prompts), hooks_(state) {
    setWindowTitle(mainWindowCaption());
    buildPages();
    buildMenu();
    FormCreate();

    // Client area 1138 x 700 below the menu, centred on the screen.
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
        {&tsEffect, "tsEffect", "Effect", false},        {&tsPlayList, "tsPlayList", "Play List", false},
        {&tsLogo, "tsLogo", "Logo", true},               {&tsAnim, "tsAnim", "Animation", true},
        {&tsFont8, "tsFont8", "Font 8x8", true},         {&tsFont16, "tsFont16", "Font 16x16", true},
        {&tsFont32, "tsFont32", "Font 32x32", true},     {&tsFont64, "tsFont64", "Font 64x64", true},
        {&tsKeyboard, "tsKeyboard", "Keyboard", false},  {&tsInformation, "tsInformation", "Information", true},
    };
    for (const PageDef& p : pages) {
        auto* w = new QWidget;
        w->setObjectName(QLatin1String(p.name));
        auto* layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        const int i = MainPageControl->addTab(w, QLatin1String(p.caption));
        MainPageControl->setTabVisible(i, p.shown);
        *p.page = w;
    }
    MainPageControl->setCurrentWidget(tsInformation);
    connect(MainPageControl, &QTabWidget::currentChanged, this, &TMainForm::MainPageControlChange);
}

void TMainForm::buildMenu() {
    QMenuBar* bar = menuBar();
    auto item = [this](QMenu* menu, QAction*& action, const char* name, const QString& caption) {
        action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
    };

    mnFile = bar->addMenu(QStringLiteral("File"));
    item(mnFile, mnNew, "mnNew", QStringLiteral("New"));
    item(mnFile, mnOpenFlash, "mnOpenFlash", QStringLiteral("Open Flash"));
    item(mnFile, mnSaveFlash, "mnSaveFlash", QStringLiteral("Save Flash"));
    item(mnFile, mnSaveFlashAs, "mnSaveFlashAs", QStringLiteral("Save Flash as"));
    item(mnFile, mnExit, "mnExit", QStringLiteral("Exit"));

    mnPendrive = bar->addMenu(QStringLiteral("Pendrive"));
    item(mnPendrive, Formatpendrive1, "Formatpendrive1", QStringLiteral("Format pendrive"));
    item(mnPendrive, Loadfrompendrive1, "Loadfrompendrive1", QStringLiteral("Load from pendrive"));
    item(mnPendrive, Savetopendrive1, "Savetopendrive1", QStringLiteral("Save to pendrive"));

    mnHelp = bar->addMenu(QStringLiteral("Help"));
    item(mnHelp, mnInformation, "mnInformation", QStringLiteral("Information"));
    item(mnHelp, mnAbout, "mnAbout", QStringLiteral("About"));

    mnImportExport = bar->addMenu(QStringLiteral("Import/Export"));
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
            exp_fnt << a;
        }
    }
    item(mnImportExport, Allfontstofile1, "Allfontstofile1", QStringLiteral("Export fonts to file"));
    item(mnImportExport, FiletoFonts1, "FiletoFonts1", QStringLiteral("Import file to fonts"));
    QMenu* zrb = mnImportExport->addMenu(QStringLiteral("ZRB"));
    item(zrb, Import1, "Import1", QStringLiteral("Import"));
    item(zrb, Export2, "Export2", QStringLiteral("Export"));

    // Commands of this window.
    connect(mnNew, &QAction::triggered, this, &TMainForm::mnNewClick);
    connect(mnOpenFlash, &QAction::triggered, this, &TMainForm::mnOpenFlashClick);
    connect(mnSaveFlash, &QAction::triggered, this, &TMainForm::mnSaveFlashClick);
    connect(mnSaveFlashAs, &QAction::triggered, this, &TMainForm::mnSaveFlashAsClick);
    connect(mnExit, &QAction::triggered, this, &TMainForm::mnExitClick);
    connect(mnInformation, &QAction::triggered, this, &TMainForm::mnInformationClick);
    connect(mnAbout, &QAction::triggered, this, &TMainForm::mnAboutClick);
    connect(Allfontstofile1, &QAction::triggered, this, &TMainForm::Allfontstofile1Click);
    connect(FiletoFonts1, &QAction::triggered, this, &TMainForm::FiletoFonts1Click);
    connect(Import1, &QAction::triggered, this, &TMainForm::Import1Click);
    connect(Export2, &QAction::triggered, this, &TMainForm::Export2Click);
    connect(Formatpendrive1, &QAction::triggered, this, &TMainForm::Formatpendrive1Click);
    connect(Loadfrompendrive1, &QAction::triggered, this, &TMainForm::Loadfrompendrive1Click);
    connect(Savetopendrive1, &QAction::triggered, this, &TMainForm::Savetopendrive1Click);

    // Commands built elsewhere stay disabled until they are connected.
    for (QAction* a : exp_fnt) a->setEnabled(false);
}

QAction* TMainForm::expFntAction(int tag) const {
    for (QAction* a : exp_fnt)
        if (a->data().toInt() == tag) return a;
    return nullptr;
}

void TMainForm::FormCreate() {
    // 1. USB device watcher, bound to ChangeEvent / VolumeEvent.
    USB = new TUsbClass(this);
    connect(USB, &TUsbClass::OnUsbChange, this, &TMainForm::ChangeEvent);
    connect(USB, &TUsbClass::OnDevVolume, this, &TMainForm::VolumeEvent);
    // 2. Logo editor, then animation editor (InitLogo, InitAnim): created here into tsLogo
    //    and tsAnim; each registers its hooks before the resets below.
    logoTab = new LogoTab(state_, prompts_, dialogs);
    tsLogo->layout()->addWidget(logoTab);
    hooks_.setLogoEditor({.refreshFlash = [this] { logoTab->resetList(); },
                          .afterImageReset = [this](ColorMode mode) { logoTab->afterImageReset(mode); }});
    // 3.-4. The three new images; colour mode afterwards.
    MakeNewFlashMono();
    MakeNewFlashDual();
    MakeNewFlashColor();
    state_.VornColor = kModeColor;
    // 5.-6. Animation list rows and the four glyph editors (8, 16, 32, 64; the 64x64
    //    preparation runs RefreshHeightFont): created here into tsFont8..tsFont64.
    fontTabs = new FontTabs(state_, prompts_, fontSelection, {tsFont8, tsFont16, tsFont32, tsFont64}, this);
    for (FontTab* t : fontTabs->tabs()) hooks_.setFontEditor(t->n(), {.refreshFlash = [t] { t->refreshFlash(); }});
    hooks_.setRefreshHeightFont([this] { fontTabs->RefreshHeightFont(); });
    // 7.-8. Program folder, the start folder of the main window's file dialogs.
    setUpProgramFolder();
    fontTabs->fileDialogs().startDir = myPath;
    // 9. Information tab (InfoFormCreate), Devanagari tables (InitVowel, RunOnce).
    information_ = new InformationTab(state_, prompts_);
    tsInformation->layout()->addWidget(information_);
    information_->setRefreshFlash([this] { RefreshFlash(); });
    hooks_.setInformation({.tsInformationShow = [this] { information_->tsInformationShow(); },
                           .selectType = [this](int index) { information_->selectType(index); }});
    information_->InfoFormCreate();
}

void TMainForm::setUpProgramFolder() {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    myPath = docs + QStringLiteral("/TesmiraVorn/");
    QDir dir(myPath);
    if (!dir.exists()) QDir().mkdir(myPath);  // one level; a failure is harmless
}

void TMainForm::MainPageControlChange(int) {
    ImportEarly8 = ImportEarly16 = ImportEarly32 = ImportEarly64 = false;
    hooks_.stopAnimPlayback();
}

void TMainForm::FormCloseQuery(bool& canClose) {
    canClose = true;
    if (state_.anyEdited())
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

void TMainForm::mnExitClick() { close(); }

void TMainForm::mnInformationClick() {
    prompts_.report(QStringLiteral("If You click here, then try click Help->About :)"));
}

void TMainForm::mnAboutClick() {
    if (!dialogs.FormInfo) return;
    dialogs.FormInfo->FormShow();
    dialogs.FormInfo->exec();
}

void TMainForm::mnNewClick() {
    if (state_.anyEdited() && !prompts_.ask(QStringLiteral("Do you want clear all Your edited logo, animation, fonts?")))
        return;
    state_.clearEditedFlags();
    {
        const SyncHold hold(state_);
        MakeNewFlashMono();
        MakeNewFlashDual();
        MakeNewFlashColor();
        RefreshFlash();
    }
    prompts_.report(QStringLiteral("All stuff is cleared !!!"));
}

void TMainForm::mnOpenFlashClick() {
    if (state_.anyEdited() &&
        !prompts_.ask(QStringLiteral("Do you want load from file and destroy all Your edited logo, animation, fonts?")))
        return;
    const ImageFileKind& kind = imageFileKind(state_.VornColor);
    const QString path = prompts_.openFile(
        imageDialog(kind, kind.openTitle, proposedOpenName(FlashFileName, state_.VornColor), myPath));
    if (path.isEmpty()) return;
    LoadFlash(path);
}

void TMainForm::LoadFlash(const QString& name) {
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
        RefreshFlash();
    }
    // A Color byte outside the combo's items 0..4 leaves the Type choice as it was.
    if (color >= 0 && color <= 4) hooks_.selectInformationType(color);
    hooks_.RefreshHeightFont();
}

void TMainForm::Import1Click() {
    vorn::Import1Click(state_, prompts_,
                       {.selectType = [this](int index) { hooks_.selectInformationType(index); },
                        .makeNewFlashMono = [this] { MakeNewFlashMono(); },
                        .tsInformationShow = [this] { tsInformationShow(); },
                        .refreshFlash = [this] { RefreshFlash(); }});
}

void TMainForm::Export2Click() { vorn::Export2Click(state_, prompts_); }

void TMainForm::Allfontstofile1Click() { vorn::Allfontstofile1Click(state_, prompts_, fontTabs->fileDialogs()); }

void TMainForm::FiletoFonts1Click() {
    vorn::FiletoFonts1Click(state_, prompts_, fontTabs->fileDialogs(),
                            {.refreshFlash = [this] { RefreshFlash(); },
                             .refreshHeightFont = [this] { hooks_.RefreshHeightFont(); }});
}

void TMainForm::mnSaveFlashAsClick() {
    const ImageFileKind& kind = imageFileKind(state_.VornColor);
    const QString path =
        prompts_.saveFile(imageDialog(kind, kind.saveTitle, proposedSaveName(FlashFileName), myPath));
    if (path.isEmpty()) return;
    FlashFileName = path;
    if (SaveFlash(FlashFileName)) state_.clearEditedFlags();
}

void TMainForm::mnSaveFlashClick() {
    if (FlashFileName.size() >= 2) {
        if (SaveFlash(FlashFileName)) state_.clearEditedFlags();
    } else if (state_.anyEdited()) {
        mnSaveFlashAsClick();
    } else {
        prompts_.report(QStringLiteral("Hm... file isn't edited ..... ?!?\nReally? It's nothing to saved."));
    }
}

bool TMainForm::SaveFlash(const QString& name) {
    const auto bytes = activeImageBytes(std::as_const(state_));
    if (bytes.empty()) return false;
    const QString failure = writeImageFile(name, bytes);
    if (!failure.isEmpty()) {
        prompts_.error(writeErrorText(name, failure));
        return false;
    }
    prompts_.report(fileReportText(QStringLiteral("Flash saved to file "), name));
    return true;
}

void TMainForm::ChangeEvent(bool bInserted, const QString& ADevType, const QString& ADriverName,
                            const QString& AFriendlyName) {
    stick.ChangeEvent(bInserted, ADevType, ADriverName, AFriendlyName);
}

void TMainForm::VolumeEvent(bool bInserted, const QString& sDrive) { stick.VolumeEvent(bInserted, sDrive); }

void TMainForm::Formatpendrive1Click() { Formatpendrive(prompts_); }

void TMainForm::Loadfrompendrive1Click() { Loadfrompendrive(prompts_); }

void TMainForm::Savetopendrive1Click() {
    if (!dialogs.FormPendrive) return;  // before the dialogs exist
    Savetopendrive(state_, prompts_, stick, *dialogs.FormPendrive);
}

}  // namespace vorn
