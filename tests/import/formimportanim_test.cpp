#include "import/formimportanim.h"

#include "app/mainform.h"
#include "editors/animtab.h"
#include "editors/modal.h"
#include "editors/pixeleditor.h"
#include "editors/slotcodec.h"
#include "image/imagetraits.h"
#include "import/convert.h"
#include "import/cropbox.h"
#include "import/cropview.h"
#include "support/controls.h"
#include "support/filebytes.h"
#include "support/heldwork.h"
#include "support/hostilefiles.h"
#include "support/mainwindow.h"
#include "support/newimages.h"
#include "support/scriptedprompts.h"
#include "gifmaker.h"
#include "pictures.h"
#include "roomcases.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <new>

using namespace vorn;
using namespace vorn::test;

namespace {

std::string str(const QString& s) { return s.toStdString(); }

// 256 colours, each its own: index k is (k, 255 - k, 3k mod 256).
std::vector<TColor> distinctPalette() {
    std::vector<TColor> c;
    for (int k = 0; k < 256; ++k) c.push_back(rgb(k, 255 - k, (3 * k) & 0xFF));
    return c;
}
TColor colourOf(int index) { return rgb(index, 255 - index, (3 * index) & 0xFF); }

// `frames` full-screen frames; frame i is solid index i + 1.
Bytes solidFrames(int frames, int w = 16, int h = 8) {
    GifSpec spec{w, h, distinctPalette(), 0, {}};
    for (int i = 0; i < frames; ++i) spec.frames.push_back(solidFrame(0, 0, w, h, std::uint8_t((i + 1) % 256)));
    return makeGif(spec);
}

// `frames` full-screen frames in which every pixel's index depends on x, y and the frame.
Bytes patternFrames(int frames, int w, int h) {
    GifSpec spec{w, h, distinctPalette(), 0, {}};
    for (int i = 0; i < frames; ++i) {
        GifFrameSpec f = solidFrame(0, 0, w, h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                f.pixels[std::size_t(y * w + x)] = std::uint8_t((x * 3 + y * 7 + i * 11) & 0xFF);
        spec.frames.push_back(f);
    }
    return makeGif(spec);
}

// `frames` copies of one full-screen frame of a single colour.
Bytes repeatedFrame(int w, int h, int frames) {
    GifWriter writer(w, h, distinctPalette());
    writer.image(0, 0, w, h, [w](int, GifPixelType* out) { std::fill_n(out, w, GifPixelType(5)); });
    const Bytes one = writer.finish();
    const auto image = one.begin() + 13 + globalTableBytes(one);
    Bytes out(one.begin(), image);
    for (int i = 0; i < frames; ++i) out.insert(out.end(), image, one.end() - 1);
    out.push_back(0x3B);
    return out;
}

std::unique_ptr<GifAnimation> reference(const Bytes& bytes) {
    Result<GifLoad> r = LoadGIF(std::span<const std::uint8_t>(bytes));
    EXPECT_TRUE(r) << str(r.error());
    return std::move(r->gif);
}

// The colour under every pixel, if it is one colour; else 0xFFFFFFFF.
TColor solidColour(const QImage& img) {
    const TColor c = getPixel(img, 0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (getPixel(img, x, y) != c) return kOutsidePixel;
    return c;
}

// Drags the mouse in picture pixels over a view that enlarges its picture a whole number of
// times: a hover to `from`, the left button pressed there, one move to `to`, the release.
void drag(CropView& view, QPoint from, QPoint to) {
    const int s = view.width() / view.picture().width();
    ASSERT_GE(s, 1);
    ASSERT_EQ(view.width(), s * view.picture().width());
    const MouseState none{Qt::NoButton, {}, false}, left{Qt::LeftButton, {}, false};
    view.ImageImportMouseMove(none, from.x() * s, from.y() * s);
    view.ImageImportMouseDown(Qt::LeftButton, left, from.x() * s, from.y() * s);
    view.ImageImportMouseMove(left, to.x() * s, to.y() * s);
    view.ImageImportMouseUp(Qt::LeftButton, none, to.x() * s, to.y() * s);
}

class FormImportAnimTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<FlashState> state = newImages(kModeColor);
    ScriptedPrompts prompts{ScriptedPrompts::Mode::Strict};
    EditorHooks hooks{*state};
    std::unique_ptr<TFormImportAnim> form = std::make_unique<TFormImportAnim>(hooks, prompts);

    QString file(const QString& name, const Bytes& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeAll(path, std::span<const std::uint8_t>(bytes)));
        return path;
    }
    void load(const QString& path) {
        prompts.files.push_back(path);
        form->btnImportPicture->click();
    }
    // Shows the dialog for slot `Anim`; `act` works in it. A dialog still open after it is
    // cancelled, so a failed check cannot leave the test waiting.
    bool show(int Anim, const std::function<void(TFormImportAnim&)>& act) {
        onNextModal<TFormImportAnim>([act](TFormImportAnim* f) {
            act(*f);
            if (f->isVisible()) f->reject();
        });
        return form->ShowModals(Anim);
    }
    void setRange(int start, int koniec) {
        form->sbStart->setValue(start);
        form->sbEnd->setValue(koniec);
    }
    // The image holds what OK writes into slot `Anim` of `expected`: frames `range` of the GIF
    // `bytes` drawn over what `before` drew on it as LoadGIF leaves it, whole and at 64 x 32.
    void expectImported(const Bytes& bytes, const std::function<void(GifAnimation&)>& before, const AnimRange& range,
                        FlashState& expected, int Anim) const {
        const auto ref = reference(bytes);
        if (before) before(*ref);
        AnimImportSettings settings;
        settings.crop = QRect(QPoint(0, 0), ref->screenSize());
        settings.size = QSize(64, 32);
        ASSERT_TRUE(ImportAnimation(*ref, range, settings, expected, Anim));
        EXPECT_EQ(std::memcmp(&state->flashcolor, &expected.flashcolor, sizeof(sflashColor)), 0);
    }
    QImage expectedDest(const QImage& source) const {
        return ConvertImportToDest(source, QSize(form->sbWidth->value(), form->sbHeight->value()),
                                   form->sbBright->value(), form->cbDither->isChecked(), *state->colorMode(),
                                   state->VornMask);
    }
    // What the dialog shows about the loaded animation.
    struct Shown {
        QImage source, dest;
        int frames, start, koniec, columns;
        QString name, format, dim, size;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const { return shownBy(*form); }
    static Shown shownBy(const TFormImportAnim& f) {
        // Copies: a picture lent from the composition would show later draws.
        return {f.source().copy(), f.destination(),   f.frames() ? f.frames()->frameCount() : 0,
                f.range().start,   f.range().koniec,  f.sgFramesAnim->columnCount(),
                f.LName->text(),   f.LFormat->text(), f.LDim->text(),
                f.LSize->text()};
    }
};

}  // namespace

TEST_F(FormImportAnimTest, OpensWithoutAGifAndRefusesWhatNeedsOne) {
    EXPECT_EQ(form->windowTitle(), "Animation import");
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    const auto before = std::make_unique<FlashState>(*state);
    EXPECT_FALSE(show(2, [&](TFormImportAnim& f) {
        EXPECT_EQ(f.sbWidth->maximum(), 64);
        EXPECT_EQ(f.sbHeight->maximum(), 32);
        EXPECT_EQ(f.source(), makeBitmap(64, 32));
        EXPECT_EQ(f.destination(), makeBitmap(64, 32));
        EXPECT_EQ(f.sgFramesAnim->columnCount(), 1);
        EXPECT_EQ(f.stripThumbnail(0), makeBitmap(64, 32));
        EXPECT_EQ(str(f.LName->text()), "Try to load picture to import");
        EXPECT_EQ(str(f.LFormat->text()), "Select by mouse a picture fragment to copy");
        EXPECT_TRUE(f.LDim->text().isEmpty());
        EXPECT_EQ(str(f.lStart->text() + f.lEnd->text()), "11");
        EXPECT_EQ(f.sbStart->maximum() + f.sbEnd->maximum(), 2);
        // Play, a strip selection and OK need a loaded animation.
        f.btnPlay->click();
        EXPECT_FALSE(f.Timer->isActive());
        f.sgFramesAnimSelectCell(0);
        EXPECT_EQ(f.source(), makeBitmap(64, 32));
        f.btnOK->click();
        EXPECT_EQ(prompts.reports, QStringList{"Imported frames of animation is too small. Minimum is 2 frames."});
        EXPECT_TRUE(f.isVisible());
        f.btnCancel->click();
    }));
    EXPECT_EQ(std::memcmp(&state->flashcolor, &before->flashcolor, sizeof(sflashColor)), 0);
}

TEST_F(FormImportAnimTest, ALoadShowsFrameZeroAndThumbnailsOfTheRuleSize) {
    struct Case {
        QSize screen, thumb;
    } cases[] = {{{100, 60}, {100, 60}},
                 {{320, 240}, {107, 80}},
                 {{200, 100}, {160, 80}},
                 {{100, 300}, {27, 80}},
                 {{320, 161}, {160, 80}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width());
        const Bytes bytes = patternFrames(3, c.screen.width(), c.screen.height());
        const QString path = file(QStringLiteral("a.gif"), bytes);
        load(path);
        EXPECT_EQ(form->thumbSize(), c.thumb);
        EXPECT_EQ(form->LDim->text(),
                  QStringLiteral("%1 x %2 pixels, 3 frames").arg(c.thumb.width()).arg(c.thumb.height()));
        EXPECT_EQ(form->sgFramesAnim->columnCount(), 3);
        EXPECT_EQ(form->sgFramesAnim->columnWidth(2), c.thumb.width() + 6);
        EXPECT_EQ(form->sgFramesAnim->rowHeight(1), c.thumb.height() + 6);
        const auto ref = reference(bytes);
        EXPECT_EQ(form->stripThumbnail(2), ref->thumbnail(2));
        QImage frame0;
        ref->GIF_GetFullFrame(0, frame0);  // over what the thumbnails left
        EXPECT_EQ(form->source(), frame0);
        EXPECT_EQ(form->destination(), expectedDest(frame0));
        EXPECT_EQ(form->cropArea(), QRect(QPoint(0, 0), c.screen));
        EXPECT_EQ(str(form->LName->text()), "a.gif");
        EXPECT_EQ(str(form->LFormat->text()), "Graphics Interchange Format (*gif)");
        EXPECT_EQ(form->LSize->text(), QStringLiteral("%1 bytes").arg(bytes.size()));
    }
    // The first open dialog starts where the platform likes, the next ones in the last folder.
    EXPECT_EQ(prompts.dialogs.first().filter, TFormImportAnim::kAnimationFilter);
    EXPECT_TRUE(prompts.dialogs.first().startDir.isEmpty());
    EXPECT_EQ(prompts.dialogs.last().startDir, dir.path());
}

TEST_F(FormImportAnimTest, AnotherFileLoadsNothingButIsDescribed) {
    load(file(QStringLiteral("a.gif"), solidFrames(4)));
    setRange(2, 3);
    Shown expected = shown();
    const Bytes other = solidFrames(7);
    load(file(QStringLiteral("a.png"), other));  // a GIF in all but its name
    expected.name = QStringLiteral("a.png");
    expected.size = QStringLiteral("%1 bytes").arg(other.size());
    EXPECT_EQ(shown(), expected);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(FormImportAnimTest, RangeBarsFollowEachOtherAndTheStripShowsTheRange) {
    load(file(QStringLiteral("ten.gif"), solidFrames(10)));
    EXPECT_EQ(form->sbStart->maximum(), 9);
    EXPECT_EQ(form->sbEnd->maximum(), 10);
    EXPECT_EQ(form->sbStart->value(), 1);
    EXPECT_EQ(form->sbEnd->value(), 10);
    EXPECT_EQ(str(form->lEnd->text()), "10");
    EXPECT_EQ(str(form->LDim->text()), "16 x 8 pixels, 10 frames");
    EXPECT_EQ(form->sgFramesAnim->columnCount(), 10);

    form->sbEnd->setValue(5);
    form->sbStart->setValue(7);  // the last frame follows the first
    EXPECT_EQ(form->range().koniec, 7);
    EXPECT_EQ(form->sbEnd->value(), 7);
    EXPECT_EQ(str(form->lStart->text() + form->lEnd->text()), "77");
    EXPECT_EQ(form->sgFramesAnim->columnCount(), 1);
    EXPECT_EQ(str(form->LDim->text()), "16 x 8 pixels, 1 frames");
    form->sbStart->setValue(4);
    form->sbEnd->setValue(2);  // the first frame follows the last
    EXPECT_EQ(form->range().start, 2);
    EXPECT_EQ(form->sbStart->value(), 2);
    EXPECT_EQ(str(form->lStart->text()), "2");

    // Range 3..6: four columns, numbered 3 to 6, over those frames' thumbnails.
    setRange(3, 6);
    ASSERT_EQ(form->sgFramesAnim->columnCount(), 4);
    EXPECT_EQ(str(form->LDim->text()), "16 x 8 pixels, 4 frames");
    const QImage strip = form->sgFramesAnim->viewport()->grab().toImage();
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(form->stripFrame(c), 3 + c);
        // The 16 x 8 thumbnail centred in its cell.
        const QRect cell = form->sgFramesAnim->visualRect(form->sgFramesAnim->model()->index(1, c));
        const QRect thumb(cell.left() + (cell.width() - 16) / 2, cell.top() + (cell.height() - 8) / 2, 16, 8);
        for (QPoint p : {thumb.topLeft(), thumb.bottomRight()})
            EXPECT_EQ(toTColor(strip.pixel(p)), colourOf(3 + c)) << c;
        for (QPoint p : {thumb.topLeft() - QPoint(1, 1), thumb.bottomRight() + QPoint(1, 1)})
            EXPECT_NE(toTColor(strip.pixel(p)), colourOf(3 + c)) << c;
    }
}

TEST_F(FormImportAnimTest, TheStripSelectsAndThePreviewCyclesTheChosenFrames) {
    load(file(QStringLiteral("ten.gif"), solidFrames(10, 40, 20)));
    setRange(3, 6);
    QTableWidget& strip = *form->sgFramesAnim;
    auto click = [&](int c) {
        QTest::mouseClick(strip.viewport(), Qt::LeftButton, {}, strip.visualRect(strip.model()->index(1, c)).center());
    };
    click(1);
    EXPECT_EQ(solidColour(form->source()), colourOf(4));
    EXPECT_EQ(form->destination(), expectedDest(form->source()));
    strip.setCurrentCell(1, 3);  // keys move the current column too
    EXPECT_EQ(solidColour(form->source()), colourOf(6));

    form->btnPlay->click();
    EXPECT_TRUE(form->Timer->isActive());
    EXPECT_EQ(form->Timer->interval(), 40);
    for (int frame : {3, 4, 5, 6, 3, 4}) {
        form->TimerTimer();
        EXPECT_EQ(solidColour(form->source()), colourOf(frame));
        EXPECT_EQ(form->destination(), expectedDest(form->source()));
    }
    form->btnStop->click();
    EXPECT_FALSE(form->Timer->isActive());
    click(3);  // the current column, while the source shows a preview frame
    EXPECT_EQ(solidColour(form->source()), colourOf(6));

    // The crop toggle and a load stop the preview, a cancelled load included.
    form->btnPlay->click();
    form->btnCropPicture->click();
    EXPECT_FALSE(form->Timer->isActive());
    form->btnCropPicture->click();
    form->btnPlay->click();
    load(QString());
    EXPECT_FALSE(form->Timer->isActive());
}

TEST_F(FormImportAnimTest, FramesAreDrawnOverWhatEarlierDrawsLeft) {
    // 8 x 4 on black: red over the left half; green over the right half but for one
    // transparent pixel at (5, 1); blue 2 x 2 at (3, 1).
    GifSpec spec{8, 4, {kBlack, kRed, kGreen, 0xFF0000}, 0, {}};
    GifFrameSpec green = solidFrame(4, 0, 4, 4, 2);
    green.pixels[5] = 0;
    green.transparent = 0;
    spec.frames = {solidFrame(0, 0, 4, 4, 1), green, solidFrame(3, 1, 2, 2, 3)};
    load(file(QStringLiteral("layers.gif"), makeGif(spec)));
    auto letters = [&] {
        std::vector<std::string> rows;
        for (int y = 0; y < form->source().height(); ++y) {
            std::string row;
            for (int x = 0; x < form->source().width(); ++x) {
                const TColor c = getPixel(form->source(), x, y);
                row += c == kBlack ? '.' : c == kRed ? 'r' : c == kGreen ? 'g' : c == 0xFF0000 ? 'b' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    };
    using Rows = std::vector<std::string>;
    // Frame 1 drawn over all three, as the thumbnails left them.
    EXPECT_EQ(letters(), (Rows{"rrrrgggg", "rrrrb.gg", "rrrrbggg", "rrrrgggg"}));
    // The strip's frame 2: frames 1 and 2 drawn in turn.
    form->sgFramesAnimSelectCell(1);
    EXPECT_EQ(letters(), (Rows{"rrrrgggg", "rrrrg.gg", "rrrrgggg", "rrrrgggg"}));
    // A preview frame is that frame alone over what is there: frame 2, then frame 3.
    setRange(2, 3);
    form->btnPlay->click();
    form->TimerTimer();
    EXPECT_EQ(letters(), (Rows{"rrrrgggg", "rrrrg.gg", "rrrrgggg", "rrrrgggg"}));
    form->TimerTimer();
    EXPECT_EQ(letters(), (Rows{"rrrrgggg", "rrrbb.gg", "rrrbbggg", "rrrrgggg"}));
}

TEST_F(FormImportAnimTest, OkTakesTwoToFiftyFrames) {
    const QString path = file(QStringLiteral("sixty.gif"), solidFrames(60, 8, 8));
    const int framesBefore = state->flashcolor.anim[0].frames;
    struct Case {
        int start, koniec;
        const char* refusal;
    } cases[] = {{5, 5, "Imported frames of animation is too small. Minimum is 2 frames."},
                 {1, 51, "Imported frames of animation is too large. Maximum is 50 frames."},
                 {1, 2, nullptr},
                 {11, 60, nullptr}};
    int written = framesBefore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.koniec);
        prompts.reports.clear();
        const bool ok = show(0, [&](TFormImportAnim& f) {
            load(path);
            setRange(c.start, c.koniec);
            f.btnPlay->click();
            f.btnOK->click();
            EXPECT_EQ(f.isVisible(), c.refusal != nullptr);
            EXPECT_EQ(f.Timer->isActive(), c.refusal != nullptr);
        });
        EXPECT_EQ(ok, c.refusal == nullptr);
        EXPECT_EQ(prompts.reports, c.refusal ? QStringList{QString::fromLatin1(c.refusal)} : QStringList{});
        if (ok) written = c.koniec - c.start + 1;
        EXPECT_EQ(state->flashcolor.anim[0].frames, written);
    }
}

TEST_F(FormImportAnimTest, ARangeOfTwoToFourWritesTheWholeSlot) {
    const Bytes bytes = patternFrames(5, 48, 24);
    const QString path = file(QStringLiteral("five.gif"), bytes);
    state->flashcolor.anim[3].rate = 17;
    const auto expected = std::make_unique<FlashState>(*state);
    EXPECT_TRUE(show(3, [&](TFormImportAnim& f) {
        load(path);
        setRange(2, 4);
        f.sbWidth->setValue(40);
        f.sbHeight->setValue(20);
        f.sbBright->setValue(120);
        f.cbDither->click();  // off
        f.btnOK->click();
    }));
    const auto ref = reference(bytes);
    QImage frame0;
    ref->GIF_GetFullFrame(0, frame0);  // the load's last draw
    AnimImportSettings settings;
    settings.crop = QRect(0, 0, 48, 24);
    settings.size = QSize(40, 20);
    settings.bright = 120;
    settings.dither = false;
    ASSERT_TRUE(ImportAnimation(*ref, AnimRange{5, 2, 4}, settings, *expected, 3));
    EXPECT_EQ(std::memcmp(&state->flashcolor, &expected->flashcolor, sizeof(sflashColor)), 0);
    const sanimcolor& a = state->flashcolor.anim[3];
    EXPECT_EQ(a.sizeX, 40);
    EXPECT_EQ(a.sizeY, 20);
    EXPECT_EQ(a.frames, 3);
    EXPECT_EQ(a.rate, 17);
}

TEST_F(FormImportAnimTest, CutsMoveTheAreaEveryFrameIsTakenFrom) {
    const Bytes bytes = patternFrames(3, 64, 32);
    const QString path = file(QStringLiteral("p.gif"), bytes);
    const auto ref = reference(bytes);
    const auto expected = std::make_unique<FlashState>(*state);
    const QRect area(13, 7, 33, 14);
    EXPECT_TRUE(show(0, [&](TFormImportAnim& f) {
        load(path);
        const QImage full = f.source().copy();
        CropView& view = *f.ImageImport;
        f.btnCropPicture->click();
        EXPECT_TRUE(f.btnCropPicture->isChecked());
        drag(view, {60, 16}, {44, 16});  // the right edge
        drag(view, {24, 28}, {24, 24});  // the bottom edge
        drag(view, {14, 14}, {20, 15});  // the whole box
        EXPECT_EQ(view.crop().box().aRect, (BoxRect{10, 5, 50, 25}));
        EXPECT_EQ(str(f.LDim->text()), "40 x 20 pixels, 3 frames");
        f.btnCropPicture->click();
        EXPECT_EQ(f.cropArea(), QRect(10, 5, 40, 20));
        EXPECT_EQ(f.source(), full.copy(10, 5, 40, 20));
        EXPECT_EQ(f.destination(), expectedDest(f.source()));

        f.btnCropPicture->click();
        drag(view, {4, 10}, {3, 10});  // the left edge
        drag(view, {19, 4}, {19, 2});  // the top edge
        f.btnCropPicture->click();
        EXPECT_EQ(f.cropArea(), area);
        EXPECT_EQ(f.source(), full.copy(area));
        EXPECT_EQ(str(f.LDim->text()), "33 x 14 pixels, 3 frames");

        // The strip and the preview take the same area of their frames.
        f.sgFramesAnimSelectCell(1);
        EXPECT_EQ(f.source(), ref->sumaFrameArea(1, area));
        f.btnPlay->click();
        f.TimerTimer();
        EXPECT_EQ(f.source(), ref->fullFrameArea(0, area));
        f.btnOK->click();
    }));
    AnimImportSettings settings;
    settings.crop = area;
    settings.size = QSize(64, 32);
    ASSERT_TRUE(ImportAnimation(*ref, AnimRange::whole(3), settings, *expected, 0));
    EXPECT_EQ(std::memcmp(&state->flashcolor.anim[0], &expected->flashcolor.anim[0], sizeof(sanimcolor)), 0);
}

TEST_F(FormImportAnimTest, ACropNeedsRoomAndAFrameChangeDropsTheSelection) {
    load(file(QStringLiteral("small.gif"), solidFrames(3, 30, 15)));
    form->btnCropPicture->click();
    EXPECT_EQ(prompts.reports, QStringList{"Source animation is too small for this operation"});
    EXPECT_FALSE(form->ImageImport->crop().cropEdit());
    EXPECT_FALSE(form->btnCropPicture->isChecked());

    load(file(QStringLiteral("big.gif"), solidFrames(3, 40, 20)));
    form->btnCropPicture->click();
    ASSERT_TRUE(form->ImageImport->crop().cropEdit());
    form->sgFramesAnimSelectCell(2);
    EXPECT_FALSE(form->ImageImport->crop().cropEdit());
    EXPECT_FALSE(form->btnCropPicture->isChecked());
    EXPECT_EQ(form->cropArea(), QRect(0, 0, 40, 20));
    EXPECT_EQ(form->source(), uniform(40, 20, colourOf(3)));
}

TEST_F(FormImportAnimTest, GifsThatCannotBeReadAreReportedAndChangeNothing) {
    load(file(QStringLiteral("good.gif"), solidFrames(4)));
    setRange(2, 3);
    const Shown before = shown();
    const Bytes three = solidFrames(3);
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty.gif", {}},
        {"notes.gif", Bytes{'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'}},
        {"cut.gif", Bytes(three.begin(), three.begin() + 40)},
        {"one.gif", solidFrames(1)},
        {"flat.gif", withScreen(three, 16, 0)},
    };
    for (const Case& c : cases) {
        const QString path = file(QString::fromLatin1(c.name), c.bytes);
        load(path);
        const Result<GifLoad> expected = LoadGIF(std::span<const std::uint8_t>(c.bytes));
        ASSERT_FALSE(expected) << c.name;
        ASSERT_FALSE(prompts.errors.isEmpty()) << c.name;
        EXPECT_EQ(prompts.errors.last(), readErrorText(path, expected.error())) << c.name;
        EXPECT_EQ(shown(), before) << c.name;
    }
    const NamedPipe pipe(dir.filePath(QStringLiteral("pipe.gif")));
    struct Refusal {
        QString path;
        const char* reason;
    } refusals[] = {
        {dir.filePath(QStringLiteral("gone.gif")), "No such file or directory"},
        {dir.filePath(QStringLiteral("pipe.gif")), "it is a named pipe, not a regular file"},
        // The screen with the dialog's copy of it takes 384 MB, the first frame 64 MB more.
        {file(QStringLiteral("large.gif"), repeatedFrame(8192, 8192, 40)),
         "frame 2 would bring the import to 513 MB, more than the 512 MB it may use"},
    };
    for (const Refusal& r : refusals) {
        load(r.path);
        ASSERT_FALSE(prompts.errors.isEmpty()) << r.reason;
        EXPECT_EQ(prompts.errors.last(), readErrorText(r.path, QString::fromLatin1(r.reason)));
        EXPECT_EQ(shown(), before) << r.reason;
    }
    EXPECT_TRUE(prompts.reports.isEmpty());
}

