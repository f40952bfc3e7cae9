#include "app/forminfo.h"
#include "app/mainform.h"
#include "app/startup.h"
#include "image/imagefiles.h"
#include "image/newimage.h"
#include "editors/modal.h"
#include "support/scriptedprompts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>

using namespace vorn;

namespace {

// Scripted prompts that also note whether the record sync was held while a report was up.
class WatchingPrompts final : public Prompts {
public:
    explicit WatchingPrompts(const FlashState& s) : state_(s) {}
    test::ScriptedPrompts script;
    QList<int> holdsAtReport;

    bool ask(const QString& q) override { return script.ask(q); }
    bool confirm(const QString& q) override { return script.confirm(q); }
    void report(const QString& t) override {
        holdsAtReport << state_.syncHolds;
        script.report(t);
    }
    void error(const QString& t) override { script.error(t); }
    QString openFile(const FileDialogSpec& s) override { return script.openFile(s); }
    QString saveFile(const FileDialogSpec& s) override { return script.saveFile(s); }
    bool chooseFont(QFont& f) override { return script.chooseFont(f); }

private:
    const FlashState& state_;
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, std::span<const std::uint8_t> bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

struct MainFormTest : ::testing::Test {
    QTemporaryDir home;
    QByteArray oldHome = qgetenv("HOME");
    std::unique_ptr<FlashState> s = FlashState::create();
    WatchingPrompts prompts{*s};
    test::ScriptedPrompts& script = prompts.script;
    std::unique_ptr<TMainForm> w;
    QStringList calls;    // hooks in the order they ran
    QList<int> holds;     // syncHolds seen by each refresh hook

    void SetUp() override {
        qputenv("HOME", home.path().toLocal8Bit());
        QDir(home.path()).mkdir(QStringLiteral("Documents"));
    }
    void TearDown() override {
        w.reset();
        qputenv("HOME", oldHome);
    }
    TMainForm& form() {
        if (!w) w = std::make_unique<TMainForm>(*s, prompts);
        return *w;
    }
    // Registers recording editors, as the real ones will.
    void registerEditors() {
        EditorHooks& h = form().hooks();
        auto note = [this](QString name) {
            return [this, name] {
                calls << name;
                holds << s->syncHolds;
            };
        };
        h.setLogoEditor({.refreshFlash = note(QStringLiteral("logo")),
                         .afterImageReset = [this](ColorMode m) { calls << QStringLiteral("logoReset%1").arg(m); }});
        h.setAnimEditor({.refreshFlash = note(QStringLiteral("anim")), .stopPlayback = note(QStringLiteral("stop"))});
        for (int n : kFontEditorSizes) h.setFontEditor(n, {.refreshFlash = note(QStringLiteral("font%1").arg(n))});
        h.setInformation({.tsInformationShow = note(QStringLiteral("info")),
                          .selectType = [this](int i) { calls << QStringLiteral("type%1").arg(i); }});
        h.setRefreshHeightFont(note(QStringLiteral("heights")));
    }
    QString path(const QString& name) const { return home.filePath(name); }
    // An image file of `mode` whose first logo byte is `marker`.
    QString imageFile(const QString& name, ColorMode mode, std::uint8_t marker = 0x5A) {
        auto other = FlashState::create();
        resetImage(*other, mode);
        withActiveImage(*other, [&](auto& img) { reinterpret_cast<std::uint8_t*>(&img.logo)[8] = marker; });
        const QString p = path(name);
        writeAll(p, activeImageBytes(*other));
        return p;
    }
    std::uint8_t activeLogoByte() {
        std::uint8_t b = 0;
        withActiveImage(*s, [&](auto& img) { b = reinterpret_cast<const std::uint8_t*>(&img.logo)[8]; });
        return b;
    }
    QByteArray activeImage() {
        const auto b = activeImageBytes(*s);
        return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
    }
    QByteArray allImages() {
        QByteArray out;
        for (int m = 0; m < 3; ++m) {
            const std::int32_t keep = s->VornColor;
            s->VornColor = m;
            out += activeImage();
            s->VornColor = keep;
        }
        return out;
    }
    void open(const QString& file) {
        script.files.push_back(file);
        form().mnOpenFlashClick();
    }
};

const QString kNotFlash = QStringLiteral("I don't think it was correct flash. Sorry. Try another file or other color type.");
const QString kCloseQuestion = QStringLiteral("Do you really want close Vorn Manager before save all Your stuff?");

}  // namespace

// --- start-up --------------------------------------------------------------------------

TEST_F(MainFormTest, StartUpState) {
    TMainForm& f = form();
    EXPECT_EQ(f.windowTitle(), "Tesmira VORN Manager V1.06 2016-06-11");
    EXPECT_EQ(s->VornColor, kModeColor);
    EXPECT_EQ(s->flashMono.Color, 0);
    EXPECT_EQ(s->flashDual.Color, 1);
    EXPECT_EQ(s->flashcolor.Color, 2);
    EXPECT_FALSE(s->anyEdited());
    EXPECT_TRUE(f.FlashFileName.isEmpty());
    EXPECT_EQ(s->syncHolds, 0);

    const QTabWidget* pc = f.MainPageControl;
    const QStringList captions{"Effect",   "Play List",  "Logo",       "Animation", "Font 8x8",
                               "Font 16x16", "Font 32x32", "Font 64x64", "Keyboard",  "Information"};
    const QList<QWidget*> pages{f.tsEffect, f.tsPlayList, f.tsLogo,   f.tsAnim,     f.tsFont8,
                                f.tsFont16, f.tsFont32,   f.tsFont64, f.tsKeyboard, f.tsInformation};
    const QList<bool> shown{false, false, true, true, true, true, true, true, false, true};
    ASSERT_EQ(pc->count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(pc->tabText(i), captions[i]);
        EXPECT_EQ(pc->widget(i), pages[i]);
        EXPECT_EQ(pc->isTabVisible(i), shown[i]) << i;
        EXPECT_NE(pages[i]->layout(), nullptr);
    }
    EXPECT_EQ(pc->currentWidget(), f.tsInformation);

    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.centralWidget()->size(), QSize(1138, 700));
    EXPECT_TRUE(script.reports.isEmpty());
    EXPECT_TRUE(script.questions.isEmpty());
}

