/*
 * Tests the font import dialog by driving its buttons, grid and sign edit, with a ScriptedPrompts
 * object that hands out queued files, fonts and answers and records the questions, file dialogs,
 * reports and errors it was shown. Each test gets a fresh dialog whose model `m` holds the
 * per-code settings `Fonty`, the rendered pictures `FontBmps` and the `ImportFont` flag. Expected
 * pictures come from `render`, which draws one glyph from its settings independently of the
 * dialog. HeldWork and the long-work hooks let tests cancel the progress dialog of a full
 * rendering, or make that rendering fail, and `onNextModal` closes each modal showing.
 */
#include "fonts/formimportfont.h"

#include "editors/modal.h"
#include "image/bitmap.h"
#include "support/heldwork.h"
#include "support/scriptedprompts.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <new>

using namespace vorn;
using vorn::test::HeldWork;
using vorn::test::onNextModal;

namespace {

using Pictures = std::array<QImage, kGlyphCodes>;

// Member order matters: `prompts` must exist before `dlg` is built from it, and `m` is a reference
// into `dlg`, so it has to follow `dlg`. `dir` holds the settings files the tests write and read.
struct FormImportFontTest : ::testing::Test {
    test::ScriptedPrompts prompts;
    TFormImportFont dlg{prompts};
    FontImportModel& m = dlg.model();
    QTemporaryDir dir;

    // Looks the button up by object name and clicks it; an unknown name gives a null pointer, so
    // every name used here is one the first test proves exists.
    void click(const char* name) { dlg.adjustButton(QLatin1String(name))->click(); }
    // Row 1 holds the glyph pictures and row 0 the captions, so selecting a code means choosing
    // its cell in row 1.
    void select(int code) { dlg.sg->setCurrentCell(1, code); }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // Builds the expected picture the same way the dialog is expected to: the converted font,
    // drawn with the glyph's offsets and negative flag into a square of `size` pixels.
    QImage render(const sfont& f, const QString& text, int size) {
        GlyphRenderer r;
        return r.render(ConvertFont(f), text, f.PosX, f.PosY, f.Negative, size);
    }
    // Paints the caption cell of `code` into its own image so two paintings can be compared; only
    // a change between them is checked, never the exact pixels.
    QImage captionCell(int code) {
        QImage img(100, 100, QImage::Format_RGB32);
        QPainter p(&img);
        dlg.sgDrawCell(p, code, 0, img.rect());
        return img;
    }
};

// Counts pure black pixels as ink; used to show that a longer sign draws more.
int inkCount(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += getPixel(img, x, y) == 0x000000;
    return n;
}

}  // namespace

// A new dialog has 256 glyph columns and two rows, the Polish type, code 0 selected and pictures
// already rendered at 16 pixels, although ShowModals has not run.
TEST_F(FormImportFontTest, CreatedWithPolishDefaultsAndPicturesOf16) {
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Import Fonts"));
    EXPECT_EQ(dlg.size(), QSize(1117, 518));
    EXPECT_EQ(dlg.sg->columnCount(), 256);
    EXPECT_EQ(dlg.sg->rowCount(), 2);
    EXPECT_TRUE(dlg.rgLangsGroup->button(kTypePolish)->isChecked());
    EXPECT_EQ(dlg.edSign->text(), QStringLiteral("A"));
    EXPECT_EQ(m.Selected, 0);
    EXPECT_EQ(m.FontBmps[200].size(), QSize(16, 16));
    EXPECT_TRUE(dlg.bOK->isDefault());
    EXPECT_EQ(dlg.bOK->text(), QStringLiteral("!!! OK !!!"));
    for (const char* name : {"bAllUp", "bAllDown", "bAllSzersze", "bAllWezsze", "bAllNeg", "bAllStepUp", "bAllStepDown",
                             "bAllStepLeft", "bAllStepRight", "bFontUp", "bFontDown", "bFontSzerszy", "bFontWezszy",
                             "bFontNeg", "bFontStepUp", "bFontStepDown", "bFontStepLeft", "bFontStepRight"})
        EXPECT_NE(dlg.adjustButton(QLatin1String(name)), nullptr) << name;
    EXPECT_TRUE(dlg.lFace->text().contains(QStringLiteral("verdana")));  // and the face drawn in its place
}