TEST_F(FormImportAnimTest, DamagedGifsLoadWhatTheyHold) {
    GifSpec odd{16, 8, distinctPalette(), 0, {}};
    odd.frames = {solidFrame(0, 0, 16, 8, 1), solidFrame(20, 20, 4, 4, 2),  // wholly outside
                  solidFrame(0, 0, 0, 4, 3), solidFrame(12, 4, 8, 8, 4)};   // no width, overhanging
    const Bytes three = solidFrames(3);
    const Bytes long513 = solidFrames(513, 2, 2);
    struct Case {
        const char* name;
        Bytes bytes;
        int frames;
        bool notice;
    } cases[] = {
        {"odd.gif", makeGif(odd), 4, false},
        {"grey.gif", dropGlobalTable(three), 3, false},
        {"short.gif", shrinkGlobalTable(three, 1), 3, false},  // indices 2 and 3 beyond the table
        {"long.gif", long513, 512, true},
        {"damaged.gif", Bytes(three.begin(), three.end() - 4), 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.reports.clear();
        const QString path = file(QString::fromLatin1(c.name), c.bytes);
        load(path);
        EXPECT_TRUE(prompts.errors.isEmpty());
        ASSERT_NE(form->gif(), nullptr);
        EXPECT_EQ(form->gif()->frameCount(), c.frames);
        EXPECT_EQ(form->range().koniec, c.frames);
        EXPECT_EQ(form->sgFramesAnim->columnCount(), c.frames);
        const Result<GifLoad> expected = LoadGIF(std::span<const std::uint8_t>(c.bytes));
        EXPECT_EQ(expected->notice.isEmpty(), !c.notice);
        EXPECT_EQ(prompts.reports, c.notice
                                       ? QStringList{QStringLiteral("Animation \"%1\": %2").arg(path, expected->notice)}
                                       : QStringList{});
    }
}

TEST_F(FormImportAnimTest, EveryOpeningStartsAfreshButKeepsTheDithering) {
    const QString path = file(QStringLiteral("a.gif"), solidFrames(5, 40, 20));
    const auto before = std::make_unique<FlashState>(*state);
    for (bool closeBox : {false, true}) {
        EXPECT_FALSE(show(0, [&](TFormImportAnim& f) {
            load(path);
            f.sbWidth->setValue(20);
            f.sbBright->setValue(200);
            f.cbDither->click();
            f.btnCropPicture->click();
            f.btnPlay->click();
            if (closeBox)
                f.close();
            else
                f.btnCancel->click();
        }));
        EXPECT_FALSE(form->Timer->isActive());
    }
    EXPECT_EQ(std::memcmp(&state->flashcolor, &before->flashcolor, sizeof(sflashColor)), 0);
    EXPECT_EQ(form->gif(), nullptr);  // nothing of the GIF is kept after the dialog
    show(0, [&](TFormImportAnim& f) {
        EXPECT_EQ(f.sbWidth->value(), 64);
        EXPECT_EQ(f.sbBright->value(), 100);
        EXPECT_TRUE(f.cbDither->isChecked());  // clicked twice
        EXPECT_FALSE(f.ImageImport->crop().cropEdit());
        EXPECT_EQ(f.source(), makeBitmap(64, 32));
        EXPECT_EQ(f.range().koniec, 1);
        EXPECT_EQ(f.sgFramesAnim->columnCount(), 1);
        EXPECT_EQ(f.thumbSize(), QSize(64, 32));
        EXPECT_EQ(f.cropArea(), QRect(0, 0, 64, 32));
        // The end bar moved back to 1, and its handler told the range.
        EXPECT_EQ(str(f.LDim->text()), "64 x 32 pixels, 1 frames");
    });
}

// ---- through the animation tab of the main window -------------------------------------------

struct AnimationImportThroughTheTab : vorn::test::MainWindowTest {};

TEST_F(AnimationImportThroughTheTab, TheImportedSlotIsWhatSaveFlashAsWrites) {
    AnimTab& anim = *child<AnimTab>("AnimTab");
    ASSERT_NE(&form().dialogs().FormImportAnim, nullptr);
    EXPECT_EQ(form().dialogs().FormImportAnim.parent(), &form());
    ASSERT_TRUE(control<QPushButton>(anim, "btnImportAnimation")->isEnabled());
    s->flashcolor.anim[0].rate = 9;

    const Bytes bytes = patternFrames(6, 120, 90);
    const QString gifPath = home.filePath(QStringLiteral("walk.gif"));
    ASSERT_TRUE(writeAll(gifPath, std::span<const std::uint8_t>(bytes)));
    onNextModal<TFormImportAnim>([&](TFormImportAnim* f) {
        script.files.push_back(gifPath);
        f->btnImportPicture->click();
        EXPECT_TRUE(script.dialogs.last().startDir.isEmpty());
        f->sbStart->setValue(2);
        f->sbEnd->setValue(4);
        f->sbWidth->setValue(48);
        f->sbHeight->setValue(24);
        f->btnOK->click();
    });
    control<QPushButton>(anim, "btnImportAnimation")->click();
    control<QTimer>(anim, "AnimTimer")->stop();

    const QString saved = home.filePath(QStringLiteral("anim.fvfc"));
    script.files.push_back(saved);
    form().commands().mnSaveFlashAsClick();
    ASSERT_TRUE(script.errors.isEmpty()) << str(script.errors.join(' '));

    auto expected = newImages(kModeColor);
    expected->flashcolor.anim[0].rate = 9;
    const auto ref = reference(bytes);
    QImage frame0;
    ref->GIF_GetFullFrame(0, frame0);
    AnimImportSettings settings;
    settings.crop = QRect(0, 0, 120, 90);
    settings.size = QSize(48, 24);
    ASSERT_TRUE(ImportAnimation(*ref, AnimRange{6, 2, 4}, settings, *expected, 0));
    const QByteArray written = readAll(saved);
    ASSERT_EQ(written.size(), qsizetype(sizeof(sflashColor)));
    const std::size_t at = offsetof(sflashColor, anim);
    EXPECT_EQ(std::memcmp(written.constData() + at, &expected->flashcolor.anim[0], sizeof(sanimcolor)), 0);
    const sanimcolor& slot = expected->flashcolor.anim[0];
    EXPECT_EQ(slot.sizeX, 48);
    EXPECT_EQ(slot.frames, 3);
    EXPECT_EQ(slot.rate, 9);

    // The tab shows frame 0 of the new slot.
    EXPECT_EQ(control<QScrollBar>(anim, "sbFrameCount")->value(), 3);
    EXPECT_EQ(control<QTableWidget>(anim, "sgFramesAnim")->columnCount(), 3);
    EXPECT_EQ(str(control<QLabel>(anim, "lFrameRate")->text()), "9");
    EXPECT_EQ(control<QScrollBar>(anim, "sbWidthAnim")->value(), 48);
    EXPECT_EQ(control<QScrollBar>(anim, "sbHeightAnim")->value(), 24);
    QImage frame;
    AnimMakeBitmap(*expected, frame, 0, 0);
    EXPECT_EQ(anim.editor().bitmap(), frame);
}

TEST_F(FormImportAnimTest, ALoadShownWithProgressGivesWhatALoadAtOnceGives) {
    const Bytes bytes = patternFrames(6, 200, 100);
    const QString path = file(QStringLiteral("six.gif"), bytes);
    TFormImportAnim atOnce(hooks, prompts);
    prompts.files.push_back(path);
    atOnce.btnImportPicture->click();

    HeldWork hold;
    hold.onDialog([&](QProgressDialog& d) {
        EXPECT_EQ(d.parentWidget(), form.get());
        EXPECT_EQ(d.labelText(), QStringLiteral("Loading animation \"six.gif\"..."));
    });
    load(path);
    EXPECT_EQ(hold.dialogs, 1);
    EXPECT_EQ(shown(), shownBy(atOnce));
    const auto ref = reference(bytes);
    for (int i : {0, 5}) EXPECT_EQ(form->gif()->thumbnail(i), ref->thumbnail(i)) << i;
}

TEST_F(FormImportAnimTest, ACancelledLoadLeavesTheDialogAndTheSlotAsTheyWere) {
    const Bytes first = patternFrames(4, 48, 24);
    const auto expected = std::make_unique<FlashState>(*state);
    EXPECT_TRUE(show(1, [&](TFormImportAnim& f) {
        load(file(QStringLiteral("four.gif"), first));
        setRange(2, 3);
        const GifAnimation* gif = f.gif();
        const Shown before = shown();
        const QString fullname = f.fullname;
        {
            HeldWork hold;
            hold.onDialog(HeldWork::pressCancel);
            load(file(QStringLiteral("other.gif"), solidFrames(9, 30, 20)));
            EXPECT_EQ(hold.dialogs, 1);
        }
        EXPECT_EQ(f.gif(), gif);
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(f.thumbSize(), QSize(48, 24));
        EXPECT_EQ(f.fullname, fullname);
        f.btnOK->click();
    }));
    expectImported(first, {}, AnimRange{4, 2, 3}, *expected, 1);
}

// ---- large screens: work off the window's thread ----------------------------------------------

namespace {

// A screen of w x h pixels on index 0, and `frames` 12 x 12 blocks of their own index, each a
// little further right and down over the one before, so that the order of draws shows; the file
// stays a few hundred bytes whatever the screen.
Bytes blocks(int w, int h, int frames) {
    GifSpec spec{w, h, distinctPalette(), 0, {}};
    for (int i = 0; i < frames; ++i)
        spec.frames.push_back(solidFrame(100 + 3 * i, 80 + 2 * i, 12, 12, std::uint8_t(i + 1)));
    return makeGif(spec);
}

// What a view of the same size makes of the same picture by itself.
QImage viewOf(const CropView& view, const QImage& picture) {
    CropView fresh;
    fresh.resize(view.size());
    fresh.setPicture(picture);
    return fresh.rendered();
}

}  // namespace

// On a crop area of more than a few megabytes a preview step runs in the background: a tick that
// comes while it runs is skipped (the frame is not lost, it comes next), and the step's frame is
// shown as the window's thread would have made it.
TEST_F(FormImportAnimTest, APreviewStepOnALargeScreenRunsInTheBackgroundAndATickMeanwhileIsSkipped) {
    const Bytes bytes = blocks(1400, 1100, 4);  // 4.6 MB of screen
    show(0, [&](TFormImportAnim& f) {
        load(file(QStringLiteral("large.gif"), bytes));
        ASSERT_NE(f.gif(), nullptr);
        EXPECT_EQ(f.ImageImport->rendered(), viewOf(*f.ImageImport, f.source()));
        setRange(2, 4);
        auto ref = reference(bytes);
        ref->drawFrame(0);  // the load shows frame 0 over all four
        HeldWork hold;
        f.btnPlay->click();
        f.TimerTimer();  // frame 2 (index 1)
        EXPECT_TRUE(f.previewRunning());
        EXPECT_EQ(f.klatka, 2);
        f.TimerTimer();  // skipped
        EXPECT_EQ(f.klatka, 2);
        hold.release();
        f.finishPreviewStep();
        EXPECT_FALSE(f.previewRunning());
        ref->drawFrame(1);
        EXPECT_EQ(f.source(), ref->composition());
        EXPECT_EQ(f.destination(), expectedDest(f.source()));
        EXPECT_EQ(f.ImageImport->rendered(), viewOf(*f.ImageImport, f.source()));
        f.TimerTimer();  // the frame the skipped tick did not show
        EXPECT_EQ(f.klatka, 3);
        hold.release();
        f.finishPreviewStep();
        ref->drawFrame(2);
        EXPECT_EQ(f.source(), ref->composition());
        f.btnStop->click();
    });
}

// What a step costs is its crop area and its frame: a whole-screen frame of a large screen is drawn
// in the background also when the crop is small, a small frame over a small crop at once.
TEST_F(FormImportAnimTest, APreviewStepDrawingALargeFrameRunsInTheBackgroundWhateverTheCrop) {
    GifSpec spec{1400, 1100, distinctPalette(), 0, {}};
    spec.frames = {solidFrame(0, 0, 1400, 1100, 1), solidFrame(20, 20, 10, 10, 2), solidFrame(0, 0, 1400, 1100, 3)};
    const Bytes bytes = makeGif(spec);
    load(file(QStringLiteral("frames.gif"), bytes));
    ASSERT_NE(form->gif(), nullptr);
    // Crop to the top-left corner: the right and bottom handles dragged most of the way in.
    form->btnCropPicture->click();
    CropBox& box = form->ImageImport->crop();
    const auto dragHandle = [&](const BoxRect& handle, QPoint by) {
        const QPoint at((handle.Left + handle.Right) / 2, (handle.Top + handle.Bottom) / 2);
        box.move(at.x(), at.y(), false);
        box.press(at.x(), at.y(), true);
        box.move(at.x() + by.x(), at.y() + by.y(), true);
        box.release();
    };
    dragHandle(box.box().SpriteRight, {-1300, 0});
    dragHandle(box.box().SpriteBottom, {0, -1000});
    form->btnCropPicture->click();
    ASSERT_EQ(form->cropArea(), QRect(4, 4, 92, 92));

    const auto ref = reference(bytes);
    ref->drawFrame(0);
    form->btnPlay->click();
    for (int frame : {0, 1, 2}) {
        SCOPED_TRACE(frame);
        form->TimerTimer();
        EXPECT_EQ(form->previewRunning(), frame != 1);
        form->finishPreviewStep();
        ref->drawFrame(frame);
        EXPECT_EQ(form->source(), ref->composition().copy(4, 4, 92, 92));
    }
    form->btnStop->click();
}

// Stop takes effect at once: the step running is dropped, and whether it ends before or after it
// has drawn, the dialog and the composition stay as the last frame shown left them.
TEST_F(FormImportAnimTest, StopDropsTheRunningStep) {
    load(file(QStringLiteral("large.gif"), blocks(1400, 1100, 4)));
    ASSERT_NE(form->gif(), nullptr);
    form->sgFramesAnimSelectCell(1);
    for (bool releasedFirst : {false, true}) {
        SCOPED_TRACE(releasedFirst);
        const Shown before = shown();
        const QImage composition = form->gif()->composition().copy();
        HeldWork hold;
        form->btnPlay->click();
        form->TimerTimer();
        ASSERT_TRUE(form->previewRunning());
        if (releasedFirst) hold.release();
        form->btnStop->click();
        EXPECT_FALSE(form->Timer->isActive());
        hold.release();
        form->finishPreviewStep();
        EXPECT_FALSE(form->previewRunning());
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(form->gif()->composition(), composition);
    }
}

// OK runs as long work: Cancel leaves the slot byte for byte, and the dialog, as they were; OK
// again writes what an import at once writes.
TEST_F(FormImportAnimTest, ACancelledOkLeavesTheSlotAndTheDialogAsTheyWere) {
    const Bytes bytes = patternFrames(6, 48, 24);
    const QString path = file(QStringLiteral("six.gif"), bytes);
    withActiveImage(*state, [](auto& img) {
        img.anim[1].rate = 7;
        std::memset(planesOf(img.anim[1])[0], 0xA5, kAnimPlaneBytes);  // an older animation
    });
    const auto before = std::make_unique<FlashState>(*state);
    EXPECT_TRUE(show(1, [&](TFormImportAnim& f) {
        load(path);
        setRange(2, 5);
        f.sgFramesAnimSelectCell(2);
        const Shown shownBefore = shown();
        const QImage composition = f.gif()->composition().copy();
        {
            HeldWork hold;
            hold.onDialog([](QProgressDialog& d) {
                EXPECT_EQ(d.labelText(), QStringLiteral("Importing frames 2 to 5..."));
                HeldWork::pressCancel(d);
            });
            f.btnOK->click();
            EXPECT_EQ(hold.dialogs, 1);
        }
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(std::memcmp(&state->flashcolor, &before->flashcolor, sizeof(sflashColor)), 0);
        EXPECT_EQ(shown(), shownBefore);
        EXPECT_EQ(f.gif()->composition(), composition);
        f.btnOK->click();
    }));
    // The strip's selection before OK.
    expectImported(
        bytes, [](GifAnimation& ref) { ref.sumaFrameArea(3, ref.composition().rect()); }, AnimRange{6, 2, 5}, *before,
        1);
}

// A strip selection runs as long work too: Cancel leaves the dialog and the composition as they were.
TEST_F(FormImportAnimTest, ACancelledStripSelectionChangesNothing) {
    load(file(QStringLiteral("six.gif"), patternFrames(6, 48, 24)));
    form->sgFramesAnimSelectCell(4);
    const Shown before = shown();
    const QImage composition = form->gif()->composition().copy();
    HeldWork hold;
    hold.onDialog([](QProgressDialog& d) {
        EXPECT_EQ(d.labelText(), QStringLiteral("Showing frame 2..."));
        HeldWork::pressCancel(d);
    });
    form->sgFramesAnimSelectCell(1);
    EXPECT_EQ(hold.dialogs, 1);
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(form->gif()->composition(), composition);
}

// A second GIF loads while the first stays, counted against the budget, when both fit in it; when
// they do not, the first is let go before the load, and a cancelled load then leaves no GIF.
TEST_F(FormImportAnimTest, ASecondGifLoadsBesideTheFirstOnlyWhenBothFitTheBudget) {
    const Bytes first = blocks(1000, 800, 3);  // 2.4 MB of screen
    const QString small = file(QStringLiteral("small.gif"), first);
    struct Case {
        const char* name;
        int side;  // of the second GIF's screen, stated in its header
        bool keepsFirst;
    } cases[] = {
        {"8192.gif", 8192, true},   // 384 MB as the load counts it, with the first's 2.4 MB
        {"9440.gif", 9440, false},  // 510 MB: no room for the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(small);
        const GifAnimation* gif = form->gif();
        ASSERT_NE(gif, nullptr);
        const Shown before = shown();
        {
            HeldWork hold;
            hold.onDialog([&](QProgressDialog& d) {
                // What the dialog holds while the second GIF loads.
                EXPECT_EQ(form->gif(), c.keepsFirst ? gif : nullptr);
                EXPECT_EQ(form->source() == makeBitmap(64, 32), !c.keepsFirst);
                HeldWork::pressCancel(d);
            });
            load(file(QString::fromLatin1(c.name), withScreen(solidFrames(3), c.side, c.side)));
            EXPECT_EQ(hold.dialogs, 1);
        }
        EXPECT_TRUE(prompts.errors.isEmpty());
        if (c.keepsFirst) {
            EXPECT_EQ(form->gif(), gif);
            EXPECT_EQ(shown(), before);
        } else {
            EXPECT_EQ(form->gif(), nullptr);
            EXPECT_EQ(form->source(), makeBitmap(64, 32));
            EXPECT_EQ(form->sgFramesAnim->columnCount(), 1);
            EXPECT_EQ(form->range().koniec, 1);
            EXPECT_EQ(str(form->LName->text()), "Try to load picture to import");
            EXPECT_EQ(str(form->LFormat->text()), "Select by mouse a picture fragment to copy");
        }
    }
}

// ---- who holds the composition, and how work ends --------------------------------------------

namespace {

// Presses Cancel on the progress dialog showing now, if one does.
void cancelShownProgress() {
    if (auto* d = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) HeldWork::pressCancel(*d);
}

// Turns the event loop until `done`, for at most 30 s.
void waitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 6000 && !done(); ++i) QTest::qWait(5);
}

}  // namespace