TEST_F(MainFormTest, MenuCaptions) {
    TMainForm& f = form();
    QStringList menus;
    for (QAction* a : f.menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, QStringList({"File", "Pendrive", "Help", "Import/Export"}));

    // Commands of other subsystems are enabled as they are wired; this window's own are always on.
    struct Item {
        QAction* action;
        const char* caption;
        bool own;
    };
    const Item items[] = {
        {f.mnNew, "New", true},
        {f.mnOpenFlash, "Open Flash", true},
        {f.mnSaveFlash, "Save Flash", true},
        {f.mnSaveFlashAs, "Save Flash as", true},
        {f.mnExit, "Exit", true},
        {f.Formatpendrive1, "Format pendrive", false},
        {f.Loadfrompendrive1, "Load from pendrive", false},
        {f.Savetopendrive1, "Save to pendrive", false},
        {f.mnInformation, "Information", true},
        {f.mnAbout, "About", true},
        {f.Allfontstofile1, "Export fonts to file", false},
        {f.FiletoFonts1, "Import file to fonts", false},
        {f.Import1, "Import", false},
        {f.Export2, "Export", false},
    };
    for (const Item& i : items) {
        ASSERT_NE(i.action, nullptr) << i.caption;
        EXPECT_EQ(i.action->text(), QLatin1String(i.caption));
        EXPECT_TRUE(!i.own || i.action->isEnabled()) << i.caption;
    }
    EXPECT_EQ(f.mnFile->actions().size(), 5);

    QList<int> tags;
    for (QAction* a : f.exp_fnt) tags << a->data().toInt();
    EXPECT_EQ(tags, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 161, 162, 163, 164, 321, 322, 641, 642}));
    ASSERT_NE(f.expFntAction(163), nullptr);
    EXPECT_EQ(f.expFntAction(163)->text(), "3");
    EXPECT_EQ(f.expFntAction(9), nullptr);
}

TEST_F(MainFormTest, ProgramFolderIsCreatedOnceAndKeptOnTheNextStart) {
    const QString folder = home.filePath(QStringLiteral("Documents/TesmiraVorn"));
    EXPECT_EQ(form().myPath, folder + '/');
    ASSERT_TRUE(QDir(folder).exists());
    writeAll(folder + QStringLiteral("/keep.fvfc"), std::vector<std::uint8_t>(3, 1));

    w.reset();
    EXPECT_EQ(form().myPath, folder + '/');
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/keep.fvfc")));
}