// Each case closes the modal in a different way, and only OK makes ShowModals return true.
// `ImportFont` is set before every call, and the callback sees it already cleared, so the flag is
// reset before the dialog appears. The size argument becomes FontSize and the size of every
// picture.
TEST_F(FormImportFontTest, ShowModalsRendersAtTheSizeAndReturnsOnlyOk) {
    const struct {
        int size;
        void (*end)(TFormImportFont*);
        bool result;
    } cases[] = {
        {8, [](TFormImportFont* d) { d->bOK->click(); }, true},
        {64, [](TFormImportFont* d) { d->bCancel->click(); }, false},
        {32, [](TFormImportFont* d) { d->close(); }, false},
    };
    for (const auto& c : cases) {
        m.ImportFont = true;
        bool importFontWhileShown = true;
        // Runs while the dialog is on screen: it records the flag, then ends the showing with the
        // case's action.
        onNextModal<TFormImportFont>([&, end = c.end](TFormImportFont* d) {
            importFontWhileShown = d->model().ImportFont;
            end(d);
        });
        EXPECT_EQ(dlg.ShowModals(c.size), c.result) << c.size;
        EXPECT_FALSE(importFontWhileShown);
        EXPECT_EQ(m.FontSize, c.size);
        EXPECT_EQ(m.FontBmps[77].size(), QSize(c.size, c.size));
    }
}

// Selecting a code shows its sign; for code 130 the Polish type shows "Ę". Editing the sign stores
// it, but the Polish type still draws its own letter, and only the caption follows the edit.
TEST_F(FormImportFontTest, SelectionSignEditAndPolishCodes) {
    select(130);
    EXPECT_EQ(m.Selected, 130);
    EXPECT_EQ(dlg.edSign->text(), QStringLiteral("Ę"));
    // `select(0)` first makes Selected 0, so the caption-row cell at column 5 is seen to leave it
    // at 0 rather than 5.
    select(0);  // the caption row cannot be selected
    dlg.sg->setCurrentCell(0, 5);
    EXPECT_EQ(m.Selected, 0);
    select(130);

    const QImage captionBefore = captionCell(130);
    dlg.edSign->setText(QStringLiteral("x"));
    EXPECT_EQ(m.Fonty[130].FontSign, QStringLiteral("x"));
    sfont e = m.Fonty[130];
    EXPECT_EQ(m.FontBmps[130], render(e, QStringLiteral("Ę"), 16));  // Polish draws its letter whatever the sign
    EXPECT_NE(captionCell(130), captionBefore);                      // the caption shows the new sign

    // An empty edit is ignored, so clearing the field keeps the last sign.
    dlg.edSign->setText(QString());  // an empty sign changes nothing
    EXPECT_EQ(m.Fonty[130].FontSign, QStringLiteral("x"));

    // A two-letter sign draws both letters, shown by more ink than the single letter gives.
    select(66);
    dlg.edSign->setText(QStringLiteral("BB"));  // every character is drawn
    EXPECT_EQ(m.FontBmps[66], render(m.Fonty[66], QStringLiteral("BB"), 16));
    EXPECT_GT(inkCount(m.FontBmps[66]), inkCount(render(m.Fonty[66], QStringLiteral("B"), 16)));
}

// Choosing a font type resets every glyph's settings, including signs, offsets and width, without
// rendering again. The pictures from before the click are kept. A later single-glyph command
// renders only the selected code, so 65 changes while 66 keeps its old picture.
TEST_F(FormImportFontTest, FontTypeResetsSettingsButLeavesThePictures) {
    click("bAllStepDown");
    click("bAllWezsze");
    select(65);
    dlg.edSign->setText(QStringLiteral("Q"));
    const Pictures before = m.FontBmps;
    dlg.rgLangsGroup->button(kTypeStandard)->click();
    EXPECT_EQ(m.Lang, kTypeStandard);
    EXPECT_EQ(m.Fonty[65].FontSign, QStringLiteral("A"));
    EXPECT_EQ(m.Fonty[130].FontSign, QString(QChar(130)));
    EXPECT_EQ(m.Fonty[7].PosY, -4);
    EXPECT_EQ(m.Fonty[7].SizeX, 8);
    EXPECT_EQ(m.FontBmps, before);
    click("bFontUp");  // rendering again takes the new settings
    EXPECT_NE(m.FontBmps[65], before[65]);
    EXPECT_EQ(m.FontBmps[66], before[66]);
}

