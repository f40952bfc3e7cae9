/*
 * Tests the font-import command sbImportFontClick from end to end. Each case scripts the modal
 * TFormImportFont through onNextModal, which works the dialog's controls and then presses OK or
 * Cancel, and afterwards checks the font banks in the FlashState. The fixture keeps one dialog,
 * one colour-mode set of images and one early flag per size index for the whole test, so later
 * runs see what earlier OK presses left. A size's early flag is set only by OK. While it is set,
 * the next import opens with the dialog's current settings; once it is cleared, the size preset
 * comes back. The last cases drive the same path through TMainForm and through a rendering step
 * that is cancelled before the dialog appears.
 */
#include "fonts/importfontcommand.h"

#include "app/mainform.h"
#include "editors/modal.h"
#include "fonts/fontbank.h"
#include "fonts/formimportfont.h"
#include "support/fontcontrols.h"
#include "support/heldwork.h"
#include "support/newimages.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace vorn;
using vorn::test::fontControl;
using vorn::test::onNextModal;

namespace {

struct ImportFontCommandTest : ::testing::Test {
    test::ScriptedPrompts prompts;
    // Built once per test and reused by every run, so its model carries settings from one import
    // to the next.
    TFormImportFont dlg{prompts};
    // The images start in colour mode, so imports land in the flashcolor banks unless a test
    // switches mode.
    std::unique_ptr<FlashState> s = test::newImages(kModeColor);
    EditorHooks hooks{*s};
    FontSelection sel;
    // One flag per size index 0 to 3, handed by reference so the command can set it; size index 4
    // has no slot here, which is why that call below passes early[0].
    std::array<bool, 4> early{};

    // Runs the command for size index si; `act` works the dialog, then OK or Cancel ends it.
    bool run(int si, bool ok, std::function<void(TFormImportFont&)> act = {}) {
        // The handler is registered before the command runs because the command blocks in the
        // modal dialog; the handler fires once the dialog is shown.
        onNextModal<TFormImportFont>([ok, act](TFormImportFont* d) {
            if (act) act(*d);
            (ok ? d->bOK : d->bCancel)->click();
        });
        // The command returns true only when OK ends the dialog, and it may set early[si].
        return sbImportFontClick(hooks, sel, si, dlg, early[std::size_t(si)]);
    }
    // Selects the grid cell at row 1, column code, which is the cell for that glyph code.
    static void select(TFormImportFont& d, int code) { d.sg->setCurrentCell(1, code); }
};

template <class Font>
QByteArray bankBytes(const Font& f) {
    // A raw copy of the bank's bytes, so whole banks can be compared before and after an import.
    return QByteArray(reinterpret_cast<const char*>(&f), sizeof f);
}

}  // namespace

TEST_F(ImportFontCommandTest, OkFillsTheCurrentBankWithPicturesAndWidths) {
    // Size index 2 edits bank 1 with glyph 65 selected; the checks expect bank 1 to change and
    // bank 0 to stay.
    sel.EditFontBank[2] = 1;
    sel.EditFont[2] = 65;
    const QByteArray bank0 = bankBytes(s->flashcolor.font32[0]);
    QString caption;
    ASSERT_TRUE(run(2, true, [&](TFormImportFont& d) {
        caption = d.lFontSize->text();
        select(d, 65);
        d.edSign->setText(QStringLiteral(" "));
        d.adjustButton(QStringLiteral("bFontNeg"))->click();  // a blank turned all black
    }));
    EXPECT_EQ(caption, QStringLiteral("32x32"));
    EXPECT_TRUE(early[2]);
    const sfont32& b = s->flashcolor.font32[1];
    // The space sign gets width 1, while the all-black glyph 65 reports 33, one more than the
    // bank's 32 columns.
    EXPECT_EQ(b.width[32], 1);  // the blank space
    EXPECT_EQ(b.width[65], 33);
    for (int y = 0; y < 32; ++y) EXPECT_EQ(glyphRow(b, 65, y), 0xFFFFFFFFu);
    // Every glyph holds its picture: black pixels lit, white ones clear.
    const QImage& pic = dlg.model().FontBmps[66];
    ASSERT_EQ(pic.size(), QSize(32, 32));
    int lit = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool black = pic.pixelColor(x, y) == Qt::black;
            EXPECT_EQ(glyphPixel(b, 66, x, y), black);
            lit += black;
        }
    EXPECT_GT(lit, 30);
    EXPECT_EQ(b.width[66], glyphWidth(b, 66));
    EXPECT_EQ(bankBytes(s->flashcolor.font32[0]), bank0);  // other banks and images stay
    // Only the active colour-mode image is written, so the mono image's matching bank keeps zero
    // widths.
    EXPECT_EQ(s->flashMono.font32[1].width[66], 0);
    EXPECT_EQ(sel.EditFont[2], 65);
    // The selected glyph stays 65, and importing does not mark the 32x32 fonts as edited.
    EXPECT_FALSE(s->EditedFont32);
}

