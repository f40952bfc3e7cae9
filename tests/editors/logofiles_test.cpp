/*
 * Tests the logo tab's file commands: opening and saving whole logo collections, saving one slot
 * as a BMP, and exporting a colour logo to C through the preview dialog. The fixture builds a
 * LogoTab over a fresh FlashState with scripted prompts, resets all three colour images and points
 * the file commands at a temporary folder. Each test queues file names in prompts.files and reads
 * back what prompts recorded: dialogs, reports, errors and questions. The helper logos gives the
 * current collection bytes for before/after comparison. The last test builds the main window with
 * HOME set to a temporary folder and restores it afterwards.
 */
#include "editors/logofiles.h"

#include "app/mainform.h"
#include "editors/logoexport.h"
#include "editors/logotab.h"
#include "editors/modal.h"
#include "editors/preview2c.h"
#include "editors/slotcodec.h"
#include "image/bitmap.h"
#include "image/imagetraits.h"
#include "image/newimage.h"
#include "support/controls.h"
#include "support/editordialogs.h"
#include "support/filebytes.h"
#include "support/scriptedprompts.h"

#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

using namespace vorn;
using test::readAll;
using test::writeAll;
using vorn::test::control;

namespace {

// A plane stores each group of 8 columns as 64 consecutive bytes, one per row, with the leftmost
// pixel in the top bit: x = 10, y = 3 is byte 1 * 64 + 3 = 67, mask 0x80 >> 2 = 0x20.
void setBit(std::uint8_t* plane, int x, int y) { plane[(x / 8) * 64 + y] |= std::uint8_t(0x80 >> (x % 8)); }
bool bitOf(const std::uint8_t* plane, int x, int y) { return (plane[(x / 8) * 64 + y] >> (7 - x % 8)) & 1; }

QByteArray logos(const FlashState& s) {
    const auto b = collectionBytes(s, Collection::Logos);
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

// A pen click at picture pixel p with the left button.
void penClick(PixelEditor& ed, QPoint p) {
    // Editor mouse coordinates are scaled by the factor in Wspolczynnik, so a press and release at
    // p times it land on picture pixel p.
    const int z = ed.rec().Wspolczynnik;
    const MouseState held{Qt::LeftButton, {}, false}, none{Qt::NoButton, {}, false};
    ed.BigImgMouseDown(Qt::LeftButton, held, p.x() * z, p.y() * z);
    ed.BigImgMouseUp(Qt::LeftButton, none, p.x() * z, p.y() * z);
}

// The logo tab with its file commands over three new images, colour mode active.
class LogoFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<FlashState> state = FlashState::create();
    test::ScriptedPrompts prompts;
    EditorHooks hooks{*state};
    test::EditorDialogs dialogs{prompts};
    TFormPreview2C* preview = &dialogs.preview;
    std::unique_ptr<LogoTab> tab;

    // The images are reset one mode at a time and afterImageReset is told about each, before
    // refreshFlash loads the active image into the tab.
    void SetUp() override {
        tab = std::make_unique<LogoTab>(*state, prompts, hooks, dialogs.text, dialogs.colours, dialogs.preview);
        hooks.registerEditor(EditorRole::Logo, tab.get());
        tab->resize(1100, 650);
        for (ColorMode m : {kModeMono, kModeDual, kModeColor}) {
            resetImage(*state, m);
            tab->afterImageReset(m);
        }
        tab->refreshFlash();
        files().setStartFolder(dir.path());
    }
    // Stops the sync timer that a test may have left running after a stroke.
    void TearDown() override { control<QTimer>(*tab, "LogoTimer")->stop(); }
    LogoFileCommands& files() { return tab->files(); }
    QString path(const QString& name) const { return dir.filePath(name); }
    void switchMode(ColorMode m) {
        state->setColorMode(m);
        tab->refreshFlash();
    }
    // A collection file of `mode` whose slot 0 is 64 x 16 with a diagonal in plane 0.
    QString collectionFile(const QString& name, ColorMode mode) {
        auto other = FlashState::create();
        resetImage(*other, mode);
        withActiveImage(*other, [](auto& img) {
            img.logo[0].sizeX = 64;
            img.logo[0].sizeY = 16;
            for (int i = 0; i < 16; ++i) setBit(planesOf(img.logo[0])[0], 3 * i, i);
            img.logo[int(std::size(img.logo)) - 1].sizeX = 99;  // the last slot, also in dual mode
        });
        // The file holds just the collection bytes of the other image in that image's mode;
        // opening it in another mode is expected to be refused.
        EXPECT_TRUE(writeAll(path(name), collectionBytes(std::as_const(*other), Collection::Logos)));
        return path(name);
    }
};

}  // namespace