// The all-negative button flips each glyph's own flag rather than setting one value for all: glyph
// 65, already negative, turns back while 66 turns negative. Two presses give back identical
// pictures.
TEST_F(FormImportFontTest, AllNegativeTwiceRestoresEveryPicture) {
    select(65);
    click("bFontNeg");
    EXPECT_TRUE(m.Fonty[65].Negative);
    const Pictures before = m.FontBmps;
    click("bAllNeg");
    EXPECT_FALSE(m.Fonty[65].Negative);
    EXPECT_TRUE(m.Fonty[66].Negative);
    EXPECT_NE(m.FontBmps[66], before[66]);
    click("bAllNeg");
    EXPECT_EQ(m.FontBmps, before);
}

// Single-glyph steps change only the selected code; code 73 keeps its default PosX of -1. The
// table then lists, for each all-glyphs button, the settings every code must have afterwards,
// starting from the defaults SizeX 8, PosX -1, PosY -4 and 13 points. Each button moves exactly
// one of these by one.
TEST_F(FormImportFontTest, AdjustmentButtonsStepOneGlyphOrAll) {
    select(72);
    m.Fonty[72].PosX = 0;
    for (int i = 0; i < 128; ++i) click("bFontStepRight");
    EXPECT_EQ(m.Fonty[72].PosX, -128);
    EXPECT_EQ(m.Fonty[73].PosX, -1);

    const struct {
        const char* name;
        int sizeX, posX, posY, points;
    } steps[] = {
        {"bAllUp", 8, -1, -4, 14},       {"bAllDown", 8, -1, -4, 12},     {"bAllSzersze", 9, -1, -4, 13},
        {"bAllWezsze", 7, -1, -4, 13},   {"bAllStepUp", 8, -1, -5, 13},   {"bAllStepDown", 8, -1, -3, 13},
        {"bAllStepLeft", 8, -2, -4, 13}, {"bAllStepRight", 8, 0, -4, 13},
    };
    for (const auto& s : steps) {
        // Resets the settings and pictures before each button, so every row of the table starts
        // from the same defaults and the previous button's effect does not add up.
        m.RefreshLang();
        m.RipAll(16);
        const Pictures before = m.FontBmps;
        click(s.name);
        for (int code : {0, 65, 255}) {
            const sfont& f = m.Fonty[std::size_t(code)];
            EXPECT_EQ(f.SizeX, s.sizeX) << s.name;
            EXPECT_EQ(f.PosX, s.posX) << s.name;
            EXPECT_EQ(f.PosY, s.posY) << s.name;
            EXPECT_EQ(f.FontSize, s.points) << s.name;
        }
        // Code 72 was rendered from the defaults just before, so a different picture proves the
        // button rendered every glyph again.
        EXPECT_NE(m.FontBmps[72], before[72]) << s.name;  // rendered again
        EXPECT_FALSE(m.ImportFont);
    }
}