TEST_F(ImportFontCommandTest, CancelOrCloseLeavesTheBankEvenAfterAnEarlierOk) {
    // The first OK import fills bank 0 of the 8x8 size and sets early[0]; its bytes become the
    // baseline.
    ASSERT_TRUE(run(0, true));
    const QByteArray after = bankBytes(s->flashcolor.font8[0]);
    EXPECT_FALSE(run(0, false, [](TFormImportFont& d) { d.adjustButton(QStringLiteral("bAllNeg"))->click(); }));
    EXPECT_EQ(bankBytes(s->flashcolor.font8[0]), after);
    // Closing the window instead of pressing a button must act like Cancel and drop the
    // adjustment.
    onNextModal<TFormImportFont>([](TFormImportFont* d) {
        d->adjustButton(QStringLiteral("bAllNeg"))->click();
        d->close();
    });
    EXPECT_FALSE(sbImportFontClick(hooks, sel, 0, dlg, early[0]));
    EXPECT_EQ(bankBytes(s->flashcolor.font8[0]), after);
}

TEST_F(ImportFontCommandTest, PresetsOnFirstUseAndAfterTheFlagIsCleared) {
    const FontImportModel& m = dlg.model();
    const struct {
        int si, sizeX, posX, posY, points;
    } presets[] = {{0, 7, -1, -1, 7}, {1, 8, -1, -4, 13}, {2, 26, -1, -6, 28}, {3, 40, -1, -12, 48}};
    for (const auto& p : presets) {
        sfont seen;
        // Cancel after reading glyph 100, so early stays false and every pass of the loop gets the
        // preset again.
        run(p.si, false, [&](TFormImportFont& d) { seen = d.model().Fonty[100]; });
        EXPECT_EQ(seen.SizeX, p.sizeX) << p.si;
        EXPECT_EQ(seen.PosX, p.posX) << p.si;
        EXPECT_EQ(seen.PosY, p.posY) << p.si;
        EXPECT_EQ(seen.FontSize, p.points) << p.si;
        EXPECT_FALSE(early[std::size_t(p.si)]);  // set by OK only
        EXPECT_EQ(m.FontBmps[100].size(), QSize(kFontSizes[p.si].n, kFontSizes[p.si].n));
    }

    // Two 8x8 imports with OK: the second opens with the settings the first left.
    ASSERT_TRUE(run(0, true, [](TFormImportFont& d) { d.adjustButton(QStringLiteral("bAllStepRight"))->click(); }));
    sfont seen;
    ASSERT_TRUE(run(0, true, [&](TFormImportFont& d) { seen = d.model().Fonty[100]; }));
    EXPECT_EQ(seen.PosX, 0);
    early[0] = false;  // a tab change
    run(0, false, [&](TFormImportFont& d) { seen = d.model().Fonty[100]; });
    EXPECT_EQ(seen.PosX, -1);
}

