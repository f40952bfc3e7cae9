/*
 * Tests the dialog that asks for a text and a font. ShowModals fills the labels from a TextFont
 * and runs the dialog modally. On OK it writes the chosen font back with the colour set to 0 and
 * keeps the edit text in myText. onNextModal queues a callback that drives the next modal
 * TFormGetText through its buttons, and ScriptedPrompts supplies the font dialog's answers from
 * its fonts queue. One dialog object is reused between showings, so its edit text carries over.
 */
#include "editors/textdialog.h"

#include "editors/modal.h"
#include "support/scriptedprompts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace vorn;
using vorn::test::onNextModal;

namespace {

// Serif at 12 points with the four style flags as given, so only the flags differ between cases.
QFont styled(bool bold, bool italic, bool underline, bool strike) {
    QFont f(QStringLiteral("Serif"));
    f.setPointSize(12);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    return f;
}

}  // namespace

TEST(TextDialog, StyleLineNamesOnlyTheExactStyleSets) {
    struct Case {
        bool bold, italic, underline, strike;
        const char* words;
    };
    // Single flags, and bold with italic, get words that each end with a space; any other mix,
    // such as bold with underline, leaves the words empty.
    const Case cases[] = {
        {false, false, false, false, ""},
        {true, false, false, false, "bold "},
        {false, true, false, false, "italic "},
        {true, true, false, false, "bold, italic "},
        {false, false, true, false, "underline "},
        {false, false, false, true, "strikeout "},
        {true, false, true, false, ""},
        {false, true, false, true, ""},
        {false, false, true, true, ""},
        {true, true, true, true, ""},
    };
    test::ScriptedPrompts prompts;
    TFormGetText dlg(prompts);
    for (const Case& c : cases) {
        TextFont font{styled(c.bold, c.italic, c.underline, c.strike), 0};
        // Cancel is enough, because the label is filled when the dialog is shown, before any
        // button is pressed.
        onNextModal<TFormGetText>([](TFormGetText* d) { d->btnCancel->click(); });
        dlg.ShowModals(font);
        EXPECT_EQ(dlg.LParam3->text(), QStringLiteral("Font style: ") + QLatin1String(c.words))
            << c.bold << c.italic << c.underline << c.strike;
    }
}

TEST(TextDialog, OkReturnsTheChosenFontInBlackAndTheText) {
    test::ScriptedPrompts prompts;
    QFont chosen(QStringLiteral("Serif"));
    chosen.setPointSize(20);
    chosen.setItalic(true);
    // The font dialog answers once, accepted, with this font.
    prompts.fonts.push_back({true, chosen});
    TFormGetText dlg(prompts);
    QFont start(QStringLiteral("Tahoma"));
    start.setPixelSize(11);
    TextFont font{start, 0x0000FF};  // red: a colour set elsewhere must not survive the dialog

    QString shownName, shownSize, shownStyle;
    onNextModal<TFormGetText>([&](TFormGetText* d) {
        // 11 pixels * 72 / 96 = 8.25 points, shown as 8.
        EXPECT_EQ(d->LParam2->text(), QStringLiteral("Font size : 8"));  // 11 pixels at 96 dpi
        EXPECT_EQ(d->tEdit->text(), QStringLiteral("Example text"));
        d->bChoiceFont->click();
        shownName = d->LParam1->text();
        shownSize = d->LParam2->text();
        shownStyle = d->LParam3->text();
        EXPECT_EQ(d->tEdit->font().pointSize(), 20);
        d->tEdit->setText(QStringLiteral("Hello"));
        d->bOK->click();
    });
    ASSERT_TRUE(dlg.ShowModals(font));
    EXPECT_TRUE(dlg.choice);
    EXPECT_EQ(dlg.myText, QStringLiteral("Hello"));
    // The chosen font replaces the caller's font, and the colour becomes black whatever it was
    // before.
    EXPECT_EQ(font.font, chosen);
    EXPECT_EQ(font.color, 0x000000u);
    EXPECT_EQ(shownName, QStringLiteral("Font name : ") + chosen.family());
    EXPECT_EQ(shownSize, QStringLiteral("Font size : 20"));
    EXPECT_EQ(shownStyle, QStringLiteral("Font style: italic "));

    // The edit keeps its text for the next showing.
    onNextModal<TFormGetText>([](TFormGetText* d) {
        EXPECT_EQ(d->tEdit->text(), QStringLiteral("Hello"));
        d->bOK->click();
    });
    EXPECT_TRUE(dlg.ShowModals(font));
}

TEST(TextDialog, OkWithAnEmptyEditReturnsTrueAndAnEmptyText) {
    test::ScriptedPrompts prompts;
    TFormGetText dlg(prompts);
    // OK must overwrite this value even when the edit is empty.
    dlg.myText = QStringLiteral("old");
    TextFont font;
    onNextModal<TFormGetText>([](TFormGetText* d) {
        d->tEdit->clear();
        d->bOK->click();
    });
    EXPECT_TRUE(dlg.ShowModals(font));
    EXPECT_TRUE(dlg.myText.isEmpty());
}

TEST(TextDialog, CancelAndAnyOtherCloseChangeNothingAtTheCaller) {
    test::ScriptedPrompts prompts;
    QFont other(QStringLiteral("Serif"));
    other.setPointSize(30);
    prompts.fonts.push_back({true, other});
    TFormGetText dlg(prompts);
    QFont start(QStringLiteral("Tahoma"));
    start.setPixelSize(11);
    TextFont font{start, 0x00FF00};
    const TextFont before = font;

    // Cancelling after a font was picked leaves the caller's font and colour as they were.
    onNextModal<TFormGetText>([](TFormGetText* d) {
        d->bChoiceFont->click();
        d->btnCancel->click();
    });
    EXPECT_FALSE(dlg.ShowModals(font));
    EXPECT_EQ(font.font, before.font);
    EXPECT_EQ(font.color, before.color);

    // Closing the window any other way also returns false and clears choice.
    onNextModal<TFormGetText>([](TFormGetText* d) { d->close(); });
    EXPECT_FALSE(dlg.ShowModals(font));
    EXPECT_FALSE(dlg.choice);

    // A cancelled font dialog leaves the working font.
    onNextModal<TFormGetText>([&](TFormGetText* d) {
        d->bChoiceFont->click();  // no scripted font left: cancelled
        EXPECT_EQ(d->workingFont().font, start);
        d->bOK->click();
    });
    EXPECT_TRUE(dlg.ShowModals(font));
    EXPECT_EQ(font.font, start);
    EXPECT_EQ(font.color, 0x000000u);
}

TEST(TextDialog, WindowHasNoCloseBox) {
    test::ScriptedPrompts prompts;
    TFormGetText dlg(prompts);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Enter text and choice font"));
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
}