// The chooser of one glyph is preset from that glyph, with face "verdana" and charset 204, even
// when it is cancelled. Accepting copies the chosen face, size and style into the selected glyph
// only. The charset stays 204 and the glyph is rendered again.
TEST_F(FormImportFontTest, FontChoosersForOneGlyphAndForAll) {
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPointSize(20);
    serif.setBold(true);
    select(65);
    m.Fonty[65].FontCharset = 204;
    prompts.fonts.push_back({false, QFont()});
    dlg.SpeedButton3->click();  // cancelled: nothing but the chooser's preset changes
    EXPECT_FALSE(m.ImportFont);
    EXPECT_EQ(m.FontDialogFont.family(), QStringLiteral("verdana"));
    EXPECT_EQ(m.FontDialogCharset, 204);

    prompts.fonts.push_back({true, serif});
    dlg.SpeedButton3->click();
    EXPECT_TRUE(m.ImportFont);
    EXPECT_EQ(m.Fonty[65].FontName, QByteArray("DejaVu Serif"));
    EXPECT_EQ(m.Fonty[65].FontSize, 20);
    EXPECT_EQ(m.Fonty[65].FontStyle, kStyleBold);
    EXPECT_EQ(m.Fonty[65].FontCharset, 204);
    EXPECT_EQ(m.Fonty[66].FontName, QByteArray("verdana"));
    EXPECT_EQ(m.FontBmps[65], render(m.Fonty[65], QStringLiteral("A"), 16));
    EXPECT_TRUE(dlg.lFace->text().contains(QStringLiteral("DejaVu Serif")));

    // All glyphs: asked first once a font was chosen; No ends the command.
    prompts.answers = {false};
    dlg.bImportFont->click();
    EXPECT_EQ(prompts.questions.last(),
              QStringLiteral("You already import fonts. Do you want really import new font?"));
    EXPECT_EQ(m.Fonty[66].FontName, QByteArray("verdana"));

    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPointSize(9);
    prompts.fonts.push_back({true, mono});
    m.Fonty[70].PosX = 5;
    m.Fonty[70].Negative = true;
    // Applying to all glyphs replaces face, size, style and charset for every code, but keeps each
    // glyph's offsets and negative flag, as code 70 shows. The charset 204 comes from the preset
    // the chooser last showed.
    dlg.bImportFont->click();  // the chooser starts from what it last showed
    for (int code : {0, 65, 70, 255}) {
        EXPECT_EQ(m.Fonty[std::size_t(code)].FontName, QByteArray("DejaVu Sans Mono"));
        EXPECT_EQ(m.Fonty[std::size_t(code)].FontSize, 9);
        EXPECT_EQ(m.Fonty[std::size_t(code)].FontStyle, 0);
        EXPECT_EQ(m.Fonty[std::size_t(code)].FontCharset, 204);
    }
    EXPECT_EQ(m.Fonty[70].PosX, 5);
    EXPECT_TRUE(m.Fonty[70].Negative);
    EXPECT_EQ(m.FontBmps[70], render(m.Fonty[70], QStringLiteral("F"), 16));
}