// A click on a strip cell starts one selection, and Cancel leaves everything as before the click:
// the composition, both views, the strip's current cell, and so what OK imports.
TEST_F(FormImportAnimTest, ACancelledClickInTheStripStartsOneSelectionAndChangesNothing) {
    const Bytes bytes = patternFrames(6, 48, 24);
    const auto expected = std::make_unique<FlashState>(*state);
    EXPECT_TRUE(show(0, [&](TFormImportAnim& f) {
        load(file(QStringLiteral("six.gif"), bytes));
        setRange(2, 6);
        QTableWidget& strip = *f.sgFramesAnim;
        const auto click = [&](int c) {
            QTest::mouseClick(strip.viewport(), Qt::LeftButton, {},
                              strip.visualRect(strip.model()->index(1, c)).center());
        };
        click(0);  // frames 1 and 2 drawn
        const Shown before = shown();
        const QImage composition = f.gif()->composition().copy();
        const QImage view = f.ImageImport->rendered();
        {
            HeldWork hold;
            std::atomic<int> started = 0;
            const auto holdFirst = longWorkHooks().beforeWork;
            longWorkHooks().beforeWork = [&](const JobState& job) {
                if (++started == 1) holdFirst(job);
            };
            hold.onDialog(HeldWork::pressCancel);
            click(3);
            EXPECT_EQ(started, 1);
            EXPECT_EQ(hold.dialogs, 1);
        }
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(f.gif()->composition(), composition);
        EXPECT_EQ(f.ImageImport->rendered(), view);
        EXPECT_EQ(strip.currentColumn(), 0);
        EXPECT_TRUE(prompts.errors.isEmpty());
        f.btnOK->click();
    }));
    // OK imported frames 2..6 drawn over what the load and the first click left.
    expectImported(
        bytes,
        [](GifAnimation& ref) {
            ref.drawFrame(0);
            ref.sumaFrameArea(1, ref.composition().rect());
        },
        AnimRange{6, 2, 6}, *expected, 0);
}

