// The main window: start-up, pages, menus, close question, About box, tab change, and
// the image commands reached through its menu with real editors on the pages.
#include "app/mainform.h"

#include "app/forminfo.h"
#include "app/informationtab.h"
#include "editors/animtab.h"
#include "editors/logotab.h"
#include "editors/modal.h"
#include "fonts/allfontscommands.h"
#include "fonts/fonttab.h"
#include "fonts/fonttabs.h"
#include "fonts/formimportfont.h"
#include "fonts/glyphedit.h"
#include "image/bitmap.h"
#include "image/newimage.h"
#include "import/formimport.h"
#include "import/formimportanim.h"
#include "import/gifmaker.h"
#include "support/controls.h"
#include "support/editing.h"
#include "support/filebytes.h"
#include "support/fontcontrols.h"
#include "support/mainwindow.h"
#include "support/newimages.h"
#include "support/recordingeditor.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string_view>

using namespace vorn;
using vorn::test::control;
using vorn::test::fontControl;
using vorn::test::heightBox;
using vorn::test::readAll;

namespace {

// Close and Exit tests compare the recorded questions with this exact text.
const QString kCloseQuestion = QStringLiteral("Do you really want close Vorn Manager before save all Your stuff?");

struct MainFormTest : test::MainWindowTest {
    // Concatenates the active image bytes of every colour mode by switching the mode in turn. The
    // raw `VornColor` value is put back after each, so the caller's mode is unchanged.
    QByteArray allImages() {
        QByteArray out;
        for (ColorMode m : kColorModes) {
            const std::int32_t keep = s->VornColor;
            s->setColorMode(m);
            const auto b = activeImageBytes(*s);
            out += QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
            s->VornColor = keep;
        }
        return out;
    }
};

}  // namespace

// --- start-up --------------------------------------------------------------------------

TEST_F(MainFormTest, StartUpState) {
    TMainForm& f = form();
    EXPECT_EQ(f.windowTitle(), "Tesmira VORN Manager V1.06 2016-06-11");
    EXPECT_EQ(s->colorMode(), kModeColor);
    EXPECT_EQ(s->flashMono.Color, 0);
    EXPECT_EQ(s->flashDual.Color, 1);
    EXPECT_EQ(s->flashcolor.Color, 2);
    EXPECT_FALSE(s->anyEdited());
    EXPECT_TRUE(f.commands().FlashFileName.isEmpty());
    // The window's folder sits under Documents in the temporary HOME.
    EXPECT_EQ(f.myPath(), home.filePath(QStringLiteral("Documents/TesmiraVorn/")));
    EXPECT_EQ(s->syncHolds, 0);

    const auto* pc = child<QTabWidget>("MainPageControl");
    const char* names[] = {"tsEffect", "tsPlayList", "tsLogo",   "tsAnim",     "tsFont8",
                           "tsFont16", "tsFont32",   "tsFont64", "tsKeyboard", "tsInformation"};
    const QStringList captions{"Effect",     "Play List",  "Logo",       "Animation", "Font 8x8",
                               "Font 16x16", "Font 32x32", "Font 64x64", "Keyboard",  "Information"};
    // Effect, Play List and Keyboard exist as pages but their tabs are hidden.
    const QList<bool> shown{false, false, true, true, true, true, true, true, false, true};
    ASSERT_EQ(pc->count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(pc->tabText(i), captions[i]);
        EXPECT_EQ(pc->widget(i), child(names[i]));
        EXPECT_EQ(pc->isTabVisible(i), shown[i]) << i;
    }
    // The window starts on the Information page.
    EXPECT_EQ(pc->currentWidget(), child("tsInformation"));
    EXPECT_EQ(child<LogoTab>("LogoTab")->parentWidget(), child("tsLogo"));

    f.show();
    QApplication::processEvents();
    // After the first show and event processing, the central widget has this size.
    EXPECT_EQ(f.centralWidget()->size(), QSize(1138, 700));
    EXPECT_TRUE(script.reports.isEmpty());
    EXPECT_TRUE(script.questions.isEmpty());
}

