#include "fonts/formgenerator.h"

#include "editors/modal.h"
#include "fonts/fontbank.h"
#include "support/mainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct FormGeneratorTest : test::MainWindowTest {
    void SetUp() override {
        test::MainWindowTest::SetUp();
        form();
    }

    // Chooses the menu item with `tag`; `act` runs while the dialog is open, then it closes.
    template <class F>
    void exportBank(int tag, F act) {
        QAction* item = action(QStringLiteral("exp_fnt_%1").arg(tag).toLatin1().constData());
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        bool opened = false;
        test::onNextModal<TFormGenerator>([&](TFormGenerator* d) {
            opened = true;
            act(*d);
            d->reject();
        });
        item->trigger();
        EXPECT_TRUE(opened);
    }
};

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

}  // namespace

TEST_F(FormGeneratorTest, MenuItemShowsTheBankAndCopiesItRangeKeptBetweenShowings) {
    TFormGenerator* dialog = &w->dialogs().FormGenerator;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent(), w.get());
    EXPECT_EQ(dialog->windowTitle(), "Generator");
    EXPECT_EQ(dialog->rgPrzedzial->title(), "Przedział");
    QStringList items;
    for (QAbstractButton* b : dialog->rgPrzedzialItems->buttons()) items << b->text();
    EXPECT_EQ(items, QStringList({"256 znaków", " 0 -> 128", "32 -> 128"}));
    EXPECT_EQ(dialog->btnGenerate->text(), "Generuj i kopiuj do schowka");
    EXPECT_TRUE(dialog->btnGenerate->isDefault());
    EXPECT_TRUE(dialog->Memo1->isReadOnly());

    sfont16& bank2 = s->flashcolor.font16[1];
    setGlyphRow(bank2, 65, 0, 0x8001);
    bank2.sizeY = 16;
    QGuiApplication::clipboard()->clear();

    // First showing: all 256 codes of 16x16 bank 2.
    exportBank(162, [&](TFormGenerator& d) {
        const QString want = ToTextFont(bank2, 2, 0, 255);
        EXPECT_EQ(d.rgPrzedzialItems->checkedId(), 0);
        EXPECT_EQ(clipboardText(), want);
        // The memo shows the same text; its plain-text view turns the no-break space of
        // code 160 into a blank.
        EXPECT_EQ(d.Memo1->toPlainText(), QString(want).replace(QChar::Nbsp, u' '));
        EXPECT_TRUE(d.Memo1->toPlainText().contains("\t// Pos: 65 ASCII: A\n\ts X _ _ _ _ _ _ _ _ _ _ _ _ _ _ X ,\n"));

        // The range radio changes only the range; the button writes and copies again.
        d.rgPrzedzialItems->button(2)->click();
        EXPECT_EQ(clipboardText(), want);
        setGlyphRow(bank2, 65, 0, 0x0001);
        d.btnGenerate->click();
        const QString again = ToTextFont(bank2, 2, 32, 127);
        EXPECT_EQ(clipboardText(), again);
        EXPECT_EQ(d.Memo1->toPlainText(), again);
    });

    // Second showing, another size and bank: the range "32 -> 128" is still chosen.
    exportBank(641, [&](TFormGenerator& d) {
        EXPECT_EQ(d.rgPrzedzialItems->checkedId(), 2);
        const QString want = ToTextFont(s->flashcolor.font64[0], 1, 32, 127);
        EXPECT_EQ(clipboardText(), want);
        EXPECT_EQ(d.Memo1->toPlainText(), want);
    });
    EXPECT_TRUE(script.reports.isEmpty());
}
