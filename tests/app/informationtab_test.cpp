/*
 * Drives the Information tab on its own, with no main window: a state reset to fresh images,
 * scripted prompts and editor hooks. A probe registered as the logo editor counts refreshes and
 * records the summary values and sync-hold count at each one. Choices are made the way a user
 * makes them, by setting the index and then emitting `activated`. Calls to `selectType` and plain
 * index changes act as selections from code and must run nothing. The cases cover the start-up
 * summary, the type switch and its gray fallback, per-record pixel sizes, exact combo lookups,
 * version and language lines, and the Button2 layout listing.
 */
#include "app/informationtab.h"

#include "image/newimage.h"
#include "support/controls.h"
#include "support/recordingeditor.h"
#include "support/scriptedprompts.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace vorn;
using vorn::test::control;

namespace {

// With the default split, an empty editor gives a list holding one empty string, not an empty
// list.
QStringList lines(const QPlainTextEdit* m) { return m->toPlainText().split(u'\n'); }

struct InfoFixture : ::testing::Test {
    std::unique_ptr<FlashState> s = FlashState::create();
    test::ScriptedPrompts prompts;
    // The hooks are bound to the same state the tab changes, so refreshes reach the probe
    // registered on them.
    EditorHooks hooks{*s};
    std::unique_ptr<InformationTab> tab;
    int refreshes = 0;
    QStringList valuesAtRefresh;
    // -1 means no refresh has run yet.
    int holdsAtRefresh = -1;
    // Captures the summary at the moment of each refresh, so a test can prove the summary was
    // rebuilt before the editor ran.
    test::RefreshProbe probe{[this] {
        ++refreshes;
        valuesAtRefresh = lines(control<QPlainTextEdit>(*tab, "memoInfR"));
        holdsAtRefresh = s->syncHolds;
    }};