TEST_F(MainFormTest, MissingDocumentsFolderIsIgnored) {
    QDir(home.path()).rmdir(QStringLiteral("Documents"));
    EXPECT_EQ(form().myPath, home.filePath(QStringLiteral("Documents/TesmiraVorn/")));
    EXPECT_FALSE(QDir(form().myPath).exists());
    EXPECT_TRUE(script.errors.isEmpty());
}

TEST_F(MainFormTest, StartUpResetsDriveTheLogoEditorInModeOrder) {
    // A logo editor registered at its creation step sees the three resets.
    form();
    registerEditors();
    form().MakeNewFlashMono();
    form().MakeNewFlashDual();
    form().MakeNewFlashColor();
    EXPECT_EQ(calls, QStringList({"logoReset0", "logoReset1", "logoReset2"}));
    EXPECT_EQ(s->VornColor, kModeColor);
}

TEST_F(MainFormTest, DialogsAreCreatedOnceAndOwnedByTheWindow) {
    createDialogs(form());
    ASSERT_NE(form().dialogs.FormInfo, nullptr);
    EXPECT_EQ(form().dialogs.FormInfo->parent(), &form());
}

// --- close, exit, help ---------------------------------------------------------------------

TEST_F(MainFormTest, CloseQuestionOnlyWithUnsavedEdits) {
    struct Case {
        bool FlashState::*flag;
        bool answer;
        bool closes;
    };
    const Case cases[] = {
        {nullptr, false, true},
        {&FlashState::EditedFont32, false, false},
        {&FlashState::EditedFont32, true, true},
        {&FlashState::EditLogo, false, false},
        {&FlashState::EditAnim, true, true},
        {&FlashState::EditedFont8, false, false},
    };
    for (const Case& c : cases) {
        w.reset();
        s->clearEditedFlags();
        script.questions.clear();
        form().show();
        if (c.flag) (*s).*c.flag = true;
        script.answers.push_back(c.answer);
        const QByteArray before = allImages();

        EXPECT_EQ(form().close(), c.closes);
        EXPECT_EQ(form().isVisible(), !c.closes);
        EXPECT_EQ(script.questions, c.flag ? QStringList{kCloseQuestion} : QStringList{});
        if (c.flag) {
            EXPECT_TRUE((*s).*c.flag) << "No and Yes leave the flag alone";
        }
        EXPECT_EQ(allImages(), before);
        script.answers.clear();
    }
}

TEST_F(MainFormTest, ExitClosesThroughTheQuestion) {
    form().show();
    s->EditedFont16 = true;
    script.answers = {false};
    form().mnExit->trigger();
    EXPECT_TRUE(form().isVisible());
    script.answers = {true};
    form().mnExit->trigger();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(script.questions.size(), 2);

    w.reset();
    s->clearEditedFlags();
    form().show();
    form().mnExit->trigger();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(script.questions.size(), 2);
}

TEST_F(MainFormTest, InformationItemReports) {
    form().mnInformation->trigger();
    EXPECT_EQ(script.reports, QStringList{"If You click here, then try click Help->About :)"});
}