// Saving writes the settings exactly as `ifntBytes` encodes them, clears `ImportFont` and reports
// the file name with its absolute folder. The save dialog proposes "font16" and does not confirm
// overwriting.
TEST_F(FormImportFontTest, SettingsFileSaveAndOpen) {
    click("bAllStepDown");
    select(66);
    dlg.edSign->setText(QStringLiteral("Ж"));
    m.ImportFont = true;
    prompts.files.push_back(path("set.ifnt"));
    dlg.sbSaveFonts->click();
    const FileDialogSpec& save = prompts.dialogs.last();
    EXPECT_EQ(save.title, QStringLiteral("Save Font"));
    EXPECT_EQ(save.proposedName, QStringLiteral("font16"));
    EXPECT_EQ(save.filter, QStringLiteral("Import Font file (*.ifnt)|*.ifnt|All files (*.*)|*.*"));
    EXPECT_EQ(save.defaultExt, QStringLiteral("*.ifnt"));
    EXPECT_FALSE(save.confirmOverwrite);
    EXPECT_FALSE(m.ImportFont);
    EXPECT_EQ(prompts.reports.last(),
              QStringLiteral("Font saved to file set.ifnt, localizeed in ") + QDir(dir.path()).absolutePath());
    QFile f(path("set.ifnt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), ifntBytes(m.Fonty));

    // Open over changed settings; the pictures follow the file.
    m.RefreshLang();
    dlg.edSign->setText(QStringLiteral("z"));
    m.ImportFont = true;
    prompts.answers = {true};
    prompts.files.push_back(path("set.ifnt"));
    dlg.sbOpenFonts->click();
    EXPECT_EQ(prompts.questions.last(),
              QStringLiteral("You already have a edited font. Do you want really to load font?"));
    EXPECT_FALSE(m.ImportFont);
    EXPECT_EQ(m.Fonty[66].FontSign, QStringLiteral("Ж"));
    EXPECT_EQ(m.Fonty[10].PosY, -3);
    EXPECT_EQ(m.FontBmps[10], render(m.Fonty[10], QString(QChar(10)), 16));
    EXPECT_EQ(prompts.dialogs.last().proposedName, QString());

    // No file chosen: the settings stay, every glyph is rendered again.
    dlg.rgLangsGroup->button(kTypeStandard)->click();
    prompts.dialogs.clear();
    dlg.sbOpenFonts->click();
    ASSERT_EQ(prompts.dialogs.size(), 1);
    EXPECT_EQ(prompts.dialogs.last().proposedName, path("set.ifnt"));  // the last name is kept
    EXPECT_EQ(m.Fonty[10].PosY, -4);
    EXPECT_EQ(m.FontBmps[10], render(m.Fonty[10], QString(QChar(10)), 16));
}

// The file holds only the first three records, taken here as 3 × 132 bytes, so codes 0 to 2 get
// PosX 20 and code 3 keeps its default -1.
TEST_F(FormImportFontTest, ShortFileAndFailedFilesChangeNothingElse) {
    ImportSettings other = m.Fonty;
    for (sfont& s : other) s.PosX = 20;
    const QByteArray whole = ifntBytes(other);
    QFile shortFile(path("short.ifnt"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write(whole.left(132 * 3));
    shortFile.close();
    prompts.files.push_back(path("short.ifnt"));
    dlg.sbOpenFonts->click();
    EXPECT_EQ(m.Fonty[2].PosX, 20);
    EXPECT_EQ(m.Fonty[3].PosX, -1);

    // A file that cannot be read: a message naming it, settings and flag as they were.
    m.ImportFont = true;
    const QByteArray before = ifntBytes(m.Fonty);
    const Pictures pictures = m.FontBmps;
    // Putting the settings out of step with the pictures means that any rendering after the failed
    // open would change picture 5, so equal pictures prove that nothing was rendered.
    m.Fonty[5].PosX = 0;  // pictures no longer match the settings: a failed open renders nothing
    prompts.answers = {true};
    prompts.files.push_back(path("missing.ifnt"));
    dlg.sbOpenFonts->click();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors.last().contains(path("missing.ifnt")));
    EXPECT_TRUE(m.ImportFont);
    EXPECT_EQ(m.FontBmps, pictures);
    // Puts back the value changed above, so the byte comparison shows the failed open left every
    // setting as it was.
    m.Fonty[5].PosX = -1;
    EXPECT_EQ(ifntBytes(m.Fonty), before);

    // A file that cannot be written: a message, nothing reported, the flag stays.
    prompts.files.push_back(path("no/such/folder/x.ifnt"));
    dlg.sbSaveFonts->click();
    ASSERT_EQ(prompts.errors.size(), 2);
    EXPECT_TRUE(prompts.errors.last().contains(path("no/such/folder/x.ifnt")));
    EXPECT_TRUE(prompts.reports.isEmpty());
    EXPECT_TRUE(m.ImportFont);

    // Cancelling the save dialog does nothing.
    dlg.sbSaveFonts->click();
    EXPECT_TRUE(m.ImportFont);
    EXPECT_EQ(prompts.errors.size(), 2);
}

namespace {

// What rendering all glyphs, and the commands that do it, can change.
struct RenderedState {
    QByteArray settings;
    QStringList signs;
    Pictures pictures;
    int size;
    bool importFont;
    QFont chooser;
    bool operator==(const RenderedState&) const = default;
};

// Takes the settings as file bytes and the signs as a list, together with the pictures, size, flag
// and chooser font.
RenderedState renderedState(const FontImportModel& m) {
    QStringList signs;
    for (const sfont& f : m.Fonty) signs << f.FontSign;
    return {ifntBytes(m.Fonty), signs, m.FontBmps, m.FontSize, m.ImportFont, m.FontDialogFont};
}

}  // namespace

// Runs every command that renders all glyphs twice: once with its progress dialog cancelled, once
// with the rendering failing with bad_alloc as it starts. Neither run may change the saved state
// or show the import dialog. Only the failure reports the memory error. The last check shows that
// a cancelled open also keeps the name the open dialog proposes.
TEST_F(FormImportFontTest, CancelledRenderingsOfAllGlyphsChangeNothing) {
    ImportSettings other = m.Fonty;
    for (sfont& f : other) f.PosX = 3;
    QFile file(path("other.ifnt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ifntBytes(other));
    file.close();
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPointSize(20);
    // No such file is written, so this open fails, but it leaves this path as the open dialog's
    // next proposal, and the errors it reports are cleared in the loop.
    prompts.files.push_back(path("first.ifnt"));  // the name the open dialog proposes next
    dlg.sbOpenFonts->click();
    select(66);
    m.ImportFont = true;

    const struct {
        const char* command;
        std::function<void()> run;
    } commands[] = {
        {"opening", [&] { EXPECT_FALSE(dlg.ShowModals(32)); }},
        {"all glyphs larger", [&] { click("bAllUp"); }},
        {"all glyphs negative", [&] { click("bAllNeg"); }},
        {"font of all glyphs",
         [&] {
             prompts.fonts.push_back({true, serif});
             dlg.bImportFont->click();
         }},
        {"settings file",
         [&] {
             prompts.files.push_back(path("other.ifnt"));
             dlg.sbOpenFonts->click();
         }},
    };
    // Cancelled, or failed (no memory when the rendering starts), which is said.
    for (const bool fails : {false, true})
        for (const auto& c : commands) {
            const RenderedState before = renderedState(m);
            bool shown = false;  // the opening must not show the dialog after a cancelled rendering
            // Polls every 5 ms; if a cancelled opening still showed the dialog, this records it
            // and rejects it so the test does not block.
            QTimer watch;
            watch.setInterval(5);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (!dlg.isVisible()) return;
                shown = true;
                dlg.reject();
            });
            watch.start();
            prompts.errors.clear();
            {
                HeldWork hold;
                if (fails)
                    vorn::longWorkHooks().beforeWork = [](const vorn::JobState&) { throw std::bad_alloc(); };
                else
                    hold.onDialog(HeldWork::pressCancel);
                c.run();
                // A cancelled run shows one progress dialog; the failing hook throws before any
                // dialog appears.
                EXPECT_EQ(hold.dialogs, fails ? 0 : 1) << c.command;
            }
            EXPECT_FALSE(shown) << c.command;
            EXPECT_TRUE(renderedState(m) == before) << c.command;
            EXPECT_EQ(prompts.errors,
                      fails ? QStringList{"The glyphs cannot be rendered: there is not enough memory."} : QStringList{})
                << c.command;
        }
    dlg.sbOpenFonts->click();
    EXPECT_EQ(prompts.dialogs.last().proposedName, path("first.ifnt"));
}

// Rendering behind a progress dialog must give the same pictures as a second model that applies
// the same adjustment and renders at once, both for a button and for ShowModals at 64 pixels. Each
// of the two renderings shows one progress dialog.
TEST_F(FormImportFontTest, RenderingsShownWithProgressGiveWhatRenderingAtOnceGives) {
    FontImportModel atOnce;
    HeldWork hold;
    hold.onDialog([](QProgressDialog& d) { EXPECT_EQ(d.labelText(), QStringLiteral("Rendering the glyphs...")); });
    click("bAllUp");
    atOnce.Fonty = atOnce.adjustedAll(Adjust::FontUp);
    atOnce.RipAll(16);
    EXPECT_TRUE(m.FontBmps == atOnce.FontBmps);

    hold.onDialog([](QProgressDialog&) {});
    onNextModal<TFormImportFont>([](TFormImportFont* d) { d->bCancel->click(); });
    dlg.ShowModals(64);
    EXPECT_EQ(hold.dialogs, 2);
    atOnce.RipAll(64);
    EXPECT_TRUE(m.FontBmps == atOnce.FontBmps);
    EXPECT_EQ(m.FontSize, 64);
}
