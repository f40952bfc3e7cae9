// The File menu's image commands against recording editors, without widgets.
#include "commands/imagecommands.h"

#include "image/newimage.h"
#include "support/filebytes.h"
#include "support/recordingeditor.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vorn;

namespace {

const QStringList kFlushes{"logoFlush", "animFlush", "font8Flush", "font16Flush", "font32Flush", "font64Flush"};
const QStringList kRefresh{"logo", "anim", "font8", "font16", "font32", "font64"};
const QString kNotFlash = QStringLiteral(
    "I don't think it was correct flash. Sorry. Try another file or other color type.");

// A fresh temporary folder stands in as HOME for each test, so setUpProgramFolder builds its
// folder there. MakeNewFlashAll runs before any editor is registered, which keeps `calls` empty
// until a test calls registerEditors.
class ImageCommandsTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    // Read at construction, before SetUp replaces HOME, so TearDown can put the real value back
    // for later tests.
    QByteArray oldHome = qgetenv("HOME");
    std::unique_ptr<FlashState> s = FlashState::create();
    test::ScriptedPrompts script;
    EditorHooks hooks{*s};
    ImageCommands cmd{script, hooks};
    QStringList calls;
    QList<int> holdsAtReport;
    std::unique_ptr<test::RecordingEditors> editors;

    void SetUp() override {
        qputenv("HOME", home.path().toLocal8Bit());
        // With Documents present, the program folder becomes Documents/TesmiraVorn, as the first
        // program-folder test expects.
        QDir(home.path()).mkdir(QStringLiteral("Documents"));
        // The resets leave the state in colour mode (see the reset test), so tests assume colour
        // mode unless they switch.
        hooks.MakeNewFlashAll();
        cmd.myPath = setUpProgramFolder();
        // Records the hold count at each report, to check that reports run while the sync is held.
        script.onReport = [this](const QString&) { holdsAtReport << s->syncHolds; };
    }
    void TearDown() override { qputenv("HOME", oldHome); }

    // Editors join the hooks only when this is called; before that, refresh only touches the
    // flags.
    void registerEditors() { editors = std::make_unique<test::RecordingEditors>(hooks, calls, *s); }
    // Joins the holds that each editor recorded at refresh, in editor order, so one loop can check
    // that every hold was positive.
    QList<int> refreshHolds() const {
        QList<int> h;
        for (const test::RecordingEditor* e :
             {&editors->logo, &editors->anim, &editors->font8, &editors->font16, &editors->font32, &editors->font64})
            h += e->holds;
        return h;
    }
    QString path(const QString& name) const { return home.filePath(name); }
    // An image file of `mode` whose first logo byte is `marker`.
    QString imageFile(const QString& name, ColorMode mode, std::uint8_t marker = 0x5A) {
        // A separate state builds the file, so its contents never depend on `s`.
        auto other = FlashState::create();
        resetImage(*other, mode);
        // Byte 8 of the raw logo storage carries the marker; activeLogoByte reads the same offset,
        // so a load can be traced to the file it came from.
        withActiveImage(*other, [&](auto& img) { reinterpret_cast<std::uint8_t*>(&img.logo)[8] = marker; });
        const QString p = path(name);
        test::fileWith(p, activeImageBytes(*other));
        return p;
    }
    std::uint8_t activeLogoByte() {
        std::uint8_t b = 0;
        withActiveImage(*s, [&](auto& img) { b = reinterpret_cast<const std::uint8_t*>(&img.logo)[8]; });
        return b;
    }
    QByteArray activeImage() {
        const auto b = activeImageBytes(*s);
        // A QByteArray copy compares directly with test::readAll.
        return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
    }
    QByteArray allImages() {
        QByteArray out;
        for (ColorMode m : kColorModes) {
            // Only the raw VornColor field is saved and restored, so the fixture leaves the mode
            // as it found it while reading every mode's image.
            const std::int32_t keep = s->VornColor;
            s->setColorMode(m);
            out += activeImage();
            s->VornColor = keep;
        }
        return out;
    }
    // Queues `file` as the next dialog answer. With the queue empty the dialog counts as
    // cancelled, as in the per-mode dialog test.
    void open(const QString& file) {
        script.files.push_back(file);
        cmd.mnOpenFlashClick();
    }
};

}  // namespace

// --- program folder ------------------------------------------------------------------------