TEST_F(LogoFilesTest, ButtonsSitInTheFunctionBox) {
    const std::pair<const char*, const char*> buttons[] = {{"btnImportPicture", "Import Picture"},
                                                           {"btnOpenAllLogos", "Open all logos"},
                                                           {"btnSaveAllLogos", "Save all logos"},
                                                           {"btnSavePicture", "Save Picture"},
                                                           {"btnExportLogo", "Export logo to C"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = control<QGroupBox>(*tab, "gbFunction")->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), QLatin1String(caption));
    }
    // Five captions are found in the box, but the file commands hold only four buttons of their
    // own.
    EXPECT_EQ(files().buttons().size(), 4);
}

TEST_F(LogoFilesTest, OpenDialogPerModeAndCancelChangesNothing) {
    const char* filters[] = {"Manager all mono logos (*.logosm)|*.logosm|All files (*.*)|*.*",
                             "Manager all dual logos (*.logosd)|*.logosd|All files (*.*)|*.*",
                             "Manager all color logos (*.logosc)|*.logosc|All files (*.*)|*.*"};
    const char* exts[] = {"*.logosm", "*.logosd", "*.logosc"};
    for (ColorMode m : {kModeMono, kModeDual, kModeColor}) {
        switchMode(m);
        tab->setRow(3);
        const QByteArray before = logos(*state);
        control<QPushButton>(*tab, "btnOpenAllLogos")->click();  // no file queued: cancelled
        // Dialogs accumulate across the loop; after the pass for m, the count expected is
        // storedMode(m) + 1.
        ASSERT_EQ(prompts.dialogs.size(), storedMode(m) + 1);
        const FileDialogSpec& d = prompts.dialogs.back();
        EXPECT_EQ(d.title, "Open all logos");
        // modeIndex picks the filter and extension that belong to the active mode.
        EXPECT_EQ(d.filter, QLatin1String(filters[modeIndex(m)]));
        EXPECT_EQ(d.defaultExt, QLatin1String(exts[modeIndex(m)]));
        EXPECT_EQ(d.proposedName, "VornManager");
        EXPECT_EQ(d.startDir, dir.path());
        EXPECT_EQ(logos(*state), before);
        EXPECT_EQ(tab->Row(), 3);
    }
    EXPECT_TRUE(prompts.reports.isEmpty());
}

TEST_F(LogoFilesTest, OtherSizesAreRefusedAndUnreadableFilesReported) {
    tab->setRow(4);
    const QByteArray before = logos(*state);
    // The first queued file is a dual collection opened in colour mode, which is refused with a
    // report; the second does not exist and becomes an error naming its path. Neither may change
    // the logos or the row.
    prompts.files = {collectionFile(QStringLiteral("a.logosd"), kModeDual), path(QStringLiteral("missing.logosc"))};
    files().btnOpenAllLogosClick();
    EXPECT_EQ(prompts.reports,
              QStringList{"I don't think it was correct logos. Sorry. Try another file or other color type."});
    files().btnOpenAllLogosClick();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains(path(QStringLiteral("missing.logosc"))));
    EXPECT_EQ(logos(*state), before);
    EXPECT_EQ(tab->Row(), 4);
}

