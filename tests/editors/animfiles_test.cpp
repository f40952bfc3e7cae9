/*
 * Tests AnimFileCommands, which opens and saves a whole animation collection for the current
 * colour mode and saves one slot as a GIF. Scripted prompts and a flush probe stand in for the
 * dialogs and the animation editor. The callbacks given to the commands write "stop" and "reset"
 * into `calls`, and they read the slot, the frame count and the picture size from fixture fields,
 * so each test sets those fields before clicking. `pendingEdit` runs once inside the flush, which
 * shows whether an edit still pending in the editor lands before or after the file transfer.
 */
#include "editors/animfiles.h"

#include "image/imagetraits.h"
#include "support/controls.h"
#include "support/filebytes.h"
#include "support/newimages.h"
#include "support/recordingeditor.h"
#include "support/scriptedprompts.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace vorn;
using test::readAll;
using vorn::test::control;

namespace {

// The active mode's animation collection as bytes, for comparing against files.
QByteArray anims(const FlashState& s) {
    const auto b = collectionBytes(s, Collection::Anims);
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

// The commands against a fake animation tab that notes every call.
class AnimFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<FlashState> state = test::newImages(kModeColor);
    test::ScriptedPrompts prompts;
    QWidget box;
    QStringList calls;
    QList<int> holdsAtReset;
    std::function<void()> pendingEdit;  // what the flush writes, once
    // Records the flush, then runs the pending edit once. std::exchange clears it before the call,
    // so a later flush writes nothing.
    test::FlushProbe editor{[this] {
        calls << QStringLiteral("flush");
        if (pendingEdit) std::exchange(pendingEdit, nullptr)();
    }};
    EditorHooks hooks{*state};
    int slot = 0;
    int frameCount = 1;
    QSize picture{64, 32};
    AnimFileCommands files{hooks,
                           prompts,
                           {.stopPlayback = [this] { calls << QStringLiteral("stop"); },
                            .selectedSlot = [this] { return slot; },
                            .frameCount = [this] { return frameCount; },
                            .pictureSize = [this] { return picture; },
                            .resetList =
                                [this] {
                                    calls << QStringLiteral("reset");
                                    // Records the hold count at the moment the list is reset, so a
                                    // test can check that the reset happens under a hold.
                                    holdsAtReset << state->syncHolds;
                                }},
                           &box};

    void SetUp() override {
        // The probe is registered as the animation editor so that the commands' flushes reach it.
        // Dialogs start in the temporary folder.
        hooks.registerEditor(EditorRole::Anim, &editor);
        files.setStartFolder(dir.path());
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // An animation collection of `mode` whose slot 0 is 48 pixels wide.
    QString collectionFile(const QString& name, ColorMode mode) {
        auto other = test::newImages(mode);
        // The width of 48 in slot 0 marks the loaded collection, so a test can tell it apart after
        // a load.
        withActiveImage(*other, [](auto& img) { img.anim[0].sizeX = 48; });
        EXPECT_TRUE(test::writeAll(path(name), collectionBytes(std::as_const(*other), Collection::Anims)));
        return path(name);
    }
};

}  // namespace

TEST_F(AnimFilesTest, ButtonsAndDialogsPerModeAndEveryCommandStopsThePlayback) {
    ASSERT_EQ(files.buttons().size(), 3);
    EXPECT_EQ(control<QPushButton>(box, "btnOpenAnims")->text(), "Open all anims");
    EXPECT_EQ(control<QPushButton>(box, "btnSaveAnims")->text(), "Save all anims");
    EXPECT_EQ(control<QPushButton>(box, "btnSaveAnim")->text(), "Save Anim");
    // Each button is parented to `box`, the widget passed to the commands.
    EXPECT_EQ(control<QPushButton>(box, "btnSaveAnim")->parent(), &box);
    struct Case {
        ColorMode mode;
        const char* open;
        const char* save;
        const char* ext;
    };
    // For each mode: the open filter, the save filter and the default extension shared by both
    // collection dialogs.
    const Case cases[] = {
        {kModeMono, "Manager all mono animations (*.animsm)|*.animsm|All files (*.*)|*.*",
         "Manager all mono Anims (*.animsm)|*.animsm|All files (*.*)|*.*", "*.animsm"},
        {kModeDual, "Manager all dual animations (*.animsd)|*.animsd|All files (*.*)|*.*",
         "Manager all dual Anims (*.animsd)|*.animsd|All files (*.*)|*.*", "*.animsd"},
        {kModeColor, "Manager all color animations (*.animsc)|*.animsc|All files (*.*)|*.*",
         "Manager all color Anims (*.animsc)|*.animsc|All files (*.*)|*.*", "*.animsc"},
    };
    // The GIF dialog proposes the selected slot's number after the base name, so slot 2 gives
    // "VornManager2".
    slot = 2;
    for (const Case& c : cases) {
        state->setColorMode(c.mode);
        prompts.dialogs.clear();
        calls.clear();
        control<QPushButton>(box, "btnOpenAnims")->click();  // each dialog cancelled
        control<QPushButton>(box, "btnSaveAnims")->click();
        control<QPushButton>(box, "btnSaveAnim")->click();
        // All three commands stop the playback first, even though every dialog is cancelled.
        EXPECT_EQ(calls, QStringList({"stop", "stop", "stop"})) << "also when cancelled";
        ASSERT_EQ(prompts.dialogs.size(), 3);
        EXPECT_EQ(prompts.dialogs[0].title, "Open all Animations");
        EXPECT_EQ(prompts.dialogs[0].filter, QLatin1String(c.open));
        EXPECT_EQ(prompts.dialogs[1].title, "Save all Animations");
        EXPECT_EQ(prompts.dialogs[1].filter, QLatin1String(c.save));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(prompts.dialogs[i].defaultExt, QLatin1String(c.ext));
            EXPECT_EQ(prompts.dialogs[i].proposedName, "VornManager");
        }
        EXPECT_EQ(prompts.dialogs[2].title, "Save animation to GIF format");
        EXPECT_EQ(prompts.dialogs[2].filter, "GIF Animation (*.gif)|*.gif|All files (*.*)|*.*");
        EXPECT_EQ(prompts.dialogs[2].defaultExt, "*.gif");
        EXPECT_EQ(prompts.dialogs[2].proposedName, "VornManager2") << "the slot, counted from 0";
        for (const FileDialogSpec& d : prompts.dialogs) EXPECT_EQ(d.startDir, dir.path());
    }
    EXPECT_TRUE(prompts.reports.isEmpty());
}