// Stop or Cancel, pressed before the work ends or only once it has ended but before its end is
// handled, leaves the composition, both views and the slot as they were. (A stop in the middle of
// the draws is the core's to put back: see the import's own tests.)
TEST_F(FormImportAnimTest, StopOrCancelBeforeOrAfterTheWorkEndsLeavesEverythingAsItWas) {
    const QString path = file(QStringLiteral("large.gif"), blocks(1400, 1100, 4));
    enum Kind { Preview, Strip, Ok };
    const struct {
        const char* name;
        Kind kind;
        bool afterEnd;
    } cases[] = {
        {"preview, Stop before its end", Preview, false}, {"preview, Stop after its end", Preview, true},
        {"strip, Cancel before its end", Strip, false},   {"strip, Cancel after its end", Strip, true},
        {"OK, Cancel before its end", Ok, false},         {"OK, Cancel after its end", Ok, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(1, [&](TFormImportAnim& f) {
            load(path);
            setRange(2, 4);
            const Shown before = shown();
            const QImage composition = f.gif()->composition().copy();
            const QImage view = f.ImageImport->rendered();
            const sanimcolor slot = state->flashcolor.anim[1];
            {
                HeldWork hold;
                if (c.afterEnd)
                    longWorkHooks().workEnded = [&] {
                        if (c.kind == Preview)
                            f.btnStop->click();
                        else
                            cancelShownProgress();
                    };
                if (c.kind == Preview) {
                    f.btnPlay->click();
                    f.TimerTimer();
                    ASSERT_TRUE(f.previewRunning());
                    if (!c.afterEnd) f.btnStop->click();
                    hold.release();
                    waitUntil([&] { return !f.previewRunning(); });
                    EXPECT_FALSE(f.Timer->isActive());
                } else {
                    hold.onDialog(c.afterEnd ? [](QProgressDialog&) {} : HeldWork::pressCancel);
                    if (c.kind == Strip)
                        f.sgFramesAnimSelectCell(2);
                    else
                        f.btnOK->click();
                    EXPECT_EQ(hold.dialogs, 1);
                }
            }
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(shown(), before);
            ASSERT_NE(f.gif(), nullptr);
            EXPECT_EQ(f.gif()->composition(), composition);
            EXPECT_EQ(f.ImageImport->rendered(), view);
            EXPECT_EQ(std::memcmp(&state->flashcolor.anim[1], &slot, sizeof slot), 0);
            EXPECT_TRUE(prompts.errors.isEmpty());
        });
    }
}

// While long work holds the GIF the dialog has none to draw on: a preview tick then is skipped, and
// the work's frame is shown as if no tick had come.
TEST_F(FormImportAnimTest, APreviewTickWhileLongWorkHoldsTheGifIsSkipped) {
    const Bytes bytes = blocks(1400, 1100, 4);
    load(file(QStringLiteral("large.gif"), bytes));
    bool ticked = false;
    {
        HeldWork hold;
        hold.onDialog([&](QProgressDialog&) {
            EXPECT_EQ(form->gif(), nullptr);
            EXPECT_TRUE(form->source().isNull());  // nothing of the dialog reads the composition
            ASSERT_NE(form->frames(), nullptr);
            EXPECT_EQ(form->stripThumbnail(2), reference(bytes)->thumbnail(2));
            form->btnPlay->click();
            form->TimerTimer();
            ticked = true;
            EXPECT_FALSE(form->previewRunning());
            form->btnStop->click();
        });
        form->sgFramesAnimSelectCell(2);
    }
    EXPECT_TRUE(ticked);
    const auto ref = reference(bytes);
    EXPECT_EQ(form->source(), ref->sumaFrameArea(2, QRect(0, 0, 1400, 1100)));
    EXPECT_EQ(form->gif()->composition(), ref->composition());
}

// A work that fails (here: no memory at its start) is said in words, and the dialog, the
// composition and the slot stay as they were.
TEST_F(FormImportAnimTest, WorkThatFailsIsSaidAndChangesNothing) {
    const QString path = file(QStringLiteral("large.gif"), blocks(1400, 1100, 4));
    enum Kind { Load, Strip, Preview, Ok };
    const struct {
        Kind kind;
        const char* message;
    } cases[] = {
        {Load, "Cannot read file \"%1\": there is not enough memory"},
        {Strip, "Frame 3 cannot be shown: there is not enough memory"},
        {Preview, "The preview stops: there is not enough memory"},
        {Ok, "The animation cannot be imported: there is not enough memory."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        prompts.errors.clear();
        show(1, [&](TFormImportAnim& f) {
            load(path);
            setRange(2, 4);
            const Shown before = shown();
            const QImage composition = f.gif()->composition().copy();
            const sanimcolor slot = state->flashcolor.anim[1];
            {
                const LongWorkHooks saved = longWorkHooks();
                longWorkHooks().beforeWork = [](const JobState&) { throw std::bad_alloc(); };
                switch (c.kind) {
                case Load: load(path); break;
                case Strip: f.sgFramesAnimSelectCell(1); break;
                case Preview:
                    f.btnPlay->click();
                    f.TimerTimer();
                    waitUntil([&] { return !f.previewRunning(); });
                    EXPECT_FALSE(f.Timer->isActive());
                    break;
                case Ok: f.btnOK->click(); break;
                }
                longWorkHooks() = saved;
            }
            const QString message = QString::fromLatin1(c.message);
            EXPECT_EQ(prompts.errors, QStringList{message.contains(u'%') ? message.arg(path) : message});
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(shown(), before);
            EXPECT_EQ(f.gif()->composition(), composition);
            EXPECT_EQ(std::memcmp(&state->flashcolor.anim[1], &slot, sizeof slot), 0);
        });
    }
}

// A second GIF whose screen fits beside the one shown but whose frames then do not, while alone they
// do, loads whole: the one shown gives way and the load runs again, with no notice of a budget.
TEST_F(FormImportAnimTest, AGifThatFitsOnlyAloneLoadsWholeAfterTheOneShownGivesWay) {
    const Bytes eight = solidFrames(8, 512, 512);
    load(file(QStringLiteral("first.gif"), eight));
    ASSERT_NE(form->gif(), nullptr);
    const std::int64_t held = std::int64_t(form->gif()->keptBytes());
    const std::int64_t screen = GifAnimation::screenBytes(QSize(512, 512));
    form->setImportBudget(held + screen + (64 << 10));
    ASSERT_TRUE(LoadGIF(std::span<const std::uint8_t>(eight), form->importBudget()));  // alone it fits
    load(file(QStringLiteral("second.gif"), eight));
    EXPECT_TRUE(prompts.errors.isEmpty()) << str(prompts.errors.join(' '));
    EXPECT_TRUE(prompts.reports.isEmpty()) << str(prompts.reports.join(' '));
    ASSERT_NE(form->frames(), nullptr);
    EXPECT_EQ(form->frames()->frameCount(), 8);
    EXPECT_EQ(str(form->LName->text()), "second.gif");
}

// What a second GIF's screen needs decides, to the byte: beside the GIF shown, alone (the one shown
// gives way), or refused from its header with the one shown kept.
TEST_F(FormImportAnimTest, TheRoomForASecondGifIsJudgedToTheByte) {
    const QString first = file(QStringLiteral("first.gif"), solidFrames(24, 100, 50));
    const QString second = file(QStringLiteral("second.gif"), withScreen(solidFrames(3), 2000, 2000));
    const std::int64_t screen = GifAnimation::screenBytes(QSize(2000, 2000));
    for (const RoomCase& c : kRoomCases) {
        SCOPED_TRACE(c.name);
        prompts.errors.clear();
        form->setImportBudget(kImportBudget);
        load(first);
        const GifAnimation* gif = form->gif();
        ASSERT_NE(gif, nullptr);
        const Shown before = shown();
        form->setImportBudget((c.beside ? std::int64_t(gif->keptBytes()) : 0) + screen - c.over);
        bool keptDuringLoad = false;
        std::atomic<int> loads = 0;
        {
            HeldWork hold;
            const auto holdIt = longWorkHooks().beforeWork;
            longWorkHooks().beforeWork = [&](const JobState& job) {
                ++loads;
                holdIt(job);
            };
            hold.onDialog([&](QProgressDialog& d) {
                keptDuringLoad = form->gif() == gif;
                if (c.room == Room::Beside) HeldWork::pressCancel(d);
            });
            load(second);
        }
        EXPECT_EQ(keptDuringLoad, c.room != Room::Alone);
        // Once the GIF shown has given way, the load counts nothing held: it runs once.
        EXPECT_EQ(loads, 1);
        if (c.room == Room::Alone) {
            EXPECT_NE(str(form->LName->text()), "first.gif");
            continue;
        }
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(form->gif(), gif);
        if (c.room == Room::Refused) {
            ASSERT_EQ(prompts.errors.size(), 1);
            EXPECT_TRUE(prompts.errors[0].endsWith(QStringLiteral("would need %1, more than the %2 an import may use")
                                                       .arg(megabytes(screen), megabytes(screen - 1))))
                << str(prompts.errors[0]);
        }
    }
}

// A GIF refused from its header leaves the one shown, which OK then imports.
TEST_F(FormImportAnimTest, AGifRefusedFromItsHeaderLeavesTheOneShown) {
    const Bytes sticker = solidFrames(24, 40, 40);
    EXPECT_TRUE(show(2, [&](TFormImportAnim& f) {
        load(file(QStringLiteral("sticker.gif"), sticker));
        setRange(3, 9);
        const Shown before = shown();
        const QString huge = file(QStringLiteral("huge.gif"), withScreen(solidFrames(3), 65535, 65535));
        load(huge);
        EXPECT_EQ(prompts.errors,
                  QStringList{readErrorText(huge, QStringLiteral("the GIF's logical screen of 65535 x 65535 pixels "
                                                                 "would need 24576 MB, more than the 512 MB an "
                                                                 "import may use"))});
        EXPECT_EQ(shown(), before);
        f.btnOK->click();
    }));
    EXPECT_TRUE(prompts.reports.isEmpty()) << str(prompts.reports.join(' '));
    EXPECT_EQ(state->flashcolor.anim[2].frames, 7);
}

// OK whose slot cannot be written says why and stays, with the composition as it was.
TEST_F(FormImportAnimTest, OkThatCannotWriteTheSlotSaysWhyAndChangesNothing) {
    const auto before = std::make_unique<FlashState>(*state);
    EXPECT_FALSE(show(99, [&](TFormImportAnim& f) {
        load(file(QStringLiteral("six.gif"), patternFrames(6, 48, 24)));
        setRange(2, 6);
        const Shown shownBefore = shown();
        const QImage composition = f.gif()->composition().copy();
        f.btnOK->click();
        EXPECT_EQ(prompts.errors, QStringList{"The animation cannot be imported: there is no animation slot 100."});
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(shown(), shownBefore);
        EXPECT_EQ(f.gif()->composition(), composition);
    }));
    EXPECT_EQ(std::memcmp(&state->flashcolor, &before->flashcolor, sizeof(sflashColor)), 0);
}