TEST_F(LogoFilesTest, LoadShowsSlotOneOfTheFileWithoutAQuestionAndTheSyncKeepsIt) {
    // Unsaved edits on row 1 with the sync running: the load neither asks nor lets them in.
    penClick(tab->editor(), {60, 40});
    // The stroke sets EditLogo and starts the timer, so the load must override both an unsaved
    // edit and a pending sync.
    ASSERT_TRUE(state->EditLogo);
    ASSERT_TRUE(control<QTimer>(*tab, "LogoTimer")->isActive());
    prompts.files = {collectionFile(QStringLiteral("a.logosc"), kModeColor)};
    files().btnOpenAllLogosClick();
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_TRUE(prompts.reports.isEmpty()) << "a load reports nothing";
    EXPECT_FALSE(state->EditLogo);
    EXPECT_EQ(tab->Row(), 1);
    EXPECT_EQ(tab->selectedRow(), 1);
    EXPECT_EQ(tab->editor().undoStack().pos(), 0);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbWidthLogo")->value(), 64);
    EXPECT_EQ(control<QScrollBar>(*tab, "sbHeightLogo")->value(), 16);
    // Slot 23 is the last of the colour collection, so its width of 99 shows the whole file was
    // read.
    EXPECT_EQ(state->flashcolor.logo[23].sizeX, 99);
    QImage shown;
    // The editor must show exactly what LogoMakeBitmap renders from slot 0, so the working picture
    // was rebuilt from the loaded record.
    LogoMakeBitmap(*state, shown, 0);
    EXPECT_EQ(tab->editor().bitmap(), shown);

    // The next sync writes the same picture back; only the bits outside 64 x 16 turn lit.
    const slogocolor loaded = state->flashcolor.logo[0];
    // A sync writes the 64 x 16 picture into the 128 x 64 plane: bits inside stay as loaded and
    // every bit outside becomes lit, e.g. x = 64, y = 0 reads true.
    tab->syncTick();
    const slogocolor& now = state->flashcolor.logo[0];
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool inside = x < 64 && y < 16;
            ASSERT_EQ(bitOf(now.dataR, x, y), inside ? bitOf(loaded.dataR, x, y) : true) << x << "," << y;
        }

    // From another row the load also returns to row 1.
    tab->setRow(6);
    prompts.files = {path(QStringLiteral("a.logosc"))};
    files().btnOpenAllLogosClick();
    EXPECT_EQ(tab->Row(), 1);
    EXPECT_EQ(tab->editor().bitmap().size(), QSize(64, 16));
}

TEST_F(LogoFilesTest, DualCollectionHoldsAllFortySlotsAndTheLatestEdit) {
    switchMode(kModeDual);
    // Slot 39 is the last of the 40 dual slots; giving it a height and one data byte makes the end
    // of the saved file checkable.
    state->flashDual.logo[39].sizeY = 33;
    state->flashDual.logo[39].dataC1[7] = 0x5A;
    penClick(tab->editor(), {9, 2});  // the sync has not ticked yet
    ASSERT_FALSE(bitOf(state->flashDual.logo[0].dataC2, 9, 2));
    const QString file = path(QStringLiteral("all.logosd"));
    prompts.files = {file};
    // Saving flushes the pending stroke into slot 0 before writing, as the last check below shows,
    // but leaves EditLogo set.
    files().btnSaveAllLogosClick();
    const FileDialogSpec& d = prompts.dialogs.back();
    EXPECT_EQ(d.title, "Save all logos");
    EXPECT_EQ(d.filter, "Manager all dual logos (*.logosd)|*.logosd|All files (*.*)|*.*");
    EXPECT_EQ(d.defaultExt, "*.logosd");
    EXPECT_EQ(d.proposedName, "VornManager");
    EXPECT_EQ(prompts.reports, QStringList{"Logos saved to file all.logosd, localized in " + dir.path()});
    EXPECT_TRUE(state->EditLogo) << "saving the logos clears no flag";

    const QByteArray saved = readAll(file);
    // 40 slots of 2050 bytes give 82000; the height of slot 39 is expected at offset 1 of its
    // record.
    ASSERT_EQ(saved.size(), 82000);
    EXPECT_EQ(saved, logos(*state));
    EXPECT_EQ(std::uint8_t(saved[39 * 2050 + 1]), 33);
    EXPECT_TRUE(bitOf(state->flashDual.logo[0].dataC2, 9, 2)) << "the pending edit was flushed first";

    // Back into a fresh dual image; refused in colour mode.
    auto fresh = FlashState::create();
    resetImage(*fresh, kModeDual);
    // The saved bytes put back into a fresh dual image must reproduce all 40 slots byte for byte.
    ASSERT_TRUE(replaceCollection(*fresh, Collection::Logos,
                                  std::span(reinterpret_cast<const std::uint8_t*>(saved.constData()), 82000)));
    EXPECT_EQ(std::memcmp(&fresh->flashDual.logo, &state->flashDual.logo, 82000), 0);
    switchMode(kModeColor);
    prompts.files = {file};
    // The same file opened in colour mode is refused, so reports now hold the save report and the
    // refusal.
    files().btnOpenAllLogosClick();
    EXPECT_EQ(prompts.reports.size(), 2);
    EXPECT_TRUE(prompts.reports.back().startsWith("I don't think it was correct logos."));
}