TEST_F(AnimFilesTest, OtherSizesAreRefusedAndALoadResetsTheListUnderTheHold) {
    const QString colour = collectionFile(QStringLiteral("c.animsc"), kModeColor);
    const QString dual = collectionFile(QStringLiteral("d.animsd"), kModeDual);
    const QByteArray before = anims(*state);
    // The dual collection, opened in colour mode, is refused with a report. The missing colour
    // file gives an error that names it.
    prompts.files = {dual, path(QStringLiteral("missing.animsc"))};
    files.btnOpenAnimsClick();
    files.btnOpenAnimsClick();
    EXPECT_EQ(prompts.reports,
              QStringList{"I don't think it was correct animation. Sorry. Try another file or other color type."});
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains(QStringLiteral("missing.animsc")));
    // Neither failure changes the collection, and the list is not reset.
    EXPECT_EQ(anims(*state), before);
    EXPECT_FALSE(calls.contains("reset"));

    // The flush comes before the replacement, so a pending edit cannot reach the new collection.
    state->flashcolor.anim[0].dataR[0] = 0;
    pendingEdit = [this] { state->flashcolor.anim[0].dataR[0] = 0xEE; };
    calls.clear();
    prompts.files = {colour};
    files.btnOpenAnimsClick();
    // The load stops the playback, flushes the editor and only then resets the list.
    EXPECT_EQ(calls, QStringList({"stop", "flush", "reset"}));
    // The list reset happened with one hold active, and the hold is released afterwards.
    EXPECT_EQ(holdsAtReset, QList<int>{1}) << "no record sync until the list shows the new collection";
    EXPECT_EQ(state->syncHolds, 0);
    EXPECT_EQ(state->flashcolor.anim[0].sizeX, 48);
    // The pending edit wrote 0xEE into the old collection during the flush. The load then replaced
    // that byte with the file's.
    EXPECT_EQ(state->flashcolor.anim[0].dataR[0], 0);
    // The one report is still the earlier refusal.
    EXPECT_EQ(prompts.reports.size(), 1) << "a load reports nothing";
}

