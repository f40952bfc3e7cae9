/*
 * Tests the keyboard page at start-up and on its own. The window must build a KeyboardTab inside
 * tsKeyboard, holding the Devanagari cluster table, yet never show any of it. Its keyboard dialog
 * must belong to the window, and the tab's cluster button and vowel key field must act as a user
 * sees them. The start-up tests use MainWindowTest, which builds the window on the first call to
 * form(); the last two tests build a bare KeyboardTab with no window.
 */
#include "keyboard/keyboardtab.h"

#include "keyboard/formkeyboard.h"
#include "support/controls.h"
#include "support/mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

using namespace vorn;
using vorn::test::control;

namespace {

struct KeyboardStartUp : test::MainWindowTest {};

}  // namespace

TEST_F(KeyboardStartUp, GloskaIsBuiltAndTheKeyboardPageStaysHidden) {
    KeyboardTab* tab = child<KeyboardTab>("KeyboardTab");
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(child("tsKeyboard")->isAncestorOf(tab));
    const GloskaTable expected = GloskaDevanagariSet();
    // Each of the kGloskaRows rows must match a freshly built GloskaDevanagariSet in key, control
    // and character.
    for (int i = 0; i < kGloskaRows; ++i) {
        EXPECT_EQ(tab->gloska()[std::size_t(i)].key, expected[std::size_t(i)].key);
        EXPECT_EQ(tab->gloska()[std::size_t(i)].control, expected[std::size_t(i)].control);
        EXPECT_EQ(tab->gloska()[std::size_t(i)].devanagari, expected[std::size_t(i)].devanagari);
    }
    // Row 59 is also pinned to a fixed literal, so a change made to the set itself still fails
    // here.
    EXPECT_EQ(tab->gloska()[59].devanagari, QStringLiteral("\u0937"));
    const QImage vowel = control<QLabel>(*tab, "ImgVowel")->pixmap().toImage();
    EXPECT_EQ(vowel.size(), QSize(16, 16));
    EXPECT_EQ(vowel.pixelColor(7, 7), QColor(Qt::white));
    EXPECT_EQ(control<QComboBox>(*tab, "cbVowel")->currentText(), "Fonts 16x16 bank 2");
    EXPECT_EQ(control<QTableWidget>(*tab, "sgKey")->item(0, 0), nullptr);  // the clusters stay out of every grid

    // Visit every tab a user can reach: nothing of the keyboard page is ever on screen.
    form().show();
    auto* pages = child<QTabWidget>("MainPageControl");
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(child("tsKeyboard"))));
    // Only tabs shown in the bar are selected, since those are the ones a user can reach.
    for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabVisible(i)) continue;
        pages->setCurrentIndex(i);
        // Lets the page switch and its show events settle before visibility is checked.
        QApplication::processEvents();
        EXPECT_FALSE(tab->isVisible());
        for (const QWidget* w : tab->findChildren<QWidget*>())
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    }

    // Keys and the wheel step from page to page: they pass the hidden pages by.
    QTabBar* bar = pages->tabBar();
    const auto stepWheel = [bar](int delta) {
        const QPointF at(5, 5);
        // The wheel event goes straight to the tab bar at local point (5, 5) and its global
        // position; a delta of 120 is one notch, and its sign picks the direction.
        QWheelEvent e(at, bar->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &e);
    };
    const std::function<void()> steps[] = {
        [&] { QTest::keyClick(pages, Qt::Key_Tab, Qt::ControlModifier); },
        [&] { QTest::keyClick(pages, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); },
        [&] { QTest::keyClick(bar, Qt::Key_Right); },
        [&] { QTest::keyClick(bar, Qt::Key_Left); },
        [&] { stepWheel(-120); },
        [&] { stepWheel(120); },
    };
    // Each way of stepping starts again from tsLogo and runs 2 × count presses, enough to wrap
    // past both ends; with 8 pages that is 16. The assert stops at the first press that lands on a
    // hidden page.
    for (std::size_t s = 0; s < std::size(steps); ++s) {
        pages->setCurrentWidget(child("tsLogo"));
        for (int n = 0; n < 2 * pages->count(); ++n) {
            steps[s]();
            ASSERT_TRUE(pages->isTabVisible(pages->currentIndex())) << "step " << s << ", press " << n;
        }
    }
    // Even after all the stepping, the keyboard tab is still off screen.
    EXPECT_FALSE(tab->isVisible());
}

TEST_F(KeyboardStartUp, KeyboardDialogIsCreatedOnceWithTheDevanagariCaps) {
    TFormKeyboard* d = &form().dialogs().FormKeyboard;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->parent(), &form());
    EXPECT_EQ(d->cbCharset->currentText(), "Polskie");
    // The dialog starts on "Polskie"; the key caps below are read only after the charset is
    // switched to DevanagariIndia.
    d->cbCharset->setCurrentIndex(TFormKeyboard::DevanagariIndia);
    EXPECT_EQ(d->KeyCap(18, kShift), QStringLiteral("\u0925"));
    EXPECT_EQ(d->KeyCap(kSpaceKey, kNoModifier), " ");
}

TEST(KeyboardTab, ClusterButtonCopiesTheWholeTable) {
    KeyboardTab tab;
    tab.Button1Click();
    const QTableWidget* sgKey = control<QTableWidget>(tab, "sgKey");
    // The grid has 400 rows, but row 231 has no item, so rows past the end of the table stay
    // empty.
    EXPECT_EQ(sgKey->rowCount(), 400);
    EXPECT_EQ(sgKey->columnCount(), kZbitkiColumns);
    EXPECT_EQ(sgKey->item(8, 0)->text(), QStringLiteral("\u0915\u094D\u0937\u094D\u092E"));
    EXPECT_EQ(sgKey->item(198, 9)->text(), "y");
    EXPECT_EQ(sgKey->item(198, 13)->text(), QStringLiteral("\u092F"));
    EXPECT_TRUE(sgKey->item(0, 4)->text().isEmpty());
    EXPECT_EQ(sgKey->item(231, 0), nullptr);
}

TEST(KeyboardTab, VowelKeyFieldShowsTheKeyAndItsModifiers) {
    KeyboardTab tab;
    QLineEdit* eVowelKey = control<QLineEdit>(tab, "eVowelKey");
    const QCheckBox* cbVowelShift = control<QCheckBox>(tab, "cbVowelShift");
    // The code label shows the character, its decimal value and its hex value: 65 is $41. The
    // Shift box follows the modifier held with the key.
    QTest::keyPress(eVowelKey, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(control<QLabel>(tab, "lVowelKeyCode")->text(), "\"A\" 65 $41");
    EXPECT_TRUE(cbVowelShift->isChecked());
    EXPECT_FALSE(control<QCheckBox>(tab, "cbVowelAlt")->isChecked());
    EXPECT_EQ(tab.vowelKey(), 65);
    eVowelKey->setText(QStringLiteral("xyz"));
    EXPECT_EQ(eVowelKey->text(), "y");  // more than one character: the second-to-last stays
    // A click on the field clears both the character and the modifier boxes.
    QTest::mouseClick(eVowelKey, Qt::LeftButton);
    EXPECT_TRUE(eVowelKey->text().isEmpty());
    EXPECT_FALSE(cbVowelShift->isChecked());
}