TEST_F(LogoFilesTest, FailedWritesAreReportedAndNeverAsSaved) {
    const QString bad = path(QStringLiteral("no/such/folder/x.logosc"));
    // Both save commands get a path in a folder that does not exist; each failure becomes an error
    // naming the path, and no report claims a save.
    prompts.files = {bad, bad};
    files().btnSaveAllLogosClick();
    files().btnSavePictureClick();
    ASSERT_EQ(prompts.errors.size(), 2);
    EXPECT_TRUE(prompts.errors[0].contains(bad));
    EXPECT_TRUE(prompts.reports.isEmpty());

    // A slot without pixels (only from a file) writes nothing over an old picture.
    const QString old = path(QStringLiteral("old.bmp"));
    ASSERT_TRUE(writeAll(old, QByteArray("old")));
    // A width of 0 leaves slot 0 with no pixels, so Save Picture must end in an error without
    // touching the existing file.
    state->flashcolor.logo[0].sizeX = 0;
    prompts.files = {old};
    files().btnSavePictureClick();
    EXPECT_EQ(prompts.errors.size(), 3);
    EXPECT_EQ(readAll(old), "old");
}

TEST_F(LogoFilesTest, SavePictureWritesTheSelectedSlotAsBmp) {
    // Slot 4 is shown on row 5; the green bit at 99,39 is the bottom-right pixel of its 100 x 40
    // picture.
    state->flashcolor.logo[4].sizeX = 100;
    state->flashcolor.logo[4].sizeY = 40;
    setBit(state->flashcolor.logo[4].dataG, 99, 39);
    tab->setRow(5);
    control<QTimer>(*tab, "LogoTimer")->stop();  // the picture is the record's
    const QString file = path(QStringLiteral("five.bmp"));
    prompts.files = {file};
    control<QPushButton>(*tab, "btnSavePicture")->click();
    const FileDialogSpec& d = prompts.dialogs.back();
    EXPECT_EQ(d.title, "Save logo as bitmap picture");
    EXPECT_EQ(d.filter, "Picture bitmap (*.bmp)|*.bmp|All files (*.*)|*.*");
    EXPECT_EQ(d.defaultExt, "*.bmp");
    // The proposed name carries the selected row number.
    EXPECT_EQ(d.proposedName, "VornManager5");
    EXPECT_EQ(d.startDir, dir.path());
    EXPECT_EQ(prompts.reports, QStringList{"Bitmap saved to file five.bmp, localized in " + dir.path()});
    const QByteArray bytes = readAll(file);
    ASSERT_GT(bytes.size(), 54);
    // Offset 28 of a BMP header holds the bit count, so the file is written at 24 bits per pixel.
    EXPECT_EQ(std::uint8_t(bytes[28]), 24);
    const QImage back = QImage::fromData(bytes, "BMP");
    EXPECT_EQ(back.size(), QSize(100, 40));
    EXPECT_EQ(toTColor(back.pixel(99, 39)), 0x00FF00u);
}