TEST_F(MainFormTest, ShrinkingStopsAtAUsableSize) {
    form().show();
    // A resize far below the minimum: the window must stop at 900 by 600 or more, and the logo's
    // big image must keep a width.
    form().resize(100, 80);
    QApplication::processEvents();
    EXPECT_GE(form().width(), 900);
    EXPECT_GE(form().height(), 600);
    EXPECT_GT(control(*child<LogoTab>("LogoTab"), "BigImg")->width(), 0);
}

TEST_F(MainFormTest, MenuCaptions) {
    TMainForm& f = form();
    QStringList menus;
    for (QAction* a : f.menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, QStringList({"File", "Pendrive", "Help", "Import/Export"}));

    const std::pair<const char*, const char*> items[] = {
        {"mnNew", "New"},
        {"mnOpenFlash", "Open Flash"},
        {"mnSaveFlash", "Save Flash"},
        {"mnSaveFlashAs", "Save Flash as"},
        {"mnExit", "Exit"},
        {"Formatpendrive1", "Format pendrive"},
        {"Loadfrompendrive1", "Load from pendrive"},
        {"Savetopendrive1", "Save to pendrive"},
        {"mnInformation", "Information"},
        {"mnAbout", "About"},
        {"Allfontstofile1", "Export fonts to file"},
        {"FiletoFonts1", "Import file to fonts"},
        {"Import1", "Import"},
        {"Export2", "Export"},
    };
    for (const auto& [name, caption] : items) {
        QAction* a = action(name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QLatin1String(caption));
    }
    // The File menu holds five actions.
    EXPECT_EQ(child<QMenu>("mnFile")->actions().size(), 5);

    QList<int> tags;
    // Every action named with the `exp_fnt_` prefix carries an int in its data. Sorted, the
    // sixteen values must match this list exactly.
    for (QAction* a : f.findChildren<QAction*>())
        if (a->objectName().startsWith(QLatin1String("exp_fnt_"))) tags << a->data().toInt();
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 161, 162, 163, 164, 321, 322, 641, 642}));
    EXPECT_EQ(action("exp_fnt_163")->text(), "3");
}

// The window creates each dialog once and owns it; the About box has the window as its parent.
TEST_F(MainFormTest, DialogsAreCreatedOnceAndOwnedByTheWindow) {
    const AppDialogs& d = form().dialogs();
    ASSERT_NE(&d.FormInfo, nullptr);
    EXPECT_EQ(d.FormInfo.parent(), &form());
    EXPECT_NE(&d.FormGetText, nullptr);
    EXPECT_NE(&d.FormColor, nullptr);
    EXPECT_NE(&d.FormPendrive, nullptr);
}

// --- close, exit, help ---------------------------------------------------------------------

TEST_F(MainFormTest, CloseQuestionOnlyWithUnsavedEdits) {
    struct Case {
        // A member pointer to the edited flag to set; null means no flag is set.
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
        // Each case starts with a fresh window and cleared flags, so no question or flag carries
        // over.
        w.reset();
        s->clearEditedFlags();
        script.questions.clear();
        form().show();
        if (c.flag) (*s).*c.flag = true;
        script.answers.push_back(c.answer);
        const QByteArray before = allImages();

        // `close()` returns whether the window closed. Yes or no edits closes it; No with edits
        // keeps it shown.
        EXPECT_EQ(form().close(), c.closes);
        EXPECT_EQ(form().isVisible(), !c.closes);
        // The question is asked only when a flag is set.
        EXPECT_EQ(script.questions, c.flag ? QStringList{kCloseQuestion} : QStringList{});
        if (c.flag) {
            EXPECT_TRUE((*s).*c.flag) << "No and Yes leave the flag alone";
        }
        // Neither closing nor refusing touches any image bytes.
        EXPECT_EQ(allImages(), before);
        script.answers.clear();
    }
}

TEST_F(MainFormTest, ExitClosesThroughTheQuestion) {
    form().show();
    s->EditedFont16 = true;
    // With an edited flag, No keeps the window open and Yes closes it.
    script.answers = {false};
    action("mnExit")->trigger();
    EXPECT_TRUE(form().isVisible());
    script.answers = {true};
    action("mnExit")->trigger();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(script.questions.size(), 2);

    // A fresh window with no flags closes on Exit without asking, so the question count stays at
    // 2.
    w.reset();
    s->clearEditedFlags();
    form().show();
    action("mnExit")->trigger();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(script.questions.size(), 2);
}