    void SetUp() override {
        // Images are reset before the tab is built, so the tab starts from fresh records.
        resetAllImages(*s);
        tab = std::make_unique<InformationTab>(prompts, hooks);
        // Registered after the tab is built, so `refreshes` counts only what the tests trigger.
        hooks.registerEditor(EditorRole::Logo, &probe);
    }
    // A user's choice: the combo changes, then `activated`.
    static void choose(QComboBox* c, int index) {
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    // `findText` gives -1 for a text the combo lacks, and `choose` passes that on unchanged.
    static void chooseText(QComboBox* c, const QString& text) { choose(c, c->findText(text)); }
    QStringList values() const { return lines(control<QPlainTextEdit>(*tab, "memoInfR")); }
};

}  // namespace

TEST_F(InfoFixture, StartUpSummaryAndSelections) {
    // Before the first showing, the X combo has no selection yet while Y and Type already do.
    EXPECT_EQ(control<QComboBox>(*tab, "ccPixX")->currentIndex(), -1);
    EXPECT_EQ(control<QComboBox>(*tab, "ccPixY")->currentText(), QStringLiteral("16"));
    EXPECT_EQ(control<QComboBox>(*tab, "ccColor")->currentText(), QStringLiteral("7 color RGB"));
    // Memo1 still holds only its placeholder text.
    EXPECT_EQ(lines(control<QPlainTextEdit>(*tab, "Memo1")), QStringList{"Memo1"});

    tab->show();  // the first showing builds the summary
    EXPECT_EQ(lines(control<QPlainTextEdit>(*tab, "memoInfL")),
              (QStringList{"Version :", "Firmware :", "Language :", "Effects :", "Playlist :", "Font 8x8 :",
                           "Font 16x16 :", "Font 32x32 :", "Font 64x64 :", "Logos :", "Animations :", "Flash size :"}));
    EXPECT_EQ(values(),
              (QStringList{"1.00", "1.00", "English", "256", "128", "8", "4", "2", "2", "24", "10", "921520"}));
    EXPECT_EQ(control<QComboBox>(*tab, "ccPixX")->currentText(), QStringLiteral("32"));
    EXPECT_EQ(control<QComboBox>(*tab, "ccPixY")->currentText(), QStringLiteral("16"));
    EXPECT_EQ(control<QComboBox>(*tab, "ccColor")->currentText(), QStringLiteral("7 color RGB"));
    // Showing the tab rebuilds the summary but refreshes no editor.
    EXPECT_EQ(refreshes, 0);
}

TEST_F(InfoFixture, TypeChoices) {
    struct Case {
        int item;
        ColorMode mode;
        const char* logos;
        const char* anims;
        const char* size;
    };
    // Items 0, 1 and 2 select mono, dual and colour; item 4 also selects colour. Each row holds
    // the last three summary values (logos, animations, flash size) for that mode.
    const Case cases[] = {{0, kModeMono, "64", "30", "913488"},
                          {1, kModeDual, "40", "15", "929768"},
                          {2, kModeColor, "24", "10", "921520"},
                          {4, kModeColor, "24", "10", "921520"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Taken before each choice, so every choice must add exactly one refresh.
        const int before = refreshes;
        choose(control<QComboBox>(*tab, "ccColor"), c.item);
        EXPECT_EQ(s->colorMode(), c.mode);
        EXPECT_EQ(refreshes, before + 1);
        // The summary was rebuilt before the refresh ran.
        ASSERT_EQ(valuesAtRefresh.size(), 12);
        EXPECT_EQ(valuesAtRefresh.mid(9), (QStringList{c.logos, c.anims, c.size}));
        // The refresh ran inside at least one sync hold.
        EXPECT_GT(holdsAtRefresh, 0);
        EXPECT_EQ(control<QComboBox>(*tab, "ccColor")->currentIndex(), c.item);
    }
    // Each record's Color after all four choices; the colour record ends at 4 because item 4 came
    // last.
    EXPECT_EQ(s->flashMono.Color, 0);
    EXPECT_EQ(s->flashDual.Color, 1);
    EXPECT_EQ(s->flashcolor.Color, 4);  // "7 Color RBG" stays in colour mode
    // Every hold taken during the switches has been released.
    EXPECT_EQ(s->syncHolds, 0);
    EXPECT_TRUE(prompts.reports.isEmpty());
}

TEST_F(InfoFixture, GrayIsRefusedAndFallsBackToMono) {
    // A non-standard mono Color, so the fallback's reset to 0 is visible.
    s->flashMono.Color = 9;
    s->EditedFont16 = true;
    choose(control<QComboBox>(*tab, "ccColor"), 3);
    // Item 3 is refused with one report and falls back to the mono item. Mono Color goes from 9 to
    // 0, and the colour record keeps its start-up 2. The edited flag stays set, one refresh runs,
    // and the summary shows mono's 64 logos.
    EXPECT_EQ(prompts.reports, QStringList{"This mode is not useable!"});
    EXPECT_EQ(control<QComboBox>(*tab, "ccColor")->currentText(), QStringLiteral("Monochrome (R)"));
    EXPECT_EQ(s->colorMode(), kModeMono);
    EXPECT_EQ(s->flashMono.Color, 0);
    EXPECT_EQ(s->flashcolor.Color, 2);
    EXPECT_TRUE(s->EditedFont16);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(values()[9], QStringLiteral("64"));
}

TEST_F(InfoFixture, SelectionFromCodeRunsNothing) {
    // Selections from code: `selectType` and a plain index change alter only the combos. The mode
    // stays colour, LedX stays 32 and no refresh runs.
    tab->selectType(0);
    control<QComboBox>(*tab, "ccPixX")->setCurrentIndex(8);
    EXPECT_EQ(control<QComboBox>(*tab, "ccColor")->currentIndex(), 0);
    EXPECT_EQ(s->colorMode(), kModeColor);
    EXPECT_EQ(s->flashcolor.LedX, 32);
    EXPECT_EQ(refreshes, 0);
    tab->selectType(4);
    EXPECT_EQ(control<QComboBox>(*tab, "ccColor")->currentText(), QStringLiteral("7 Color RBG"));
    // For an index past the last item the combo ends with no selection.
    tab->selectType(7);  // no such item
    EXPECT_EQ(control<QComboBox>(*tab, "ccColor")->currentIndex(), -1);
}

TEST_F(InfoFixture, PixelsAreStoredPerRecord) {
    // In dual mode the sizes go into the dual record alone; mono and colour keep 32.
    choose(control<QComboBox>(*tab, "ccColor"), 1);
    chooseText(control<QComboBox>(*tab, "ccPixX"), QStringLiteral("160"));
    chooseText(control<QComboBox>(*tab, "ccPixY"), QStringLiteral("64"));
    EXPECT_EQ(s->flashDual.LedX, 160);
    EXPECT_EQ(s->flashDual.LedY, 64);
    EXPECT_EQ(s->flashMono.LedX, 32);
    EXPECT_EQ(s->flashcolor.LedX, 32);
    // The one refresh is the dual mode switch's.
    EXPECT_EQ(refreshes, 1);  // a size change refreshes nothing
    EXPECT_FALSE(s->anyEdited());

    // Each mode switch reloads both size combos from the record of the mode just chosen.
    choose(control<QComboBox>(*tab, "ccColor"), 0);
    EXPECT_EQ(control<QComboBox>(*tab, "ccPixX")->currentText(), QStringLiteral("32"));
    EXPECT_EQ(control<QComboBox>(*tab, "ccPixY")->currentText(), QStringLiteral("16"));
    choose(control<QComboBox>(*tab, "ccColor"), 1);
    EXPECT_EQ(control<QComboBox>(*tab, "ccPixX")->currentText(), QStringLiteral("160"));
    EXPECT_EQ(control<QComboBox>(*tab, "ccPixY")->currentText(), QStringLiteral("64"));

    // A value the combo does not list selects nothing; a text that is no number stores nothing.
    s->flashDual.LedX = 33;
    // Showing again reads LedX 33, which is not listed, so X ends with no selection.
    tab->tsInformationShow();
    EXPECT_EQ(control<QComboBox>(*tab, "ccPixX")->currentIndex(), -1);
    control<QComboBox>(*tab, "ccPixX")->addItem(QStringLiteral("wide"));
    chooseText(control<QComboBox>(*tab, "ccPixX"), QStringLiteral("wide"));
    // "wide" parses to no number, so the 33 in the record stays.
    EXPECT_EQ(s->flashDual.LedX, 33);
}

TEST_F(InfoFixture, PixIndexIsExactAndLastWins) {
    // Lookups match the text exactly: 160 sits at index 8, while " 32" with a space and "08" with
    // a leading zero both give -1.
    EXPECT_EQ(tab->GetPixXIndex(QStringLiteral("160")), 8);
    EXPECT_EQ(tab->GetPixXIndex(QStringLiteral(" 32")), -1);
    EXPECT_EQ(tab->GetPixYIndex(QStringLiteral("08")), -1);
    // With a second "16" appended, the lookup returns the later index 8, so the last match wins.
    control<QComboBox>(*tab, "ccPixY")->addItem(QStringLiteral("16"));
    EXPECT_EQ(tab->GetPixYIndex(QStringLiteral("16")), 8);
}

TEST_F(InfoFixture, VersionAndLanguageLines) {
    struct Case {
        u8 subvers;
        u8 language;
        const char* version;
        const char* lang;
    };
    // The version is "1." followed by subvers as two hex digits: 10 gives 1.0A, 255 gives 1.FF,
    // 0x1B gives 1.1B. Language 1 and 2 have names, while 3 is shown as its number.
    const Case cases[] = {{10, 1, "1.0A", "Polski"}, {255, 2, "1.FF", "Hindi"}, {0x1B, 3, "1.1B", "3"}};
    for (const Case& c : cases) {
        s->flashcolor.subvers = c.subvers;
        s->flashcolor.language = c.language;
        // Firmware 12 is shown as "12.00".
        s->flashcolor.firmware = 12;
        tab->tsInformationShow();
        EXPECT_EQ(values()[0], QLatin1String(c.version));
        EXPECT_EQ(values()[1], QStringLiteral("12.00"));
        EXPECT_EQ(values()[2], QLatin1String(c.lang));
    }
}

TEST_F(InfoFixture, FlashAddsListingOnceAfterTwoPresses) {
    // Two presses leave exactly one listing in Memo1, replacing its placeholder.
    control<QPushButton>(*tab, "Button2")->click();
    control<QPushButton>(*tab, "Button2")->click();
    // In the two lower parts each line is offset, size, declaration, and each offset is the
    // previous offset plus the previous size. For example 9 + 69120 = 69129, and in the last part
    // 897096 + 73776 = 970872. The mono part lists offsets only.
    const QStringList expected = {
        "FlasMono",
        "0\tversion     : uint8;",
        "9\teffect      : array [0..255] of seffect;",
        "69129\tplaylist    : array [0..127] of splaylist;",
        "70410\tfont8       : array [0..cfont8-1] of sfont8;",
        "95018\tfont16      : array [0..cfont16-1] of sfont16;",
        "131900\tfont32      : array [0..cfont32-1] of sfont32;",
        "199496\tfont64      : array [0..cfont64-1] of sfont64;",
        "463704\tlogo        : array [0..23] of slogoMono;",
        "529368\tanim        : array [0..AnimsMono-1] of sanimMono;",
        "",
        "FlashColor",
        "0\t9\tversion     : uint8;",
        "9\t69120\teffect      : array [0..255] of seffect;",
        "69129\t1281\tplaylist    : array [0..127] of splaylist;",
        "70410\t24608\tfont8       : array [0..cfont8-1] of sfont8;",
        "95018\t36882\tfont16      : array [0..cfont16-1] of sfont16;",
        "131900\t67596\tfont32      : array [0..cfont32-1] of sfont32;",
        "199496\t264208\tfont64      : array [0..cfont64-1] of sfont64;",
        "463704\t73776\tlogo        : array [0..23] of slogocolor;",
        "FlashColorWLT",
        "0\t18\tversion     : uint8;",
        "18\t24\thost        : array [1..24] of uint8;",
        "42\t4054\tWyrownanie  : array [1..4096-42] of uint8;",
        "4096\t131072\tFlashROM    : array [1..128*1024] of uint8;",
        "135168\t122880\tScreen1     : array [1..3,1..1280,1..32] of uint8;",
        "258048\t122880\tScreen2     : array [1..3,1..1280,1..32] of uint8;",
        "380928\t122880\tScreen3     : array [1..3,1..1280,1..32] of uint8;",
        "503808\t24608\tfont8       : array [0..7] of sfont8;",
        "528416\t36880\tfont16      : array [0..3] of sfont16;",
        "565296\t67592\tfont32      : array [0..1] of sfont32;",
        "632888\t264208\tfont64      : array [0..1] of sfont64;",
        "897096\t73776\tlogo        : array [0..23] of slogocolor;",
        "970872\t76808\tlogo        : array [0..1] of slogoanim;",
    };
    EXPECT_EQ(lines(control<QPlainTextEdit>(*tab, "Memo1")), expected);
    // The 34 expected lines match the document's block count, so no extra empty block follows the
    // last line.
    EXPECT_EQ(control<QPlainTextEdit>(*tab, "Memo1")->document()->blockCount(), 34);
}