TEST_F(ImportFontCommandTest, ThroughTheMainWindowATabChangeBringsThePresetBack) {
    // HOME points at a temporary folder holding a Documents folder for the life of the main
    // window, and is put back afterwards.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    QDir(home.path()).mkdir(QStringLiteral("Documents"));
    {
        TMainForm main(*s, prompts);
        ASSERT_NE(&main.dialogs().FormImportFont, nullptr);
        const FontTab& tab8 = *main.findChild<FontTab*>(QStringLiteral("FontTab8"));
        auto importWith = [&](bool ok, std::function<void(TFormImportFont&)> act) {
            onNextModal<TFormImportFont>([ok, act](TFormImportFont* f) {
                act(*f);
                (ok ? f->bOK : f->bCancel)->click();
            });
            fontControl<QAbstractButton>(tab8, "sbImportFont")->click();
        };
        // bAllStepDown raises PosY by one, so glyph 9 goes from the preset -1 to 0, and the next
        // import must open with 0.
        importWith(true, [](TFormImportFont& f) { f.adjustButton(QStringLiteral("bAllStepDown"))->click(); });
        EXPECT_TRUE(main.importEarly(0));
        sfont seen;
        importWith(false, [&](TFormImportFont& f) { seen = f.model().Fonty[9]; });
        EXPECT_EQ(seen.PosY, 0);
        auto* pages = main.findChild<QTabWidget*>(QStringLiteral("MainPageControl"));
        // Switching to the 16 page and back to the 8 page clears the 8x8 early flag, so the preset
        // -1 returns.
        pages->setCurrentWidget(main.findChild<QWidget*>(QStringLiteral("tsFont16")));
        pages->setCurrentWidget(main.findChild<QWidget*>(QStringLiteral("tsFont8")));
        importWith(false, [&](TFormImportFont& f) { seen = f.model().Fonty[9]; });
        EXPECT_EQ(seen.PosY, -1);
    }
    qputenv("HOME", oldHome);
}

TEST_F(ImportFontCommandTest, EverySizeFillsItsBankInTheActiveMode) {
    // In dual mode, each import must land in flashDual while flashcolor stays as it was made.
    s->setColorMode(kModeDual);
    for (int si = 0; si < 4; ++si) {
        // Each size uses its last bank, kFontSizes[si].banks - 1; the checks below use banks 7, 3
        // and 1, so sizes 8, 16 and 64 have 8, 4 and 2 banks.
        sel.EditFontBank[std::size_t(si)] = kFontSizes[si].banks - 1;
        ASSERT_TRUE(run(si, true)) << si;
    }
    constexpr int I = 'I', W = 'W', M = 'M';
    EXPECT_EQ(s->flashDual.font8[7].width[I], glyphWidth(s->flashDual.font8[7], I));
    EXPECT_GT(s->flashDual.font16[3].width[W], 8);
    // Row 30 of the 64x64 M is drawn in the dual image but stays zero in the colour image.
    EXPECT_NE(s->flashDual.font64[1].data[M][30], 0u);
    EXPECT_EQ(s->flashcolor.font64[1].data[M][30], 0u);
    EXPECT_FALSE(sbImportFontClick(hooks, sel, 4, dlg, early[0]));  // no such size: nothing shown
}

TEST_F(ImportFontCommandTest, ACancelledOpeningRenderingLeavesBankDialogAndPresetAsTheyWere) {
    // The dialog is made to look like a 16x16 import, so any preset applied for the 64x64 run
    // would show in the checks.
    dlg.lFontSize->setText(QStringLiteral("16x16"));
    const QByteArray settings = ifntBytes(dlg.model().Fonty);
    const QByteArray bank = bankBytes(s->flashcolor.font64[0]);
    bool shown = false;
    // Polls every 5 ms. If the dialog ever becomes visible, it records that and presses OK, so a
    // failing test cannot hang.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!dlg.isVisible()) return;
        shown = true;
        dlg.bOK->click();
    });
    watch.start();
    // HeldWork answers the work dialog with Cancel; exactly one such dialog must appear, for the
    // rendering that comes before the import dialog.
    test::HeldWork hold;
    hold.onDialog(test::HeldWork::pressCancel);
    EXPECT_FALSE(sbImportFontClick(hooks, sel, 3, dlg, early[3]));
    EXPECT_EQ(hold.dialogs, 1);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(early[3]);
    EXPECT_EQ(ifntBytes(dlg.model().Fonty), settings);  // not preset for 64x64
    EXPECT_EQ(dlg.model().FontSize, 16);
    EXPECT_EQ(dlg.lFontSize->text(), QStringLiteral("16x16"));
    EXPECT_EQ(bankBytes(s->flashcolor.font64[0]), bank);
}
