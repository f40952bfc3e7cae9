// The font tabs inside the main window: their pages, the refresh after an image load,
// the all-fonts menu commands, and a glyph edit travelling into a saved image file.
#include "editors/modal.h"
#include "editors/pixeleditor.h"
#include "fonts/fonttabs.h"
#include "fonts/formimportfont.h"
#include "keyboard/formkeyboard.h"
#include "support/filebytes.h"
#include "support/fontcontrols.h"
#include "support/mainwindow.h"
#include "support/newimages.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstddef>

using namespace vorn;

namespace {

using test::fileWith;
using test::fontControl;
using test::heightBox;
using test::readAll;

// SetUp calls form() after the main window setup, so the font tabs exist before any test body
// looks them up.
struct FontMainTest : test::MainWindowTest {
    void SetUp() override {
        test::MainWindowTest::SetUp();
        form();
    }
    // The font tabs are found among the form's children; tab(si) gives the editor for size index
    // 0..3.
    FontTabs& tabs() { return *form().findChild<FontTabs*>(); }
    FontTab& tab(int si) { return *tabs().tab(si); }
    QString path(const QString& name) const { return home.filePath(name); }
    // Samples the 450-pixel editor picture at the centre of cell (x, y). For n = 32 and x = 2 that
    // is 5 * 450 / 64 = 35, inside the third cell of about 14 pixels.
    bool shownLit(FontTab& t, int x, int y) {
        const int n = t.n();
        return t.picture().pixel((2 * x + 1) * 450 / (2 * n), (2 * y + 1) * 450 / (2 * n)) == kGlyphLit;
    }
};

}  // namespace

TEST_F(FontMainTest, EachTabOnItsPageAndTheDialogsInTheProgramFolder) {
    // Each size's editor must sit on its own page, and its height box must show the cell size in a
    // fresh image. The file dialogs must start in the program's folder.
    const QWidget* pages[4] = {child("tsFont8"), child("tsFont16"), child("tsFont32"), child("tsFont64")};
    for (int si = 0; si < 4; ++si) {
        EXPECT_EQ(tab(si).parentWidget(), pages[si]);
        EXPECT_EQ(heightBox(tab(si))->value(), tab(si).n());
    }
    EXPECT_EQ(tabs().fileDialogs().startDir, w->myPath());
    EXPECT_TRUE(action("Allfontstofile1")->isEnabled());
    EXPECT_TRUE(action("FiletoFonts1")->isEnabled());
    EXPECT_FALSE(s->anyEdited());
}

TEST_F(FontMainTest, OpenFlashRedrawsEveryFontTabAndItsHeightBox) {
    auto other = test::newImages(kModeColor);
    setGlyphPixel(other->flashcolor.font8[0], 0, 2, 3, true);
    setGlyphPixel(other->flashcolor.font64[1], 66, 40, 50, true);
    other->flashcolor.font32[0].sizeY = 9;
    // The other image set is written as a colour flash file, so opening it brings font data that
    // the tabs must redraw.
    const QString file = fileWith(path(QStringLiteral("a.fvfc")), activeImageBytes(*other));

    // A current bank and glyph are chosen on the 64x64 tab and a font edit is marked, so the test
    // can check that opening keeps both. The script supplies one yes answer and the file.
    w->fontSelection().EditFontBank[3] = 1;
    w->fontSelection().EditFont[3] = 66;
    s->EditedFont8 = true;
    script.answers = {true};
    script.files = {file};
    w->commands().mnOpenFlashClick();
    EXPECT_TRUE(shownLit(tab(0), 2, 3));
    EXPECT_TRUE(shownLit(tab(3), 40, 50));
    EXPECT_EQ(heightBox(tab(2))->value(), 9);
    EXPECT_TRUE(s->EditedFont8) << "Open Flash clears no font flag";
    EXPECT_EQ(w->fontSelection().EditFont[3], 66) << "the current glyph stays";
}

TEST_F(FontMainTest, AGlyphEditReachesTheSavedImageExactlyThere) {
    const QString before = path(QStringLiteral("before.fvfc")), after = path(QStringLiteral("after.fvfc"));
    script.files = {before};
    w->commands().mnSaveFlashAsClick();

    FontTab& t = tab(2);                                         // 32x32
    fontControl<QTableWidget>(t, "sgF")->setCurrentCell(66, 1);  // bank 1, glyph 66
    // At 451 / 32 = 14 screen pixels per cell, the click at 73, 101 lands three pixels into column
    // index 5 and row index 7.
    const int cell = 451 / 32;
    t.ImgMouseDown({Qt::LeftButton, {}, false}, 5 * cell + 3, 7 * cell + 3);  // column 6, row 8
    ASSERT_TRUE(s->EditedFont32);
    script.files = {after};
    w->commands().mnSaveFlashAsClick();
    EXPECT_FALSE(s->EditedFont32);

    const QByteArray a = readAll(before), b = readAll(after);
    ASSERT_EQ(a.size(), 921520);
    ASSERT_EQ(b.size(), 921520);
    // Bank 1 of the 32x32 array starts one sfont32 after font32, and each row takes 4 bytes, so
    // glyph 66 row 7 starts (66 * 32 + 7) * 4 bytes into data.
    const std::size_t bank = offsetof(sflashColor, font32) + sizeof(sfont32);
    const std::size_t row = bank + offsetof(sfont32, data) + (66 * 32 + 7) * 4;
    const std::size_t widthByte = bank + offsetof(sfont32, width) + 66;
    QList<qsizetype> differ;
    // Every differing byte is collected, so any change outside the edited row and the width byte
    // fails the comparison below.
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) differ << i;
    // Column 6 is bit 26: the row's fourth byte (low byte first) gains 0x04; the width is 7.
    EXPECT_EQ(differ, QList<qsizetype>({qsizetype(widthByte), qsizetype(row + 3)}));
    EXPECT_EQ(std::uint8_t(b[qsizetype(row + 3)]), 0x04);
    EXPECT_EQ(std::uint8_t(b[qsizetype(widthByte)]), 7);
}