TEST_F(ImageCommandsTest, ProgramFolderIsMadeOnceAndKeptOnTheNextStart) {
    const QString folder = home.filePath(QStringLiteral("Documents/TesmiraVorn"));
    EXPECT_EQ(cmd.myPath, folder + '/');
    ASSERT_TRUE(QDir(folder).exists());
    // A file placed in the folder survives a second setup, so an existing folder is reused, not
    // recreated empty.
    test::fileWith(folder + QStringLiteral("/keep.fvfc"), std::vector<std::uint8_t>(3, 1));
    EXPECT_EQ(setUpProgramFolder(), folder + '/');
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/keep.fvfc")));
}

TEST_F(ImageCommandsTest, ProgramFolderWithoutADocumentsFolderIsStillUsable) {
    // A missing documents folder is made with it.
    QDir(home.path()).rmdir(QStringLiteral("Documents"));
    EXPECT_EQ(setUpProgramFolder(), home.filePath(QStringLiteral("Documents/TesmiraVorn/")));
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral("Documents/TesmiraVorn"))).exists());

    // A documents folder that cannot be made: the home folder, never the working folder.
    QDir(home.filePath(QStringLiteral("Documents"))).removeRecursively();
    // A plain file named Documents blocks making that folder, which forces the fallback to
    // HOME/TesmiraVorn/.
    QFile blocker(home.filePath(QStringLiteral("Documents")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = setUpProgramFolder();
    EXPECT_EQ(folder, home.filePath(QStringLiteral("TesmiraVorn/")));
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(QDir::isAbsolutePath(folder));
}

// --- editor refresh and resets -------------------------------------------------------------------

TEST_F(ImageCommandsTest, RefreshRunsEditorsInOrderUnderTheSyncHold) {
    // With no editors registered, RefreshFlash clears EditLogo and EditAnim but leaves EditedFont8
    // set.
    s->EditLogo = s->EditAnim = s->EditedFont8 = true;
    hooks.RefreshFlash();  // nothing registered: only the flags
    EXPECT_FALSE(s->EditLogo || s->EditAnim);
    EXPECT_TRUE(s->EditedFont8);

    registerEditors();
    hooks.RefreshFlash();
    EXPECT_EQ(calls, kRefresh);
    for (int h : refreshHolds()) EXPECT_GT(h, 0);
    EXPECT_EQ(s->syncHolds, 0);
}

TEST_F(ImageCommandsTest, ResetsDriveTheEditorsInModeOrder) {
    registerEditors();
    hooks.MakeNewFlashAll();
    // Each reset passes its mode index, 0 to 2. Six editors times three resets gives the 18 calls.
    EXPECT_EQ(calls.filter(QStringLiteral("logoReset")), QStringList({"logoReset0", "logoReset1", "logoReset2"}));
    EXPECT_EQ(calls.size(), 18);  // every editor sees the three resets
    EXPECT_EQ(s->colorMode(), kModeColor);
}

TEST_F(ImageCommandsTest, FlushIsSkippedWhileTheSyncIsHeld) {
    registerEditors();
    {
        // While the hold lives, image() skips the flush; once it is released, the same call
        // flushes all six editors.
        const SyncHold hold(*s);
        hooks.image();
    }
    EXPECT_TRUE(calls.isEmpty());
    hooks.image();
    EXPECT_EQ(calls, kFlushes);
}

// --- New -------------------------------------------------------------------------------------

TEST_F(ImageCommandsTest, NewAsksOnlyWithEditsAndNoChangesNothing) {
    s->setColorMode(kModeDual);
    s->flashDual.logo[0].dataC1[0] = 0x77;
    s->EditAnim = true;
    // Answering No must leave data, flags and mode untouched and show no report.
    script.answers = {false};
    cmd.mnNewClick();
    EXPECT_EQ(script.questions, QStringList{"Do you want clear all Your edited logo, animation, fonts?"});
    EXPECT_EQ(s->flashDual.logo[0].dataC1[0], 0x77);
    EXPECT_TRUE(s->EditAnim);
    EXPECT_EQ(s->colorMode(), kModeDual);
    EXPECT_TRUE(script.reports.isEmpty());
}

TEST_F(ImageCommandsTest, NewFromDualEndsInColourWithEditorsRefreshed) {
    registerEditors();
    // New must keep the last file name, so a later Save still targets it.
    cmd.FlashFileName = path(QStringLiteral("last.fvfd"));
    s->setColorMode(kModeDual);
    s->flashDual.logo[0].dataC1[0] = 0x77;
    s->flashcolor.anim[0].dataR[0] = 0x11;
    s->EditedFont64 = true;
    cmd.mnNewClick();

    EXPECT_EQ(script.questions.size(), 1);
    EXPECT_EQ(s->colorMode(), kModeColor);
    EXPECT_EQ(s->flashDual.logo[0].dataC1[0], 0);
    EXPECT_EQ(s->flashcolor.anim[0].dataR[0], 0);
    EXPECT_FALSE(s->anyEdited());
    EXPECT_EQ(cmd.FlashFileName, path(QStringLiteral("last.fvfd")));
    EXPECT_EQ(calls.mid(0, 6), kFlushes);
    EXPECT_EQ(calls.filter(QStringLiteral("logoReset")), QStringList({"logoReset0", "logoReset1", "logoReset2"}));
    // The last twelve calls are refresh then flush, so the data the sync writes next reflects the
    // cleared images.
    EXPECT_EQ(calls.mid(calls.size() - 12), kRefresh + kFlushes) << "what the sync writes next counts as new";
    EXPECT_EQ(script.reports, QStringList{"All stuff is cleared !!!"});
    for (int h : refreshHolds()) EXPECT_GT(h, 0);
}

// --- Open Flash --------------------------------------------------------------------------------

TEST_F(ImageCommandsTest, OpenFlashDialogPerMode) {
    // With no file queued, each open is a cancelled dialog, so only the dialog parameters per mode
    // are recorded.
    for (ColorMode m : {kModeMono, kModeDual, kModeColor}) {
        s->setColorMode(m);
        cmd.mnOpenFlashClick();  // cancelled
    }
    ASSERT_EQ(script.dialogs.size(), 3);
    EXPECT_EQ(script.dialogs[0].title, "Open flash in mono mode as file");
    EXPECT_EQ(script.dialogs[0].filter, "FLASH VORN File Mono(*.fvfm)|*.fvfm|All files (*.*)|*.*");
    EXPECT_EQ(script.dialogs[0].defaultExt, "*.fvfm");
    EXPECT_EQ(script.dialogs[0].proposedName, "FlashVORN.fvfm");
    EXPECT_EQ(script.dialogs[0].startDir, cmd.myPath);
    EXPECT_EQ(script.dialogs[1].title, "Open flash in dual color mode as file");
    EXPECT_EQ(script.dialogs[1].proposedName, "FlashVORN.fvfd");
    EXPECT_EQ(script.dialogs[2].filter, "FLASH VORN File Color(*.fvfc)|*.fvfc|All files (*.*)|*.*");
    EXPECT_EQ(script.dialogs[2].proposedName, "FlashVORN.fvfc");
    EXPECT_TRUE(script.reports.isEmpty());
    EXPECT_TRUE(cmd.FlashFileName.isEmpty());
}

TEST_F(ImageCommandsTest, OpenFlashLoadsReportsAndRefreshesUnderTheHold) {
    registerEditors();
    const QString file = imageFile(QStringLiteral("a.fvfc"), kModeColor);
    s->EditLogo = s->EditedFont8 = true;
    // The set edit flags trigger the question, and Yes lets the load go ahead.
    script.answers = {true};
    open(file);

    EXPECT_EQ(script.questions,
              QStringList{"Do you want load from file and destroy all Your edited logo, animation, fonts?"});
    EXPECT_EQ(activeImage(), test::readAll(file));
    EXPECT_EQ(cmd.FlashFileName, file);
    EXPECT_EQ(script.reports, QStringList{"Flash loaded from file a.fvfc, localized in " + home.path()});
    // Exactly one report, made while one hold was active.
    EXPECT_EQ(holdsAtReport, QList<int>{1});
    // The flushes before the load, then the refresh, then "type2" and "heights", then the flushes
    // again. The type call depends on the loaded Color byte (see the odd-byte test).
    EXPECT_EQ(calls, kFlushes + kRefresh + QStringList({"type2", "heights"}) + kFlushes);
    EXPECT_FALSE(s->EditLogo);
    // The load clears EditLogo but keeps EditedFont8.
    EXPECT_TRUE(s->EditedFont8) << "so closing still asks";
    EXPECT_EQ(s->syncHolds, 0);
}

TEST_F(ImageCommandsTest, OpenFlashQuestionNoAndCancelChangeNothing) {
    const QByteArray before = allImages();
    s->EditedFont16 = true;
    script.answers = {false};
    // No to the question means no file dialog opens at all.
    open(imageFile(QStringLiteral("a.fvfc"), kModeColor));
    EXPECT_TRUE(script.dialogs.isEmpty());

    script.files.clear();
    cmd.mnOpenFlashClick();  // Yes, then Cancel
    EXPECT_EQ(script.dialogs.size(), 1);
    EXPECT_EQ(allImages(), before);
    EXPECT_TRUE(s->EditedFont16);
    EXPECT_TRUE(cmd.FlashFileName.isEmpty());
}

TEST_F(ImageCommandsTest, WrongSizeIsRefusedPerModeAndForgetsNothing) {
    // Distinct markers tell which file was loaded.
    const QString dual = imageFile(QStringLiteral("d.fvfd"), kModeDual, 0x33);
    const QString mono = imageFile(QStringLiteral("m.fvfm"), kModeMono, 0x44);
    s->setColorMode(kModeMono);
    open(mono);
    EXPECT_EQ(cmd.FlashFileName, mono);
    const QByteArray monoImage = activeImage();
    script.reports.clear();

    // A dual-sized file in mono mode is refused with a report, not an error, and the mono image
    // stays as it was.
    open(dual);  // mono mode, dual file
    EXPECT_EQ(script.reports, QStringList{kNotFlash});
    EXPECT_TRUE(script.errors.isEmpty());
    EXPECT_EQ(activeImage(), monoImage);
    EXPECT_EQ(cmd.FlashFileName, mono) << "a refused file never becomes the save target";

    s->setColorMode(kModeDual);
    open(dual);
    EXPECT_EQ(activeLogoByte(), 0x33);
    EXPECT_EQ(cmd.FlashFileName, dual);
}

TEST_F(ImageCommandsTest, ProposedNamesAfterAnOpen) {
    s->setColorMode(kModeMono);
    open(imageFile(QStringLiteral("a.fvfm"), kModeMono));
    cmd.mnOpenFlashClick();
    cmd.mnSaveFlashAsClick();
    ASSERT_EQ(script.dialogs.size(), 3);
    // Open proposes the last name plus the mode extension even when it already ends in it. Save As
    // proposes the name unchanged.
    EXPECT_EQ(script.dialogs[1].proposedName, "a.fvfm.fvfm");
    EXPECT_EQ(script.dialogs[2].proposedName, "a.fvfm");
    EXPECT_EQ(script.dialogs[2].title, "Save flash in mono mode as file");
}

TEST_F(ImageCommandsTest, ReadOnlyImageFileOpens) {
    const QString file = imageFile(QStringLiteral("ro.fvfc"), kModeColor, 0x21);
    // With owner-read permission only, the open still succeeds, so loading needs only read access.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
    open(file);
    EXPECT_TRUE(script.errors.isEmpty());
    EXPECT_EQ(activeLogoByte(), 0x21);
}

TEST_F(ImageCommandsTest, UnreadableFileIsReportedAndChangesNothing) {
    registerEditors();
    const QByteArray before = allImages();
    // A missing file and a directory each give exactly one error that names the path.
    for (const QString& bad : {path(QStringLiteral("missing.fvfc")), home.path()}) {
        open(bad);
        ASSERT_EQ(script.errors.size(), 1) << bad.toStdString();
        EXPECT_TRUE(script.errors[0].contains(bad));
        script.errors.clear();
    }
    EXPECT_TRUE(script.reports.isEmpty());
    // Each of the two opens flushes before reading, and neither is followed by a refresh.
    EXPECT_EQ(calls, kFlushes + kFlushes) << "no refresh";
    EXPECT_EQ(allImages(), before);
    EXPECT_TRUE(cmd.FlashFileName.isEmpty());
}

TEST_F(ImageCommandsTest, LoadedColorByteOutsideTheTypeListSelectsNothing) {
    registerEditors();
    auto other = FlashState::create();
    resetImage(*other, kModeColor);
    // 7 lies outside the Type list. It is kept as loaded, yet no type call is made and the mode
    // stays colour.
    other->flashcolor.Color = 7;
    test::fileWith(path(QStringLiteral("odd.fvfc")), activeImageBytes(*other));
    open(path(QStringLiteral("odd.fvfc")));
    EXPECT_FALSE(calls.join(' ').contains(QStringLiteral("type")));
    EXPECT_EQ(s->flashcolor.Color, 7);
    EXPECT_EQ(s->colorMode(), kModeColor);
}

// --- Save Flash / Save Flash as --------------------------------------------------------------

TEST_F(ImageCommandsTest, SaveFlashWithoutFileOrEditsOnlyReports) {
    // A fresh fixture has no file name and no edits, so Save Flash only reports and writes
    // nothing.
    cmd.mnSaveFlashClick();
    EXPECT_EQ(script.reports, QStringList{"Hm... file isn't edited ..... ?!?\nReally? It's nothing to saved."});
    EXPECT_TRUE(script.dialogs.isEmpty());
    EXPECT_TRUE(QDir(cmd.myPath).entryList(QDir::Files).isEmpty());
}

TEST_F(ImageCommandsTest, SaveFlashWithEditsGoesThroughSaveAs) {
    registerEditors();
    s->EditLogo = s->EditedFont32 = true;
    const QString target = path(QStringLiteral("new.fvfc"));
    script.files.push_back(target);
    cmd.mnSaveFlashClick();

    ASSERT_EQ(script.dialogs.size(), 1);
    EXPECT_EQ(script.dialogs[0].title, "Save flash in color mode as file");
    // Save As proposes "FlashVORN" without an extension, unlike the "FlashVORN.fvfc" that Open
    // proposes.
    EXPECT_EQ(script.dialogs[0].proposedName, "FlashVORN");
    EXPECT_EQ(script.dialogs[0].defaultExt, "*.fvfc");
    EXPECT_TRUE(script.dialogs[0].confirmOverwrite);
    EXPECT_EQ(test::readAll(target), activeImage());
    EXPECT_EQ(cmd.FlashFileName, target);
    EXPECT_FALSE(s->anyEdited());
    EXPECT_EQ(script.reports, QStringList{"Flash saved to file new.fvfc, localized in " + home.path()});
    EXPECT_EQ(calls.mid(0, 6), kFlushes) << "pending edits reach the record before it is written";
}

TEST_F(ImageCommandsTest, SaveFlashAsCancelChangesNothing) {
    s->EditAnim = true;
    cmd.mnSaveFlashAsClick();
    EXPECT_TRUE(s->EditAnim);
    EXPECT_TRUE(cmd.FlashFileName.isEmpty());
    EXPECT_TRUE(script.reports.isEmpty());
}

TEST_F(ImageCommandsTest, SaveFlashAfterAModeSwitchWritesTheOtherSizeToTheLastFile) {
    s->setColorMode(kModeMono);
    const QString file = imageFile(QStringLiteral("last.fvfm"), kModeMono);
    open(file);
    // After switching to colour, Save Flash writes the colour-sized image to the mono-named last
    // file, without a dialog.
    s->setColorMode(kModeColor);
    s->EditedFont8 = true;
    cmd.mnSaveFlashClick();
    EXPECT_TRUE(script.dialogs.size() == 1) << "only the open dialog";
    // The file equals activeImage() in colour mode, so this is that image's byte count.
    EXPECT_EQ(test::readAll(file).size(), 921520);
    EXPECT_EQ(test::readAll(file), activeImage());
    EXPECT_FALSE(s->EditedFont8);
}

TEST_F(ImageCommandsTest, FailedWritesAreReportedAndKeepTheFlags) {
    // The folders in this path do not exist, so the write fails.
    const QString bad = path(QStringLiteral("no/such/folder/x.fvfc"));
    s->EditedFont64 = true;
    script.files.push_back(bad);
    cmd.mnSaveFlashAsClick();
    ASSERT_EQ(script.errors.size(), 1);
    EXPECT_TRUE(script.errors[0].contains(bad));
    EXPECT_TRUE(script.reports.isEmpty()) << "never reported as saved";
    EXPECT_TRUE(s->EditedFont64);
    EXPECT_EQ(cmd.FlashFileName, bad) << "the name is taken before the write";

    cmd.mnSaveFlashClick();  // Save Flash to the same failing path
    EXPECT_EQ(script.errors.size(), 2);
    EXPECT_TRUE(s->EditedFont64);
    // Saving to a directory path fails, and the method reports this by returning false.
    EXPECT_FALSE(cmd.SaveFlash(home.path()));
}
