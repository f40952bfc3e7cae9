/*
 * Tests Savetopendrive, which writes the active image record to zvflash.bin on the chosen stick,
 * using a ScriptedChooser and ScriptedPrompts so no dialog or message box appears. SaveFixture
 * resets all three mode images, activates one, marks bytes in it and sets every edit flag. A
 * successful save must report once and clear the flags. A failure other than a cancel must report
 * exactly one error and leave the flags set. The stick is either preselected through USB_Insert
 * and USB_Drive, which skips the chooser, or taken from the chooser's answer. Full and read-only
 * sticks use a real loop mount and are skipped when none can be made.
 */
#include "usbstick/savetostick.h"

#include "image/newimage.h"
#include "support/filebytes.h"
#include "support/scriptedprompts.h"
#include "fakesystem.h"
#include "loopmount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace vorn;
using vorn::test::fileWith;
using vorn::test::FixedDrives;
using vorn::test::readAll;
using vorn::test::ScriptedPrompts;

namespace {

// Replaces the dialog: each ShowModals call is counted and returns the scripted answer, and
// choice() is empty when the answer is a refusal.
class ScriptedChooser final : public StickChooser {
public:
    bool answer = false;
    QString chosen;
    int shown = 0;
    bool ShowModals() override {
        ++shown;
        return answer;
    }
    QString choice() const override { return answer ? chosen : QString(); }
};

// True only when none of the six edit flags was cleared, which means the save was not treated as
// done.
bool allFlagsSet(const FlashState& s) {
    return s.EditLogo && s.EditAnim && s.EditedFont8 && s.EditedFont16 && s.EditedFont32 && s.EditedFont64;
}

struct SaveFixture {
    std::unique_ptr<FlashState> state = FlashState::create();
    EditorHooks hooks{*state};
    ScriptedPrompts prompts;
    FixedDrives drives;
    StickState stick{drives};
    ScriptedChooser chooser;
    QTemporaryDir stickDir;

    explicit SaveFixture(ColorMode mode = kModeColor) {
        for (ColorMode m : {kModeMono, kModeDual, kModeColor}) resetImage(*state, m);
        state->setColorMode(mode);
        // Marks that show a whole record went out, first byte to last.
        auto bytes = activeImageBytes(*state);
        // The middle and last bytes are marked, so a truncated or shifted write fails the
        // byte-for-byte comparison.
        bytes[bytes.size() / 2] = 0x5A;
        bytes[bytes.size() - 1] = 0xA5;
        state->EditLogo = state->EditAnim = true;
        state->EditedFont8 = state->EditedFont16 = state->EditedFont32 = state->EditedFont64 = true;
    }
    bool save() { return Savetopendrive(prompts, stick, chooser, hooks); }
    QString stickFile() const { return QDir(stickDir.path()).filePath("zvflash.bin"); }
    QByteArray image() const {
        const auto b = activeImageBytes(std::as_const(*state));
        return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
    }
    QStringList leftovers() const {
        // Temporary files contain ".zvflash.bin." in their names, and QDir::Hidden is needed
        // because those names begin with a dot.
        return QDir(stickDir.path()).entryList(QDir::Files | QDir::Hidden).filter(".zvflash.bin.");
    }
};

}  // namespace

TEST(SaveToPendrive, SelectedStickGetsTheActiveRecordOfEachMode) {
    // Each mode is paired with the file size expected for it, and every case preselects the stick
    // so the chooser must stay unused.
    const std::pair<ColorMode, qsizetype> modes[] = {{kModeMono, 913488}, {kModeDual, 929768}, {kModeColor, 921520}};
    for (auto [mode, size] : modes) {
        SCOPED_TRACE(storedMode(mode));
        SaveFixture f(mode);
        fileWith(f.stickFile(), QByteArray(2'000'000, 'o'));  // a longer earlier file is replaced whole
        f.stick.USB_Insert = true;
        f.stick.USB_Drive = f.stickDir.path();
        EXPECT_TRUE(f.save());
        EXPECT_EQ(f.chooser.shown, 0);
        const QByteArray written = readAll(f.stickFile());
        EXPECT_EQ(written.size(), size);
        EXPECT_TRUE(written == f.image()) << "not the active record byte for byte";
        EXPECT_EQ(f.prompts.reports,
                  QStringList{QString::fromUtf8(
                      "Dane zostały zapisane. Wyjmij pendrive i włóż do sterownika by go zaprogramować.")});
        EXPECT_TRUE(f.prompts.errors.isEmpty());
        EXPECT_FALSE(f.state->anyEdited());
        EXPECT_TRUE(f.leftovers().isEmpty());
        EXPECT_TRUE(f.stick.USB_Insert);
    }
}

// A chosen path is stored in USB_Drive exactly as typed, trailing slash included, and USB_Insert
// stays true, so the second save reuses the stick. A fresh fixture whose chooser answers false
// shows the chooser once and ends with no file, no prompt and every flag still set.
TEST(SaveToPendrive, ChooserSelectsTheStickOrCancels) {
    SaveFixture f;
    f.chooser.answer = true;
    f.chooser.chosen = f.stickDir.path() + "/";  // a trailing separator makes no double one
    EXPECT_TRUE(f.save());
    EXPECT_EQ(f.chooser.shown, 1);
    EXPECT_TRUE(f.stick.USB_Insert);
    EXPECT_EQ(f.stick.USB_Drive, f.chooser.chosen);
    EXPECT_EQ(stickFilePath(f.stickDir.path()), f.stickDir.path() + "/zvflash.bin");
    EXPECT_TRUE(readAll(f.stickFile()) == f.image());
    // Selected now: the next save asks nothing.
    EXPECT_TRUE(f.save());
    EXPECT_EQ(f.chooser.shown, 1);

    SaveFixture cancelled;
    EXPECT_FALSE(cancelled.save());
    EXPECT_EQ(cancelled.chooser.shown, 1);
    EXPECT_FALSE(cancelled.stick.USB_Insert);
    EXPECT_FALSE(QFile::exists(cancelled.stickFile()));
    EXPECT_TRUE(cancelled.prompts.reports.isEmpty());
    EXPECT_TRUE(cancelled.prompts.errors.isEmpty());
    EXPECT_TRUE(allFlagsSet(*cancelled.state));
}