TEST_F(MainFormTest, InformationItemReports) {
    action("mnInformation")->trigger();
    EXPECT_EQ(script.reports, QStringList{"If You click here, then try click Help->About :)"});
}

TEST_F(MainFormTest, AboutBoxShowsTheSameTextAndClosesOnlyThroughOk) {
    TFormInfo* info = &form().dialogs().FormInfo;
    EXPECT_EQ(info->windowTitle(), "Informacja");
    EXPECT_EQ(info->size(), QSize(398, 656));
    // The About box has no title-bar close button and stays on top.
    EXPECT_FALSE(info->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(info->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(aboutText().contains(QStringLiteral(".example")));
    QStringList captions;
    for (const QLabel* l : info->findChildren<QLabel*>()) captions << l->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("version 1.0"))) << "the series of version 1.06";

    // Two rounds show that the same box opens again after closing.
    for (int round = 0; round < 2; ++round) {
        bool stayedOpen = false;
        // The callback acts on the box while the About command has it open. The title-bar close
        // and Escape both leave it visible; only `btnWyslij` closes it.
        test::onNextModal<TFormInfo>([&](TFormInfo* box) {
            EXPECT_EQ(box->labelDown->text(), aboutText());
            box->close();  // title bar close
            QTest::keyClick(box, Qt::Key_Escape);
            stayedOpen = box->isVisible();
            box->btnWyslij->click();
        });
        action("mnAbout")->trigger();
        EXPECT_TRUE(stayedOpen);
        EXPECT_FALSE(info->isVisible());
    }
}

// --- tab change ----------------------------------------------------------------------------

TEST_F(MainFormTest, TabChangeClearsImportPresetsStopsPlaybackAndLeavesImages) {
    TMainForm& f = form();
    // An import with OK in every size keeps that size's dialog settings.
    for (FontTab* t : f.findChild<FontTabs*>()->tabs()) {
        test::onNextModal<TFormImportFont>([](TFormImportFont* d) { d->bOK->click(); });
        fontControl<QAbstractButton>(*t, "sbImportFont")->click();
    }
    // An OK in every size's import leaves all four presets set.
    ASSERT_TRUE(f.importEarly(0) && f.importEarly(1) && f.importEarly(2) && f.importEarly(3));
    QStringList calls;
    // Registered as the animation editor, it logs each call so the stop can be seen.
    test::RecordingEditor anim(QStringLiteral("anim"), calls, *s);
    f.hooks().registerEditor(EditorRole::Anim, &anim);
    const QByteArray before = allImages();
    auto* pc = child<QTabWidget>("MainPageControl");
    // Moving to the Animation page clears every preset and stops playback once. Moving on to Font
    // 32x32 stops it a second time, and no image byte changes.
    pc->setCurrentWidget(child("tsAnim"));
    EXPECT_FALSE(f.importEarly(0) || f.importEarly(1) || f.importEarly(2) || f.importEarly(3));
    EXPECT_EQ(calls, QStringList{"animStop"});
    pc->setCurrentWidget(child("tsFont32"));
    EXPECT_EQ(calls.count(QStringLiteral("animStop")), 2);
    EXPECT_EQ(allImages(), before);
}

// --- edits made just before a command reach the record ----------------------------------