TEST_F(MainFormTest, AboutBoxShowsTheSameTextAndClosesOnlyThroughOk) {
    createDialogs(form());
    TFormInfo* info = form().dialogs.FormInfo;
    EXPECT_EQ(info->windowTitle(), "Informacja");
    EXPECT_EQ(info->size(), QSize(398, 656));
    EXPECT_FALSE(info->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(info->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(aboutText().contains(QStringLiteral(".example")));

    for (int round = 0; round < 2; ++round) {
        bool stayedOpen = false;
        test::onNextModal<TFormInfo>([&](TFormInfo* box) {
            EXPECT_EQ(box->labelDown->text(), aboutText());
            box->close();     // title bar close
            QTest::keyClick(box, Qt::Key_Escape);
            stayedOpen = box->isVisible();
            box->btnWyslij->click();
        });
        form().mnAboutClick();
        EXPECT_TRUE(stayedOpen);
        EXPECT_FALSE(info->isVisible());
    }
}

// --- tab change ----------------------------------------------------------------------------

TEST_F(MainFormTest, TabChangeClearsImportPresetsStopsPlaybackAndLeavesImages) {
    form();
    registerEditors();
    TMainForm& f = form();
    f.ImportEarly8 = f.ImportEarly16 = f.ImportEarly32 = f.ImportEarly64 = true;
    const QByteArray before = allImages();
    f.MainPageControl->setCurrentWidget(f.tsAnim);
    EXPECT_FALSE(f.ImportEarly8 || f.ImportEarly16 || f.ImportEarly32 || f.ImportEarly64);
    EXPECT_EQ(calls, QStringList{"stop"});
    f.MainPageControl->setCurrentWidget(f.tsFont32);
    EXPECT_EQ(calls.count(QStringLiteral("stop")), 2);
    EXPECT_EQ(allImages(), before);
}

// --- editor refresh ------------------------------------------------------------------------

TEST_F(MainFormTest, RefreshRunsEditorsInOrderUnderTheSyncHold) {
    form();
    s->EditLogo = s->EditAnim = s->EditedFont8 = true;
    form().RefreshFlash();  // nothing registered: only the flags
    EXPECT_FALSE(s->EditLogo || s->EditAnim);
    EXPECT_TRUE(s->EditedFont8);

    registerEditors();
    form().RefreshFlash();
    EXPECT_EQ(calls, QStringList({"logo", "anim", "font8", "font16", "font32", "font64"}));
    for (int h : holds) EXPECT_GT(h, 0);
    EXPECT_EQ(s->syncHolds, 0);
}

// --- New -------------------------------------------------------------------------------------

TEST_F(MainFormTest, NewAsksOnlyWithEditsAndNoChangesNothing) {
    form();
    s->VornColor = kModeDual;
    s->flashDual.logo[0].dataC1[0] = 0x77;
    s->EditAnim = true;
    script.answers = {false};
    form().mnNewClick();
    EXPECT_EQ(script.questions, QStringList{"Do you want clear all Your edited logo, animation, fonts?"});
    EXPECT_EQ(s->flashDual.logo[0].dataC1[0], 0x77);
    EXPECT_TRUE(s->EditAnim);
    EXPECT_EQ(s->VornColor, kModeDual);
    EXPECT_TRUE(script.reports.isEmpty());
}

TEST_F(MainFormTest, NewFromDualEndsInColourWithEditorsRefreshed) {
    form();
    registerEditors();
    form().FlashFileName = path(QStringLiteral("last.fvfd"));
    s->VornColor = kModeDual;
    s->flashDual.logo[0].dataC1[0] = 0x77;
    s->flashcolor.anim[0].dataR[0] = 0x11;
    s->EditedFont64 = true;
    form().mnNew->trigger();

    EXPECT_EQ(script.questions.size(), 1);
    EXPECT_EQ(s->VornColor, kModeColor);
    EXPECT_EQ(s->flashDual.logo[0].dataC1[0], 0);
    EXPECT_EQ(s->flashcolor.anim[0].dataR[0], 0);
    EXPECT_FALSE(s->anyEdited());
    EXPECT_EQ(form().FlashFileName, path(QStringLiteral("last.fvfd")));
    EXPECT_EQ(calls, QStringList({"logoReset0", "logoReset1", "logoReset2", "logo", "anim", "font8", "font16",
                                  "font32", "font64"}));
    EXPECT_EQ(script.reports, QStringList{"All stuff is cleared !!!"});
    for (int h : holds) EXPECT_GT(h, 0);
}

// --- Open Flash --------------------------------------------------------------------------------

TEST_F(MainFormTest, OpenFlashDialogPerMode) {
    form();
    for (ColorMode m : {kModeMono, kModeDual, kModeColor}) {
        s->VornColor = m;
        form().mnOpenFlashClick();  // cancelled
    }
    ASSERT_EQ(script.dialogs.size(), 3);
    EXPECT_EQ(script.dialogs[0].title, "Open flash in mono mode as file");
    EXPECT_EQ(script.dialogs[0].filter, "FLASH VORN File Mono(*.fvfm)|*.fvfm|All files (*.*)|*.*");
    EXPECT_EQ(script.dialogs[0].defaultExt, "*.fvfm");
    EXPECT_EQ(script.dialogs[0].proposedName, "FlashVORN.fvfm");
    EXPECT_EQ(script.dialogs[0].startDir, form().myPath);
    EXPECT_EQ(script.dialogs[1].title, "Open flash in dual color mode as file");
    EXPECT_EQ(script.dialogs[1].proposedName, "FlashVORN.fvfd");
    EXPECT_EQ(script.dialogs[2].filter, "FLASH VORN File Color(*.fvfc)|*.fvfc|All files (*.*)|*.*");
    EXPECT_EQ(script.dialogs[2].proposedName, "FlashVORN.fvfc");
    EXPECT_TRUE(script.reports.isEmpty());
    EXPECT_TRUE(form().FlashFileName.isEmpty());
}

TEST_F(MainFormTest, OpenFlashLoadsReportsAndRefreshesUnderTheHold) {
    form();
    registerEditors();
    const QString file = imageFile(QStringLiteral("a.fvfc"), kModeColor);
    s->EditLogo = s->EditedFont8 = true;
    script.answers = {true};
    open(file);

    EXPECT_EQ(script.questions,
              QStringList{"Do you want load from file and destroy all Your edited logo, animation, fonts?"});
    EXPECT_EQ(activeImage(), readAll(file));
    EXPECT_EQ(form().FlashFileName, file);
    EXPECT_EQ(script.reports, QStringList{"Flash loaded from file a.fvfc, localized in " + home.path()});
    EXPECT_EQ(prompts.holdsAtReport, QList<int>{1});
    EXPECT_EQ(calls, QStringList({"logo", "anim", "font8", "font16", "font32", "font64", "type2", "heights"}));
    EXPECT_FALSE(s->EditLogo);
    EXPECT_TRUE(s->EditedFont8) << "so closing still asks";
    EXPECT_EQ(s->syncHolds, 0);
}

TEST_F(MainFormTest, OpenFlashQuestionNoAndCancelChangeNothing) {
    form();
    const QByteArray before = allImages();
    s->EditedFont16 = true;
    script.answers = {false};
    open(imageFile(QStringLiteral("a.fvfc"), kModeColor));
    EXPECT_TRUE(script.dialogs.isEmpty());

    script.files.clear();
    form().mnOpenFlashClick();  // Yes, then Cancel
    EXPECT_EQ(script.dialogs.size(), 1);
    EXPECT_EQ(allImages(), before);
    EXPECT_TRUE(s->EditedFont16);
    EXPECT_TRUE(form().FlashFileName.isEmpty());
}

TEST_F(MainFormTest, WrongSizeIsRefusedPerModeAndForgetsNothing) {
    form();
    const QString dual = imageFile(QStringLiteral("d.fvfd"), kModeDual, 0x33);
    const QString mono = imageFile(QStringLiteral("m.fvfm"), kModeMono, 0x44);
    s->VornColor = kModeMono;
    open(mono);
    EXPECT_EQ(form().FlashFileName, mono);
    const QByteArray monoImage = activeImage();
    script.reports.clear();

    open(dual);  // mono mode, dual file
    EXPECT_EQ(script.reports, QStringList{kNotFlash});
    EXPECT_TRUE(script.errors.isEmpty());
    EXPECT_EQ(activeImage(), monoImage);
    EXPECT_EQ(form().FlashFileName, mono) << "a refused file never becomes the save target";

    s->VornColor = kModeDual;
    open(dual);
    EXPECT_EQ(activeLogoByte(), 0x33);
    EXPECT_EQ(form().FlashFileName, dual);
}

TEST_F(MainFormTest, RefusalInColourModeReportsTheMessage) {
    form();
    open(imageFile(QStringLiteral("m.fvfm"), kModeMono));
    EXPECT_EQ(script.reports, QStringList{kNotFlash});
    EXPECT_TRUE(form().FlashFileName.isEmpty());
}

TEST_F(MainFormTest, ProposedNamesAfterAnOpen) {
    form();
    s->VornColor = kModeMono;
    open(imageFile(QStringLiteral("a.fvfm"), kModeMono));
    form().mnOpenFlashClick();
    form().mnSaveFlashAsClick();
    ASSERT_EQ(script.dialogs.size(), 3);
    EXPECT_EQ(script.dialogs[1].proposedName, "a.fvfm.fvfm");
    EXPECT_EQ(script.dialogs[2].proposedName, "a.fvfm");
    EXPECT_EQ(script.dialogs[2].title, "Save flash in mono mode as file");
}

TEST_F(MainFormTest, ReadOnlyImageFileOpens) {
    form();
    const QString file = imageFile(QStringLiteral("ro.fvfc"), kModeColor, 0x21);
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
    open(file);
    EXPECT_TRUE(script.errors.isEmpty());
    EXPECT_EQ(activeLogoByte(), 0x21);
}

TEST_F(MainFormTest, UnreadableFileIsReportedAndChangesNothing) {
    form();
    registerEditors();
    const QByteArray before = allImages();
    for (const QString& bad : {path(QStringLiteral("missing.fvfc")), home.path()}) {
        open(bad);
        ASSERT_EQ(script.errors.size(), 1) << bad.toStdString();
        EXPECT_TRUE(script.errors[0].contains(bad));
        script.errors.clear();
    }
    EXPECT_TRUE(script.reports.isEmpty());
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(allImages(), before);
    EXPECT_TRUE(form().FlashFileName.isEmpty());
}

TEST_F(MainFormTest, LoadedColorByteOutsideTheTypeListSelectsNothing) {
    form();
    registerEditors();
    auto other = FlashState::create();
    resetImage(*other, kModeColor);
    other->flashcolor.Color = 7;
    writeAll(path(QStringLiteral("odd.fvfc")), activeImageBytes(*other));
    open(path(QStringLiteral("odd.fvfc")));
    EXPECT_FALSE(calls.join(' ').contains(QStringLiteral("type")));
    EXPECT_EQ(s->flashcolor.Color, 7);
    EXPECT_EQ(s->VornColor, kModeColor);
}

// --- Save Flash / Save Flash as --------------------------------------------------------------

TEST_F(MainFormTest, SaveFlashWithoutFileOrEditsOnlyReports) {
    form().mnSaveFlashClick();
    EXPECT_EQ(script.reports, QStringList{"Hm... file isn't edited ..... ?!?\nReally? It's nothing to saved."});
    EXPECT_TRUE(script.dialogs.isEmpty());
    EXPECT_TRUE(QDir(form().myPath).entryList(QDir::Files).isEmpty());
}

TEST_F(MainFormTest, SaveFlashWithEditsGoesThroughSaveAs) {
    form();
    s->EditLogo = s->EditedFont32 = true;
    const QString target = path(QStringLiteral("new.fvfc"));
    script.files.push_back(target);
    form().mnSaveFlash->trigger();

    ASSERT_EQ(script.dialogs.size(), 1);
    EXPECT_EQ(script.dialogs[0].title, "Save flash in color mode as file");
    EXPECT_EQ(script.dialogs[0].proposedName, "FlashVORN");
    EXPECT_EQ(script.dialogs[0].defaultExt, "*.fvfc");
    EXPECT_TRUE(script.dialogs[0].confirmOverwrite);
    EXPECT_EQ(readAll(target), activeImage());
    EXPECT_EQ(form().FlashFileName, target);
    EXPECT_FALSE(s->anyEdited());
    EXPECT_EQ(script.reports, QStringList{"Flash saved to file new.fvfc, localized in " + home.path()});
}

TEST_F(MainFormTest, SaveFlashAsCancelChangesNothing) {
    form();
    s->EditAnim = true;
    form().mnSaveFlashAsClick();
    EXPECT_TRUE(s->EditAnim);
    EXPECT_TRUE(form().FlashFileName.isEmpty());
    EXPECT_TRUE(script.reports.isEmpty());
}

TEST_F(MainFormTest, SaveFlashAfterAModeSwitchWritesTheOtherSizeToTheLastFile) {
    form();
    s->VornColor = kModeMono;
    const QString file = imageFile(QStringLiteral("last.fvfm"), kModeMono);
    open(file);
    s->VornColor = kModeColor;
    s->EditedFont8 = true;
    form().mnSaveFlashClick();
    EXPECT_TRUE(script.dialogs.size() == 1) << "only the open dialog";
    EXPECT_EQ(readAll(file).size(), 921520);
    EXPECT_EQ(readAll(file), activeImage());
    EXPECT_FALSE(s->EditedFont8);
}

TEST_F(MainFormTest, FailedWritesAreReportedAndKeepTheFlags) {
    form();
    const QString bad = path(QStringLiteral("no/such/folder/x.fvfc"));
    s->EditedFont64 = true;
    script.files.push_back(bad);
    form().mnSaveFlashAsClick();
    ASSERT_EQ(script.errors.size(), 1);
    EXPECT_TRUE(script.errors[0].contains(bad));
    EXPECT_TRUE(script.reports.isEmpty()) << "never reported as saved";
    EXPECT_TRUE(s->EditedFont64);
    EXPECT_EQ(form().FlashFileName, bad) << "the name is taken before the write";

    form().mnSaveFlashClick();  // Save Flash to the same failing path
    EXPECT_EQ(script.errors.size(), 2);
    EXPECT_TRUE(s->EditedFont64);
    EXPECT_FALSE(form().SaveFlash(home.path()));
}
