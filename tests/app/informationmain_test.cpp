// The Information tab and the ZRB commands inside the main window.
#include "app/informationtab.h"
#include "app/mainform.h"
#include "image/newimage.h"
#include "support/controls.h"
#include "support/recordingeditor.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;
using vorn::test::control;

namespace {

// Fixture with a real `TMainForm` on a private HOME, so the window's folder under Documents lands
// in a temporary directory.
struct InfoMainTest : ::testing::Test {
    QTemporaryDir home;
    QByteArray oldHome = qgetenv("HOME");
    std::unique_ptr<FlashState> s = FlashState::create();
    test::ScriptedPrompts prompts;
    std::unique_ptr<TMainForm> w;
    InformationTab* tab = nullptr;
    QStringList refreshLog;  // summary values and sync hold seen by each editor refresh
    // Registered as the logo editor, the probe appends the last three context values as the
    // summary stood at each refresh, plus whether a sync hold was active. This lets the tests see
    // the order: summary first, refresh inside a hold.
    test::RefreshProbe probe{
        [this] { refreshLog << QStringLiteral("%1 hold %2").arg(values().join(u' ')).arg(s->syncHolds > 0); }};

    void SetUp() override {
        // HOME is replaced before the window is built, and the Documents folder exists before
        // construction.
        qputenv("HOME", home.path().toLocal8Bit());
        QDir(home.path()).mkdir(QStringLiteral("Documents"));
        w = std::make_unique<TMainForm>(*s, prompts);
        tab = w->findChild<InformationTab*>();
        ASSERT_NE(tab, nullptr);
        // Registration comes after construction, so refreshes made during start-up are never
        // logged.
        w->hooks().registerEditor(EditorRole::Logo, &probe);
    }
    void TearDown() override {
        // The window is destroyed before HOME is restored.
        w.reset();
        qputenv("HOME", oldHome);
    }
    // The right-hand summary column, one value per line.
    QStringList values() const { return control<QPlainTextEdit>(*tab, "memoInfR")->toPlainText().split(u'\n'); }
    static void choose(QComboBox* c, int index) {
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
};

}  // namespace

TEST_F(InfoMainTest, StartPageShowsTheColourImage) {
    w->show();
    EXPECT_EQ(w->findChild<QTabWidget*>(QStringLiteral("MainPageControl"))->currentWidget(),
              w->findChild<QWidget*>(QStringLiteral("tsInformation")));
    EXPECT_EQ(values(),
              (QStringList{"1.00", "1.00", "English", "256", "128", "8", "4", "2", "2", "24", "10", "921520"}));
    EXPECT_EQ(control<QComboBox>(*tab, "ccPixX")->currentText(), QStringLiteral("32"));
    EXPECT_EQ(control<QComboBox>(*tab, "ccColor")->currentText(), QStringLiteral("7 color RGB"));
}

TEST_F(InfoMainTest, ModeSwitchEndsWithSummaryThenEditorRefresh) {
    s->EditedFont8 = true;
    choose(control<QComboBox>(*tab, "ccColor"), 1);
    ASSERT_EQ(refreshLog.size(), 1);
    // For the dual item the summary ends with 40 logos, 15 animations and 929768 bytes. "hold 1"
    // shows the refresh ran while a sync hold was open, and the hold count is back to 0 once the
    // choice returns.
    EXPECT_TRUE(refreshLog[0].endsWith(QStringLiteral("40 15 929768 hold 1")));
    EXPECT_EQ(s->colorMode(), kModeDual);
    EXPECT_TRUE(s->EditedFont8);  // a switch leaves the edited flags alone
    EXPECT_EQ(s->syncHolds, 0);
}

// A raw colour record with Color 4 is written to a file. The tab is preset to item 0, so the load
// itself must move the selection to the RBG item.
TEST_F(InfoMainTest, LoadingAnRbgImageSelectsItsTypeItem) {
    auto other = FlashState::create();
    resetImage(*other, kModeColor);
    other->flashcolor.Color = 4;
    const QString p = home.filePath(QStringLiteral("rbg.fvfc"));
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The record's bytes are written exactly as they sit in memory.
        f.write(reinterpret_cast<const char*>(&other->flashcolor), sizeof other->flashcolor);
    }
    tab->selectType(0);
    w->commands().LoadFlash(p);
    EXPECT_EQ(control<QComboBox>(*tab, "ccColor")->currentText(), QStringLiteral("7 Color RBG"));
    EXPECT_EQ(s->colorMode(), kModeColor);
}

TEST_F(InfoMainTest, ZrbMenuRoundTrip) {
    QAction* import1 = w->findChild<QAction*>(QStringLiteral("Import1"));
    QAction* export2 = w->findChild<QAction*>(QStringLiteral("Export2"));
    ASSERT_TRUE(import1->isEnabled() && export2->isEnabled());
    const QString p = home.filePath(QStringLiteral("Flash.ZRB"));
    // The export runs in mono mode; the byte set next marks the mono image.
    choose(control<QComboBox>(*tab, "ccColor"), 0);
    s->flashMono.logo[7].data[3] = 0x42;
    prompts.files.push_back(p);
    export2->trigger();
    // The expected size of the exported ZRB file.
    ASSERT_EQ(QFile(p).size(), 1048328);

    // Switching to colour before the import means the import must switch the mode back to mono on
    // its own.
    choose(control<QComboBox>(*tab, "ccColor"), 2);
    // Cleared here, so only the import's refresh is counted.
    refreshLog.clear();
    prompts.files.push_back(p);
    import1->trigger();
    EXPECT_EQ(s->colorMode(), kModeMono);
    EXPECT_EQ(control<QComboBox>(*tab, "ccColor")->currentText(), QStringLiteral("Monochrome (R)"));
    EXPECT_EQ(s->flashMono.logo[7].data[3], 0x42);
    ASSERT_EQ(refreshLog.size(), 1);
    // After the import the summary shows mono's 64 logos, 30 animations and 913488 bytes, again
    // refreshed inside a sync hold.
    EXPECT_TRUE(refreshLog[0].endsWith(QStringLiteral("64 30 913488 hold 1")));
    EXPECT_TRUE(prompts.errors.isEmpty() && prompts.reports.isEmpty());
}