// Every text is refused before anything is written. An empty text gives "No pendrive was given"; a
// drive letter, a relative path, a missing path or a regular file gives "is not an existing
// folder". Afterwards the folder holds only the file made for the last case.
TEST(SaveToPendrive, DriveTextThatNamesNoFolderIsRefused) {
    SaveFixture f;
    fileWith(f.stickDir.filePath("file"), "x");
    const QString typed[] = {"", "F:", "relative/dir", f.stickDir.filePath("missing"), f.stickDir.filePath("file")};
    for (const QString& drive : typed) {
        SCOPED_TRACE(drive.toStdString());
        f.prompts.errors.clear();
        f.chooser.answer = true;
        f.chooser.chosen = drive;
        EXPECT_FALSE(f.save());
        ASSERT_EQ(f.prompts.errors.size(), 1);
        EXPECT_TRUE(
            f.prompts.errors[0].startsWith(QString::fromUtf8("Dane nie zostały zapisane na pendrive. Dlaczego ?\n")));
        EXPECT_TRUE(
            f.prompts.errors[0].contains(drive.isEmpty() ? "No pendrive was given" : "is not an existing folder"));
        EXPECT_FALSE(f.stick.USB_Insert) << "a wrong text stays selected";
        EXPECT_TRUE(allFlagsSet(*f.state));
    }
    EXPECT_TRUE(f.prompts.reports.isEmpty());
    EXPECT_TRUE(QDir(f.stickDir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden) ==
                QStringList{"file"});
}

// A folder named zvflash.bin makes the write fail with EISDIR. The error must name the target path
// and the system's reason, and no temporary file may be left behind.
TEST(SaveToPendrive, FailedRenameReportsTheReasonAndKeepsTheFlags) {
    SaveFixture f;
    ASSERT_TRUE(QDir(f.stickDir.path()).mkdir("zvflash.bin"));  // nothing can replace a folder
    f.stick.USB_Insert = true;
    f.stick.USB_Drive = f.stickDir.path();
    EXPECT_FALSE(f.save());
    ASSERT_EQ(f.prompts.errors.size(), 1);
    const QString& text = f.prompts.errors[0];
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("Dane nie zostały zapisane na pendrive. Dlaczego ?\n")));
    EXPECT_TRUE(text.contains(f.stickFile()));
    EXPECT_TRUE(text.contains(qt_error_string(EISDIR))) << text.toStdString();
    EXPECT_TRUE(f.prompts.reports.isEmpty());
    EXPECT_TRUE(allFlagsSet(*f.state));
    EXPECT_TRUE(f.leftovers().isEmpty());
    EXPECT_TRUE(f.stick.USB_Insert);  // the stick itself is still the one chosen
}

// A 600 KiB image is smaller than any record, which gives ENOSPC; remounting read-only gives
// EROFS. In both cases the earlier file must survive unchanged and remain the only file.
TEST(SaveToPendrive, FullOrReadOnlyRealStickKeepsTheEarlierFile) {
    struct Case {
        const char* name;
        int kib;
        const char* options;
        int err;
    };
    const Case cases[] = {{"stick too small", 600, "", ENOSPC}, {"write-protected stick", 1024, "ro", EROFS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LoopMount mount(c.kib);
        // Missing root rights, a missing loop device or missing tools skip the test instead of
        // failing it.
        if (!mount.unavailable().isEmpty()) GTEST_SKIP() << "No real mount: " << mount.unavailable().toStdString();
        if (!mount.mount()) GTEST_SKIP() << "This machine refuses the loop mount: " << mount.output().toStdString();
        const QString earlier = QDir(mount.mountPoint()).filePath("zvflash.bin");
        fileWith(earlier, "earlier image");
        // The earlier file is written while the image is mounted read-write, then the image is
        // remounted with the case's options.
        if (*c.options) {
            ASSERT_TRUE(mount.unmount());
            ASSERT_TRUE(mount.mount(c.options)) << mount.output().toStdString();
        }
        SaveFixture f;
        f.stick.USB_Insert = true;
        f.stick.USB_Drive = mount.mountPoint();
        EXPECT_FALSE(f.save());
        ASSERT_EQ(f.prompts.errors.size(), 1);
        EXPECT_TRUE(f.prompts.errors[0].contains(qt_error_string(c.err))) << f.prompts.errors[0].toStdString();
        EXPECT_EQ(readAll(earlier), "earlier image");
        EXPECT_TRUE(QDir(mount.mountPoint()).entryList(QDir::Files | QDir::Hidden) == QStringList{"zvflash.bin"});
        EXPECT_TRUE(allFlagsSet(*f.state));
    }
}

// Both entries only report; neither touches a drive.
TEST(SaveToPendrive, FormatAndLoadAreNotImplemented) {
    ScriptedPrompts prompts;
    Formatpendrive(prompts);
    Loadfrompendrive(prompts);
    EXPECT_EQ(prompts.reports, (QStringList{"Not implemented yet", "Not implemented yet"}));
}