TEST_F(MainFormTest, AStrokeRightBeforeSaveIsInTheFile) {
    LogoTab* logo = child<LogoTab>("LogoTab");
    const QString file = home.filePath(QStringLiteral("stroke.fvfc"));
    // A stroke at column 3, row 2 of the logo editor sets the edited flag.
    test::penClick(logo->editor(), {3, 2});
    ASSERT_TRUE(s->EditLogo);
    // Within the sync period: the timer has not fired yet.
    ASSERT_TRUE(control<QTimer>(*logo, "LogoTimer")->isActive());
    script.files.push_back(file);
    action("mnSaveFlash")->trigger();  // no file yet: goes through Save Flash as

    const QByteArray bytes = readAll(file);
    // The saved colour file has the expected size.
    ASSERT_EQ(bytes.size(), 921520);
    const auto* img = reinterpret_cast<const sflashColor*>(bytes.constData());
    EXPECT_EQ(img->logo[0].dataR[0 * 64 + 2], 0x10) << "column 3 of row 2 lit in the red plane";
    // A successful save clears every edited flag.
    EXPECT_FALSE(s->anyEdited());

    // Save Flash to the same file right after another stroke.
    test::penClick(logo->editor(), {4, 2});
    // Column 4 lights the next lower bit. Row 2's byte becomes 0x10 | 0x08 = 0x18, proving the
    // second stroke also reached the file.
    action("mnSaveFlash")->trigger();
    EXPECT_EQ(reinterpret_cast<const sflashColor*>(readAll(file).constData())->logo[0].dataR[2], 0x18);
}

TEST_F(MainFormTest, AStrokeBeforeAModeSwitchStaysInItsOwnImage) {
    LogoTab* logo = child<LogoTab>("LogoTab");
    auto* type = control<QComboBox>(*form().findChild<InformationTab*>(), "ccColor");
    const QByteArray monoBefore = QByteArray(reinterpret_cast<const char*>(&s->flashMono), sizeof s->flashMono);
    // A stroke at column 0 lights the top bit, 0x80, in the colour image.
    test::penClick(logo->editor(), {0, 0});
    type->setCurrentIndex(0);
    emit type->activated(0);  // to mono

    ASSERT_EQ(s->colorMode(), kModeMono);
    EXPECT_EQ(s->flashcolor.logo[0].dataR[0], 0x80) << "the stroke went into the colour image";
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&s->flashMono), sizeof s->flashMono), monoBefore)
        << "nothing of it leaked into the mono image";
    // The sync keeps running on the refreshed picture; it writes mono slot 0 unchanged.
    logo->syncTick();
    // A sync tick after the switch writes the refreshed mono picture back, and mono slot 0 stays
    // 0.
    EXPECT_EQ(s->flashMono.logo[0].data[0], 0);
}

TEST_F(MainFormTest, AStrokeBeforeImportFileToFontsSurvivesItsRefresh) {
    LogoTab* logo = child<LogoTab>("LogoTab");
    const QString faf = home.filePath(QStringLiteral("f.faf"));
    script.files.push_back(faf);
    // Export fonts first, so the file that Import file to fonts reads exists.
    action("Allfontstofile1")->trigger();
    test::penClick(logo->editor(), {0, 1});
    script.files.push_back(faf);
    action("FiletoFonts1")->trigger();
    // The stroke at column 0, row 1 stays in the record after the import's refresh, and the
    // picture shows it as white.
    EXPECT_EQ(s->flashcolor.logo[0].dataR[1], 0x80);
    EXPECT_EQ(getPixel(logo->editor().bitmap(), 0, 1), 0xFFFFFFu) << "the refreshed picture shows it";
}

TEST_F(MainFormTest, AStrokeBeforeStickAndZrbWritesIsInTheirFiles) {
    LogoTab* logo = child<LogoTab>("LogoTab");
    auto* type = control<QComboBox>(*form().findChild<InformationTab*>(), "ccColor");
    type->setCurrentIndex(0);
    emit type->activated(0);  // ZRB export works in mono mode
    test::penClick(logo->editor(), {1, 0});
    const QString zrb = home.filePath(QStringLiteral("f.ZRB"));
    script.files.push_back(zrb);
    action("Export2")->trigger();
    // The byte read is at the first logo's data offset in the ZRB layout. The column-1 stroke
    // gives 0x40.
    EXPECT_EQ(std::uint8_t(readAll(zrb).at(qsizetype(offsetof(sflashMonoZRB, logo) + offsetof(slogo, data)))), 0x40);

    test::penClick(logo->editor(), {2, 0});
    const QString stick = home.filePath(QStringLiteral("stick"));
    QDir().mkdir(stick);
    form().stick().USB_Insert = true;
    form().stick().USB_Drive = stick;
    action("Savetopendrive1")->trigger();
    const QByteArray onStick = readAll(stick + QStringLiteral("/zvflash.bin"));
    // The stick file is named zvflash.bin inside the drive folder. The column-2 stroke adds 0x20
    // to the earlier 0x40, giving 0x60.
    ASSERT_EQ(onStick.size(), 913488);
    EXPECT_EQ(reinterpret_cast<const sflashMono*>(onStick.constData())->logo[0].data[0], 0x60);
}

