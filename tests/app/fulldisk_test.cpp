// Every command that writes a file, onto a real filesystem that is full: the failure is
// reported with the file and the system's reason, the old file stays whole, nothing is
// reported as saved and no edit counts as saved.
#include "app/informationtab.h"
#include "commands/colormode.h"
#include "editors/preview2c.h"
#include "fonts/formimportfont.h"
#include "support/controls.h"
#include "support/filebytes.h"
#include "support/mainwindow.h"
#include "support/smalltmpfs.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace vorn;
using vorn::test::control;

namespace {

// Fixture over the main-window base; `disk` points at the mount of the running case only. A case's
// `before` step can read the mount's path through it, and each round sets it back to null.
struct FullDiskTest : test::MainWindowTest {
    const test::SmallTmpfs* disk = nullptr;
    void click(const char* button) { child<QAbstractButton>(button)->click(); }
    // Makes the user's choice of the mono type item by setting the index and then emitting
    // `activated`. The ZRB export case runs this before its command.
    void toMono() {
        QComboBox* type = control<QComboBox>(*form().findChild<InformationTab*>(), "ccColor");
        type->setCurrentIndex(kTypeItemMono);
        emit type->activated(kTypeItemMono);
    }
    // Sets every edited flag, so the test can check that a failed write clears none of them.
    void setAllFlags() {
        s->EditLogo = s->EditAnim = true;
        s->EditedFont8 = s->EditedFont16 = s->EditedFont32 = s->EditedFont64 = true;
    }
    bool allFlagsSet() const {
        return s->EditLogo && s->EditAnim && s->EditedFont8 && s->EditedFont16 && s->EditedFont32 && s->EditedFont64;
    }
};

}  // namespace

TEST_F(FullDiskTest, EveryWriterFailsWholeAndKeepsTheOldFile) {
    struct Case {
        const char* command;
        const char* file;  // the name the dialog returns
        std::function<void()> run;
        // Optional set-up step; an empty one is skipped when the case runs.
        std::function<void()> before = {};
    };
    const Case cases[] = {
        {"Save Font Bank 8x8", "bank.f08", [this] { click("sbSaveFont8"); }},
        {"Save all 16 banks", "all.afb16", [this] { click("sbSaveAllFont16"); }},
        {"Save Anim", "anim.gif", [this] { click("btnSaveAnim"); }},
        {"Save Picture", "logo.bmp", [this] { click("btnSavePicture"); }},
        {"Save all logos", "all.logosc", [this] { click("btnSaveAllLogos"); }},
        {"Save all anims", "all.animsc", [this] { click("btnSaveAnims"); }},
        {"C preview Save File", "logo.c",
         [this] {
             TFormPreview2C* preview = &form().dialogs().FormPreview2C;
             preview->setLines({"//RED", "const unsigned char LogoR[16][32] = {", "0x00", "};"});
             preview->btnImportPicture->click();
         }},
        {"import settings Save", "font.ifnt", [this] { form().dialogs().FormImportFont.sbSaveFonts->click(); }},
        {"Export fonts to file", "all.faf", [this] { action("Allfontstofile1")->trigger(); }},
        {"Save Flash as", "image.fvfc", [this] { action("mnSaveFlashAs")->trigger(); }},
        {"ZRB Export", "image.ZRB", [this] { action("Export2")->trigger(); }, [this] { toMono(); }},
        {"Save to pendrive", "zvflash.bin", [this] { action("Savetopendrive1")->trigger(); },
         [this] {
             form().stick().USB_Insert = true;
             form().stick().USB_Drive = disk->path();
         }},
    };
    // The system's own message for "no space left"; every error must name it next to the file.
    const QString reason = qt_error_string(ENOSPC);
    form();  // start-up sets the flags its own way; the cases set them afterwards
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Each case gets a fresh small filesystem, so one case's leftovers cannot affect the next.
        // When none can be made, the whole test is skipped rather than failed.
        test::SmallTmpfs mount;
        if (!mount.unavailable().isEmpty())
            GTEST_SKIP() << "No real filesystem to fill: " << mount.unavailable().toStdString();
        // Set before `before` runs, because the pendrive case points the stick at `disk->path()`.
        disk = &mount;
        if (c.before) c.before();
        const QString file = mount.filePath(QLatin1String(c.file));
        // The old file is written before the fill, so it exists whole while the disk has no room
        // for new bytes.
        test::fileWith(file, "the old file");
        ASSERT_TRUE(mount.fill());
        // Flags are set after the fill and just before the command, so whatever they hold
        // afterwards comes from the command alone.
        setAllFlags();
        script.reports.clear();
        script.errors.clear();
        // The pendrive case writes to the drive set in `before`, so no dialog answer is queued for
        // it. Every other case queues its file for the save dialog, and the final check expects
        // that answer to have been consumed.
        if (QLatin1String(c.file) != QLatin1String("zvflash.bin")) script.files.push_back(file);

        c.run();

        EXPECT_EQ(script.errors.size(), 1);
        const QString error = script.errors.value(0);
        EXPECT_TRUE(error.contains(file) && error.contains(reason)) << error.toStdString();
        EXPECT_TRUE(script.reports.isEmpty()) << script.reports.join('\n').toStdString();
        EXPECT_EQ(test::readAll(file), "the old file");
        // Only the case's own file may remain; anything else written next to it must be gone after
        // the failure.
        EXPECT_EQ(mount.names(), QStringList{QLatin1String(c.file)}) << "a temporary file was left";
        EXPECT_TRUE(allFlagsSet());
        bool canClose = true;
        // A No answer is queued for the close question. Because the flags are still set, the close
        // query must ask, and No must leave `canClose` false.
        script.answers.push_back(false);
        form().FormCloseQuery(canClose);
        EXPECT_FALSE(canClose) << "Exit would close without asking";
        EXPECT_TRUE(script.files.empty());
        disk = nullptr;
    }
}