TEST_F(LogoFilesTest, ExportShowsTheColourLogoInThePreviewInAnyMode) {
    state->flashcolor.logo[2].sizeX = 16;
    state->flashcolor.logo[2].sizeY = 8;
    // Byte 64 + 7 is row 7 of the second column group, columns 8..15 of the last row of a 16 x 8
    // logo.
    state->flashcolor.logo[2].dataB[64 + 7] = 0xC3;
    // Mono mode is active, yet the export reads the colour image: row 3 shows colour slot 2.
    switchMode(kModeMono);
    tab->setRow(3);
    QStringList shown;
    test::onNextModal<TFormPreview2C>([&](TFormPreview2C* p) {
        shown = p->lines();
        EXPECT_EQ(p->windowTitle(), "Preview file to export");
        p->btnOK->click();
    });
    control<QPushButton>(*tab, "btnExportLogo")->click();
    EXPECT_EQ(shown, LogoColor2CLines(state->flashcolor, 2));
    ASSERT_EQ(shown.size(), 33);
    EXPECT_EQ(shown[31], "0x00,0xC3");

    // Mono rows 25..64 have no colour logo behind them.
    tab->setRow(30);
    files().btnExportLogoClick();
    EXPECT_EQ(prompts.reports,
              QStringList{"Logo 30 has no color version to export: the color image holds logos 1 to 24."});
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(LogoFilesTest, PreviewCopiesAndSavesTheEditedLinesWithCrLf) {
    preview->setLines({"//RED", "0x01"});
    // A line typed into the memo after setLines must also reach the clipboard and the file, so
    // both read the memo rather than the lines passed in.
    preview->Memo1->appendPlainText(QStringLiteral("// mine"));
    preview->btnClipBoard->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "//RED\n0x01\n// mine");
    // Copy puts the lines joined with \n on the clipboard and selects all of that text in the
    // memo.
    EXPECT_EQ(preview->Memo1->textCursor().selectedText().size(), QString("//RED\n0x01\n// mine").size());

    const QString file = path(QStringLiteral("logo.c"));
    prompts.files = {file};
    // Under this button the preview saves to a C file; the file gets CRLF after every line, the
    // last one included.
    preview->btnImportPicture->click();
    const FileDialogSpec& d = prompts.dialogs.back();
    EXPECT_EQ(d.title, "Save to C file");
    EXPECT_EQ(d.filter, "Plik C (*.c)|*.c");
    EXPECT_EQ(d.defaultExt, "*.c");
    EXPECT_EQ(readAll(file), "//RED\r\n0x01\r\n// mine\r\n");
    EXPECT_TRUE(prompts.reports.isEmpty());

    preview->setLines({"x"});  // the memo is cleared first
    EXPECT_EQ(preview->lines(), QStringList{"x"});
    // A path in a missing folder gives one error and leaves the earlier file as it was.
    prompts.files = {path(QStringLiteral("none/logo.c"))};
    preview->btnImportPictureClick();
    EXPECT_EQ(prompts.errors.size(), 1);
    EXPECT_EQ(readAll(file), "//RED\r\n0x01\r\n// mine\r\n");
}

// ---- in the main window ----

TEST(LogoFilesInMainWindow, PreviewIsCreatedWithTheDialogsAndTheProgramFolderIsTheStart) {
    QTemporaryDir home;
    // HOME is swapped for an empty temporary folder; the inner block destroys the window before
    // the old value is restored.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    {
        auto s = FlashState::create();
        test::ScriptedPrompts prompts;
        TMainForm w(*s, prompts);
        // The file commands start in the program folder given by myPath.
        EXPECT_EQ(w.findChild<LogoTab*>()->files().startFolder(), w.myPath());
        ASSERT_NE(&w.dialogs().FormPreview2C, nullptr);
        EXPECT_EQ(w.dialogs().FormPreview2C.parent(), &w);
    }
    qputenv("HOME", oldHome);
}
