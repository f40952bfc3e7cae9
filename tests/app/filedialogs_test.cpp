// Where the file dialogs of the main window, the logo and animation tabs and the C preview
// open: each kept dialog returns to the folder last chosen in it, and a command that
// proposes a name of its own keeps proposing it.
#include "editors/preview2c.h"
#include "support/mainwindow.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using namespace vorn;

namespace {

// Adds a click on a button found by its object name.
struct FileDialogsTest : test::MainWindowTest {
    void click(const char* button) { child<QAbstractButton>(button)->click(); }
};

}  // namespace

TEST_F(FileDialogsTest, EachDialogOpensWhereItsLastFileWasChosen) {
    const QString start = form().myPath();
    const QString a = home.filePath("a"), b = home.filePath("b");
    ASSERT_TRUE(QDir().mkpath(a) && QDir().mkpath(b));
    TFormPreview2C* preview = &form().dialogs().FormPreview2C;
    preview->setLines({"//RED"});
    // The C preview's save runs through its btnImportPicture button.
    const auto saveC = [&] { preview->btnImportPicture->click(); };

    struct Step {
        const char* command;
        std::function<void()> run;
        QString chosen;  // empty: Cancel
        QString startDir;
        QString proposedName;
    };
    // The steps run in order and share the dialogs' remembered folders, so each expected start
    // folder follows from earlier choices. For example, Save all logos chooses a, so Save Picture
    // then opens in a.
    const Step steps[] = {
        {"Save all logos", [&] { click("btnSaveAllLogos"); }, a + "/x.logosc", start, "VornManager"},
        {"Save Picture", [&] { click("btnSavePicture"); }, {}, a, "VornManager1"},
        {"Save Anim", [&] { click("btnSaveAnim"); }, {}, a, "VornManager0"},
        {"Save Flash as, the same save dialog", [&] { action("mnSaveFlashAs")->trigger(); }, b + "/i.fvfc", a,
         "FlashVORN"},
        {"Save all anims", [&] { click("btnSaveAnims"); }, {}, b, "VornManager"},
        {"Open all logos, the open dialog", [&] { click("btnOpenAllLogos"); }, {}, start, "VornManager"},
        {"Open Flash", [&] { action("mnOpenFlash")->trigger(); }, b + "/i.fvfc", start, "i.fvfc.fvfc"},
        {"Open all anims", [&] { click("btnOpenAnims"); }, {}, b, "VornManager"},
        {"C preview, its own dialog", saveC, a + "/logo.c", {}, {}},
        {"C preview again: folder and name kept", saveC, {}, a, "logo.c"},
        {"Save all logos after cancelled saves", [&] { click("btnSaveAllLogos"); }, {}, b, "VornManager"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        // Queues the answer that the dialog opened by this step gives.
        script.files.push_back(step.chosen);
        const qsizetype shown = script.dialogs.size();
        step.run();
        // Each command must open exactly one dialog. The assertion stops the loop otherwise, since
        // every later expectation would be checked against the wrong dialog.
        ASSERT_EQ(script.dialogs.size(), shown + 1);
        EXPECT_EQ(script.dialogs.last().startDir.toStdString(), step.startDir.toStdString());
        EXPECT_EQ(script.dialogs.last().proposedName.toStdString(), step.proposedName.toStdString());
    }
    EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join('\n').toStdString();
    // The file chosen in the C preview was really written.
    EXPECT_TRUE(QFileInfo(a + "/logo.c").isFile());
}