// --- changes that set no edited flag ---------------------------------------------------------

namespace {

// A window over an opened image file (not the start-up image): glyph 0 of the 8x8 bank 0
// drawn, and logo and animation slot 0 smaller than their bars' maximum with the bits
// outside their size unlit, as the editors would not store them; and the files the
// imports read.
struct UnsavedChangesTest : MainFormTest {
    // Paths of the files built in SetUp and read by the cases.
    QString imageFile, bankFile, fontsFile, gifFile;

    void SetUp() override {
        MainFormTest::SetUp();
        // The image is built in memory, apart from the window's own state.
        auto image = test::newImages(kModeColor);
        image->flashcolor.logo[0].sizeX = 120;
        image->flashcolor.logo[0].sizeY = 60;
        image->flashcolor.anim[0].sizeX = 40;
        image->flashcolor.anim[0].sizeY = 20;
        GlyphRows g;
        g.row[0] = 0xF0;
        g.row[3] = 0x81;
        // Glyph rows 0 and 3 are drawn, then the width rule is applied to that glyph.
        writeGlyph(*image, 0, 0, 0, g);
        applyWidthRule(*image, 0, 0, 0);
        // The opened file holds the raw bytes of this image's active colour record.
        imageFile = test::fileWith(home.filePath(QStringLiteral("opened.fvfc")), activeImageBytes(*image));
        // A bank file of 16 bytes of 0xA5 for Open Font Bank.
        bankFile = test::fileWith(home.filePath(QStringLiteral("bank.f08")), QByteArray(16, char(0xA5)));
        auto fonts = test::newImages(kModeColor);
        writeGlyph(*fonts, 2, 1, 65, g);
        // Quiet prompts keep the export's messages out of the test's script.
        test::ScriptedPrompts quiet;
        fontsFile = home.filePath(QStringLiteral("all.faf"));
        ExportFont2File(*fonts, quiet, fontsFile);
        // An 8 by 8 GIF with a three-colour palette and two solid frames using indices 1 and 2.
        test::GifSpec gif{8, 8, {0x000000, 0x0000FF, 0x00FF00}, 0, {}};
        for (std::uint8_t i : {1, 2}) gif.frames.push_back(test::solidFrame(0, 0, 8, 8, i));
        gifFile = test::fileWith(home.filePath(QStringLiteral("two.gif")), test::makeGif(gif));
    }
    // A fresh window with the image file opened: nothing unsaved yet.
    void openImage() {
        // Each call builds a fresh window, shows it and opens the image file; exactly one report
        // confirms the open.
        w.reset();
        form().show();
        script.reports.clear();
        script.files.push_back(imageFile);
        action("mnOpenFlash")->trigger();
        ASSERT_EQ(script.reports.size(), 1) << "opened";
    }
    FontTab& font8() { return *form().findChild<FontTabs*>()->tab(0); }
    // The tab's picture import with OK, after `bar` of the dialog moved to `value`.
    void importPicture(SlotEditorTab& tab, QScrollBar* ImportDialog::*bar, int value) {
        // The callback moves the chosen bar of the import dialog and then confirms with OK.
        test::onNextModal<TFormImport>([bar, value](TFormImport* f) {
            (f->*bar)->setValue(value);
            f->btnOK->click();
        });
        // The tab's kind names its import button.
        control<QPushButton>(tab, tab.kind().importButton)->click();
    }
    void switchMode(int item) {
        QComboBox* type = control<QComboBox>(*form().findChild<InformationTab*>(), "ccColor");
        type->setCurrentIndex(item);
        emit type->activated(item);
    }
    // File > Exit, answering No if it asks; true when it asked.
    bool exitAsks() {
        script.questions.clear();
        script.answers = {false};
        action("mnExit")->trigger();
        // True only when exactly the close question was asked.
        const bool asked = script.questions == QStringList{kCloseQuestion};
        EXPECT_EQ(form().isVisible(), asked) << "No keeps the window open";
        script.answers.clear();
        return asked;
    }
};

}  // namespace