TEST_F(FontMainTest, ExportAndImportOfAllFonts) {
    setGlyphPixel(s->flashcolor.font16[3], 255, 15, 15, true);
    const QString file = path(QStringLiteral("f.faf"));
    script.files = {file};
    // The export is triggered through its menu action. It must write the 393288-byte file, report
    // its name and folder, and open one save dialog with these settings.
    action("Allfontstofile1")->trigger();
    EXPECT_EQ(readAll(file).size(), 393288);
    EXPECT_EQ(script.reports, QStringList{"Fonts saved to file f.faf, localized in " + home.path()});
    ASSERT_EQ(script.dialogs.size(), 1);
    EXPECT_EQ(script.dialogs[0].title, "Save flash all fonts");
    EXPECT_EQ(script.dialogs[0].filter, "Flash All Fonts (*.faf)|*.faf");
    EXPECT_EQ(script.dialogs[0].defaultExt, "*.faf");
    EXPECT_TRUE(script.dialogs[0].proposedName.isEmpty());
    EXPECT_EQ(script.dialogs[0].startDir, w->myPath());
    EXPECT_TRUE(script.dialogs[0].confirmOverwrite);

    // Into the mono image, with an unsaved edit that is not asked about and stays marked.
    s->setColorMode(kModeMono);
    s->EditedFont16 = true;
    w->fontSelection().EditFontBank[1] = 3;
    w->fontSelection().EditFont[1] = 255;
    s->flashMono.font16[3].sizeY = 7;
    QByteArray bytes = readAll(file);
    // The file's layout matches sfonts, so this offset is bank 3's sizeY in the 16x16 array.
    // Writing 12 there lets the height box show that the import was read.
    bytes[qsizetype(offsetof(sfonts, font16) + 3 * sizeof(sfont16) + offsetof(sfont16, sizeY))] = 12;
    fileWith(file, bytes);
    script.files = {file};
    script.reports.clear();
    action("FiletoFonts1")->trigger();
    // No question is asked about the pending 16x16 edit, and the flag stays set after the import.
    EXPECT_TRUE(script.questions.isEmpty());
    EXPECT_EQ(script.reports, QStringList{"Fonts loaded from file f.faf, localized in " + home.path()});
    EXPECT_TRUE(glyphPixel(s->flashMono.font16[3], 255, 15, 15));
    EXPECT_TRUE(shownLit(tab(1), 15, 15)) << "the editors are refreshed";
    EXPECT_EQ(heightBox(tab(1))->value(), 12);
    EXPECT_TRUE(s->EditedFont16);
    EXPECT_EQ(script.dialogs[1].title, "Import all fonts");

    // A file one byte short is refused and changes nothing.
    const QString bad = path(QStringLiteral("short.faf"));
    // The file is one byte short of 393288. The pixel cleared before the import stays cleared, the
    // refusal is shown as a report rather than an error, and the dialog proposes the previous file
    // name.
    fileWith(bad, bytes.left(393287));
    setGlyphPixel(s->flashMono.font16[3], 255, 15, 15, false);
    script.files = {bad};
    script.reports.clear();
    action("FiletoFonts1")->trigger();
    EXPECT_EQ(script.reports,
              QStringList{"I don't think it was correct flash. Sorry. Try another file or other color type."});
    EXPECT_FALSE(glyphPixel(s->flashMono.font16[3], 255, 15, 15));
    EXPECT_EQ(script.dialogs[2].proposedName, file) << "the dialog keeps its last name";
    EXPECT_TRUE(script.errors.isEmpty());
}

TEST_F(FontMainTest, KeyboardAndImportButtonsOpenTheirDialogs) {
    FontTab& t = tab(1);  // 16x16
    ASSERT_TRUE(fontControl<QAbstractButton>(t, "bFont")->isEnabled());
    ASSERT_TRUE(fontControl<QAbstractButton>(t, "sbImportFont")->isEnabled());

    bool keyboardShown = false;
    // The callback closes the keyboard dialog with Cancel, and the flag shows that the dialog was
    // opened.
    test::onNextModal<TFormKeyboard>([&](TFormKeyboard* k) {
        keyboardShown = true;
        k->btnCancel->click();
    });
    fontControl<QAbstractButton>(t, "bFont")->click();
    EXPECT_TRUE(keyboardShown);

    // A cancelled import changes no bank byte and leaves the preset flag unset.
    const QByteArray before = QByteArray(reinterpret_cast<const char*>(&s->flashcolor), sizeof s->flashcolor);
    bool importShown = false;
    test::onNextModal<TFormImportFont>([&](TFormImportFont* f) {
        importShown = true;
        f->bCancel->click();
    });
    fontControl<QAbstractButton>(t, "sbImportFont")->click();
    EXPECT_TRUE(importShown);
    EXPECT_FALSE(w->importEarly(1));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&s->flashcolor), sizeof s->flashcolor), before);

    // With OK the current bank of the size is replaced and the preset is kept.
    test::onNextModal<TFormImportFont>([](TFormImportFont* f) { f->bOK->click(); });
    fontControl<QAbstractButton>(t, "sbImportFont")->click();
    EXPECT_TRUE(w->importEarly(1));
    EXPECT_NE(QByteArray(reinterpret_cast<const char*>(&s->flashcolor.font16[0]), sizeof(sfont16)),
              before.mid(qsizetype(offsetof(sflashColor, font16)), qsizetype(sizeof(sfont16))));
    EXPECT_FALSE(s->EditedFont16);
}