TEST_F(AnimFilesTest, SaveAllWritesTheWholeArrayWithThePendingEdit) {
    state->flashcolor.anim[9].rate = 7;
    // The edit is still pending in the editor, so the save has to flush it before writing.
    pendingEdit = [this] { state->flashcolor.anim[3].dataB[12799] = 0x81; };
    const QString file = path(QStringLiteral("all.animsc"));
    prompts.files = {file};
    files.btnSaveAnimsClick();
    const QByteArray saved = readAll(file);
    // A colour collection is 10 slots of 38404 bytes each: 4 header bytes (rate at offset 3) and
    // three planes of 50 frames × 256 bytes.
    ASSERT_EQ(saved.size(), 384040);
    EXPECT_EQ(saved, anims(*state));
    // dataB[12799] is the last byte of slot 3, at 3 × 38404 + 38403.
    EXPECT_EQ(std::uint8_t(saved[3 * 38404 + 38403]), 0x81);
    EXPECT_EQ(std::uint8_t(saved[9 * 38404 + 3]), 7);
    EXPECT_EQ(prompts.reports, QStringList{"Animations saved to file all.animsc, localized in " + dir.path()});

    // In mono mode, a save into a folder that does not exist gives an error and adds no report.
    state->setColorMode(kModeMono);
    prompts.files = {path(QStringLiteral("no/folder/all.animsm"))};
    files.btnSaveAnimsClick();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains(QStringLiteral("no/folder/all.animsm")));
    EXPECT_EQ(prompts.reports.size(), 1);
}

TEST_F(AnimFilesTest, SaveAnimWritesOneImagePerFrameOfTheBar) {
    state->setColorMode(kModeDual);
    // Slot 3 of the dual image is given a 24 by 16 size and nine frames. Pixel (0, f) of frame f
    // is set in the first colour plane.
    sanimdual& a = state->flashDual.anim[3];
    a.sizeX = 24;
    a.sizeY = 16;
    a.frames = 9;                                                       // the bar's position counts, not the record's
    for (int f = 0; f < 5; ++f) a.dataC1[f * 256 + 0 * 32 + f] = 0x80;  // pixel (0, f) red
    slot = 3;
    // The GIF takes its frame count and size from these callbacks, not from the record.
    frameCount = 5;
    picture = {24, 16};
    const QString file = path(QStringLiteral("three.gif"));
    prompts.files = {file};
    files.btnSaveAnimClick();
    EXPECT_EQ(prompts.reports, QStringList{"Animation saved to file three.gif, localized in " + dir.path()});
    // Saving one slot flushes the editor but does not reset the list.
    EXPECT_EQ(calls, QStringList({"stop", "flush"}));

    int err = 0;
    // The saved file is read back with giflib to check the screen size and the frame count.
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(file).constData(), &err);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 24);
    EXPECT_EQ(gif->SHeight, 16);
    ASSERT_EQ(gif->ImageCount, 5);
    for (int f = 0; f < 5; ++f) {
        const SavedImage& si = gif->SavedImages[f];
        // In frame f, row f begins at f × 24 in the raster, so this is pixel (0, f). Its palette
        // entry must be pure red.
        const GifColorType c = gif->SColorMap->Colors[si.RasterBits[f * 24]];
        EXPECT_EQ(c.Red, 255) << f;
        EXPECT_EQ(c.Green, 0) << f;
    }
    DGifCloseFile(gif, &err);

    // A write into a folder that does not exist adds one error and no report.
    prompts.files = {path(QStringLiteral("none/three.gif"))};
    files.btnSaveAnimClick();
    EXPECT_EQ(prompts.errors.size(), 1);
    EXPECT_EQ(prompts.reports.size(), 1);
}