TEST_F(UnsavedChangesTest, ExitAsksAfterChangesThatSetNoEditedFlag) {
    struct Case {
        const char* change;
        std::function<void()> make;
    };
    // Every change alters the opened images without setting any edited flag, yet Exit must still
    // ask. The "nothing" case neither changes nor asks.
    const Case cases[] = {
        {"nothing", [] {}},
        {"Import Font with OK",
         [&] {
             test::onNextModal<TFormImportFont>([](TFormImportFont* f) { f->bOK->click(); });
             fontControl<QAbstractButton>(font8(), "sbImportFont")->click();
         }},
        {"glyph rotation", [&] { fontControl<QAbstractButton>(font8(), "sbLeft")->click(); }},
        {"Negative", [&] { fontControl<QAbstractButton>(font8(), "bNeg")->click(); }},
        {"Paste",
         [&] {
             fontControl<QAbstractButton>(font8(), "sbCopy")->click();
             font8().sgFSelectCell(1, 2);
             fontControl<QAbstractButton>(font8(), "sbPaste")->click();
         }},
        {"typed width", [&] { QTest::keyClick(fontControl<QSpinBox>(font8(), "edWidth"), Qt::Key_Up); }},
        {"typed height", [&] { QTest::keyClick(heightBox(font8()), Qt::Key_Down); }},
        {"Open Font Bank",
         [&] {
             script.files.push_back(bankFile);
             fontControl<QAbstractButton>(font8(), "sbOpenFont")->click();
         }},
        {"Import file to fonts",
         [&] {
             script.files.push_back(fontsFile);
             action("FiletoFonts1")->trigger();
         }},
        {"Import Picture", [&] { importPicture(*child<LogoTab>("LogoTab"), &ImportDialog::sbWidth, 100); }},
        {"Import frame", [&] { importPicture(*child<AnimTab>("AnimTab"), &ImportDialog::sbHeight, 10); }},
        {"Import anim",
         [&] {
             test::onNextModal<TFormImportAnim>([&](TFormImportAnim* f) {
                 script.files.push_back(gifFile);
                 f->btnImportPicture->click();
                 f->btnOK->click();
             });
             control<QPushButton>(*child<AnimTab>("AnimTab"), "btnImportAnimation")->click();
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from a freshly opened image, so changes never accumulate.
        openImage();
        const QByteArray opened = allImages();
        c.make();
        const bool changes = std::string_view(c.change) != "nothing";
        // Whether any image byte changed must match whether the case makes a change.
        EXPECT_EQ(allImages() != opened, changes) << c.change;
        EXPECT_FALSE(s->anyEdited()) << c.change;
        EXPECT_EQ(exitAsks(), changes) << c.change;
        EXPECT_TRUE(script.errors.isEmpty()) << c.change;
    }
}

TEST_F(UnsavedChangesTest, OnlyAnImageThatReachedItsFileOrStickCountsAsSaved) {
    const QString stick = home.filePath(QStringLiteral("stick"));
    QDir().mkdir(stick);
    const QString missing = home.filePath(QStringLiteral("missing/x.fvfc"));
    // Marks the stick as inserted at `drive` and saves to it; `drive` may be a folder or a plain
    // file.
    auto toStick = [&](const QString& drive) {
        form().stick().USB_Insert = true;
        form().stick().USB_Drive = drive;
        action("Savetopendrive1")->trigger();
    };
    struct Case {
        const char* save;
        std::function<void()> run;
        bool fails, stillAsks;
    };
    const Case cases[] = {
        {"Save Flash to the opened file", [&] { action("mnSaveFlash")->trigger(); }, false, false},
        {"Save Flash as",
         [&] {
             script.files.push_back(home.filePath(QStringLiteral("other.fvfc")));
             action("mnSaveFlashAs")->trigger();
         },
         false, false},
        {"Save to pendrive", [&] { toStick(stick); }, false, false},
        {"Save Flash as into a missing folder",
         [&] {
             script.files.push_back(missing);
             action("mnSaveFlashAs")->trigger();
         },
         true, true},
        {"Save to pendrive onto a plain file", [&] { toStick(imageFile); }, true, true},
        {"Save Flash of the mono image only",
         [&] {
             switchMode(0);
             script.files.push_back(home.filePath(QStringLiteral("mono.fvfm")));
             action("mnSaveFlashAs")->trigger();
         },
         false, true},
    };
    for (const Case& c : cases) {
        openImage();
        // Negative on the 8x8 bank is a change that sets no flag.
        fontControl<QAbstractButton>(font8(), "bNeg")->click();
        script.errors.clear();
        c.run();
        // An error appears only for the two failing targets.
        EXPECT_EQ(script.errors.isEmpty(), !c.fails) << c.save;
        // A failed save keeps the change counted as unsaved.
        EXPECT_EQ(exitAsks(), c.stillAsks) << c.save;
    }
    // Using the image file as a drive wrote nothing into it; its size is unchanged.
    EXPECT_EQ(test::readAll(imageFile).size(), qsizetype(sizeof(sflashColor))) << "the plain file is untouched";

    // New and the ZRB import replace images as a load does.
    openImage();
    // New with a Yes answer replaces the images, so Exit then asks nothing.
    fontControl<QAbstractButton>(font8(), "bNeg")->click();
    script.answers = {true};
    action("mnNew")->trigger();
    EXPECT_FALSE(exitAsks()) << "New";
    // For the ZRB part, a fresh window in mono mode gets a Negative, and the same file is then
    // exported and imported.
    w.reset();
    switchMode(0);
    fontControl<QAbstractButton>(font8(), "bNeg")->click();
    const QString zrb = home.filePath(QStringLiteral("negative.ZRB"));
    // Two dialog answers, one for the export and one for the import.
    script.files = {zrb, zrb};
    action("Export2")->trigger();
    action("Import1")->trigger();
    EXPECT_TRUE(script.errors.isEmpty());
    EXPECT_FALSE(exitAsks()) << "ZRB import";
}

TEST_F(UnsavedChangesTest, NewAndOpenFlashAskAboutTheImagesTheyReplace) {
    const QString kNew = QStringLiteral("Do you want clear all Your edited logo, animation, fonts?");
    const QString kOpen = QStringLiteral(
        "Do you want load from file and destroy all Your edited logo, animation, fonts?");
    struct Case {
        const char* command;
        // The change always sits in the colour image.
        int modeItem;  // the Type item chosen after the change in the colour image
        QStringList asked;
    };
    const Case cases[] = {
        {"mnNew", 2, {kNew}},
        {"mnNew", 0, {kNew}},  // New clears all three images
        {"mnOpenFlash", 2, {kOpen}},
        {"mnOpenFlash", 0, {}},  // only the mono image would be replaced
    };
    for (const Case& c : cases) {
        openImage();
        fontControl<QAbstractButton>(font8(), "bNeg")->click();
        if (c.modeItem != 2) switchMode(c.modeItem);
        const QByteArray changed = allImages();
        script.questions.clear();
        script.answers = {false};
        // The open dialog returns an empty name.
        script.files = {QString()};
        action(c.command)->trigger();  // No, or the open dialog cancelled
        EXPECT_EQ(script.questions, c.asked) << c.command << " in mode item " << c.modeItem;
        // Whether a question was asked or not, the images stay as they were.
        EXPECT_EQ(allImages(), changed) << c.command;
        script.answers.clear();
        script.files.clear();
    }

    // Save Flash without a file name offers Save Flash as for a change without a flag.
    w.reset();
    // A fresh window with no file name gets a flagless Negative on the 16x16 tab.
    fontControl<QAbstractButton>(*form().findChild<FontTabs*>()->tab(1), "bNeg")->click();
    script.reports.clear();
    script.files = {QString()};
    action("mnSaveFlash")->trigger();  // the dialog is cancelled
    // With the dialog cancelled, nothing is reported saved, and the last dialog offered was the
    // colour-mode Save as.
    EXPECT_TRUE(script.reports.isEmpty());
    ASSERT_FALSE(script.dialogs.isEmpty());
    EXPECT_EQ(script.dialogs.last().title, "Save flash in color mode as file");
}
