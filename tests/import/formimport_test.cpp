/*
 * Tests for the picture import dialog. Each test builds a fresh dialog over a new colour-mode
 * flash state, scripted prompts and a temporary folder. Pictures are fed in through the scripted
 * open-file prompt, and the tests check the shown and converted pictures, the four labels, and any
 * errors or reports raised. Crop mode is driven through the view's mouse handlers. Long work
 * (loads and cuts) is held under a progress dialog so it can be watched or cancelled. The import
 * budget is shrunk to decide whether a new picture loads beside the one shown, alone, or not at
 * all. The last group goes through the main window's logo and animation tabs and checks what ends
 * up stored and saved.
 */
#include "import/formimport.h"

#include "app/mainform.h"
#include "editors/animtab.h"
#include "editors/logotab.h"
#include "editors/modal.h"
#include "editors/pixeleditor.h"
#include "editors/slotcodec.h"
#include "image/bitmap.h"
#include "import/convert.h"
#include "import/cropview.h"
#include "import/formimportanim.h"
#include "import/picturefile.h"
#include "import/viewfit.h"
#include "interfaces/prompts.h"
#include "support/controls.h"
#include "support/heldwork.h"
#include "support/hostilefiles.h"
#include "support/mainwindow.h"
#include "support/newimages.h"
#include "support/scriptedprompts.h"
#include "picturebytes.h"
#include "roomcases.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <optional>

using namespace vorn;
using namespace vorn::test;

namespace {

// Converting to std::string lets EXPECT_EQ compare against plain string literals and print
// readable text on failure.
std::string str(const QString& s) { return s.toStdString(); }

// A 128 x 64 picture in which every pixel differs from its neighbours.
QImage pattern(int w = 128, int h = 64) {
    // RGB32 keeps every pixel opaque, so later comparisons with decoded or converted pictures do
    // not depend on alpha.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 2, y * 4, (x * 7 + y * 3) & 0xFF));
    return img;
}

// Members are built in declaration order. dir comes before form so dir.path() exists, and state
// comes before hooks, which comes before form, because each refers to the one before it.
// Destruction runs in reverse, so form goes first.
class FormImportTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // A colour-mode state; expected() reads its colour mode and VornMask, so conversions in the
    // tests match this mode.
    std::unique_ptr<FlashState> state = newImages(kModeColor);
    ScriptedPrompts prompts;
    EditorHooks hooks{*state};
    // The temporary folder is the open dialog's first start folder;
    // LoadShowsTheFileAndTheConvertedPicture checks this.
    std::unique_ptr<TFormImport> form = std::make_unique<TFormImport>(hooks, prompts, dir.path());

    // EXPECT_TRUE rather than ASSERT_TRUE because gtest's ASSERT macros only work in functions
    // returning void.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeAll(path, bytes));
        return path;
    }
    // The path is queued before the click, because the click asks the prompts for a file at once.
    // An empty path is how the tests script a cancelled open dialog.
    void load(const QString& path) {
        prompts.files.push_back(path);
        form->btnImportPicture->click();
    }
    // The dialog at its design size with its layout applied, not shown.
    void layOut() {
        // At this size the picture group box comes out 886 x 578, which the view-fitting tests
        // rely on. activate() applies the layout without showing the window.
        form->resize(886, 728);
        form->layout()->activate();
    }
    // Shows the dialog with bmp; `act` works in it and must close it.
    bool show(QImage& bmp, const std::function<void(TFormImport&)>& act) {
        // The handler must be registered before ShowModals, because ShowModals runs its own modal
        // loop and only returns once act has closed the dialog. In these tests it returns true
        // after OK and false after Cancel or the close box.
        onNextModal<TFormImport>([act](TFormImport* f) { act(*f); });
        return form->ShowModals(bmp);
    }
    // The conversion is rebuilt from the bars and box as they are at call time, so callers must
    // change the bars first and call this afterwards.
    QImage expected(const QImage& source) const {
        return ConvertImportToDest(source, QSize(form->sbWidth->value(), form->sbHeight->value()),
                                   form->sbBright->value(), form->cbDither->isChecked(), *state->colorMode(),
                                   state->VornMask);
    }
    // The four texts a load or a cut rewrites; the defaulted operator== compares all four.
    struct Labels {
        QString name, format, dim, size;
        bool operator==(const Labels&) const = default;
    };
    Labels labels() const {
        return {form->LName->text(), form->LFormat->text(), form->LDim->text(), form->LSize->text()};
    }
    // All a load can change.
    struct Loaded {
        QImage source, dest;
        Labels labels;
        QString fullname, fname, fext, fpath;
        bool operator==(const Loaded&) const = default;
    };
    // The picture, the converted picture and the labels as `before` had them (a refused file's names
    // are kept all the same, for the open dialog's folder).
    bool sameShown(const Loaded& before) const {
        const Loaded now = loaded(*form);
        return now.source == before.source && now.dest == before.dest && now.labels == before.labels;
    }
    // Static and taking the dialog as a parameter, so it can read a second dialog or the one
    // handed to show's callback as well as the fixture's.
    static Loaded loaded(const TFormImport& f) {
        return {f.source(), f.destination(), {f.LName->text(), f.LFormat->text(), f.LDim->text(), f.LSize->text()},
                f.fullname, f.fname,         f.fext,
                f.fpath};
    }
};

}  // namespace

// The cases show the bars follow the caller's bitmap within limits. 200 x 100 comes down to 128 x
// 64, 4 x 4 goes up to 8 x 8, and sizes inside the limits are kept. The source is the 128 x 64
// blank picture in every case.
TEST_F(FormImportTest, OpeningPresetsTheBarsFromTheCallersBitmap) {
    EXPECT_EQ(form->windowTitle(), "Import image to VORN Manager");
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    struct Case {
        QSize bmp;
        int width, height;
    } cases[] = {{{128, 64}, 128, 64}, {{200, 100}, 128, 64}, {{4, 4}, 8, 8}, {{100, 40}, 100, 40}};
    for (const Case& c : cases) {
        QImage bmp = makeBitmap(c.bmp.width(), c.bmp.height());
        const bool ok = show(bmp, [&](TFormImport& f) {
            EXPECT_EQ(f.sbWidth->value(), c.width);
            EXPECT_EQ(f.sbHeight->value(), c.height);
            EXPECT_EQ(str(f.lLogoX->text()), std::to_string(c.width) + " pix");
            EXPECT_EQ(str(f.lLogoY->text()), std::to_string(c.height) + " pix");
            EXPECT_EQ(f.destination().size(), QSize(c.width, c.height));
            EXPECT_EQ(f.source().size(), QSize(128, 64));
            f.btnCancel->click();
        });
        // Cancel makes ShowModals return false and leaves the caller's bitmap at its own size.
        EXPECT_FALSE(ok);
        EXPECT_EQ(bmp.size(), c.bmp);
    }
}

// With nothing loaded, OK gives a picture at the bars' size. Width 100 comes from the caller's
// bitmap and height 30 from the bar; the result is in kBitmapFormat and equal to makeBitmap's
// picture.
TEST_F(FormImportTest, OkWithoutAPictureGivesBlackAtTheBarsSize) {
    QImage bmp = pattern(100, 40).convertToFormat(kBitmapFormat);
    EXPECT_TRUE(show(bmp, [](TFormImport& f) {
        EXPECT_EQ(str(f.LName->text()), "Try to load picture to import");
        EXPECT_EQ(str(f.LFormat->text()), "Select by mouse a picture fragment to copy");
        EXPECT_TRUE(f.LDim->text().isEmpty());
        EXPECT_EQ(str(f.lBright->text()), "100%");
        f.sbHeight->setValue(30);
        f.btnOK->click();
    }));
    EXPECT_EQ(bmp.size(), QSize(100, 30));
    EXPECT_EQ(bmp.format(), kBitmapFormat);
    EXPECT_EQ(bmp, makeBitmap(100, 30));
}

TEST_F(FormImportTest, CancelOrTheCloseBoxLeaveTheBitmap) {
    const QImage original = pattern(50, 20).convertToFormat(kBitmapFormat);
    // Both ways of closing are tried after a load and a bar change, and neither may touch the
    // caller's bitmap.
    for (bool closeBox : {false, true}) {
        QImage bmp = original;
        EXPECT_FALSE(show(bmp, [&](TFormImport& f) {
            load(file(QStringLiteral("p.png"), encoded(pattern(), "png")));
            f.sbWidth->setValue(20);
            if (closeBox)
                f.close();
            else
                f.btnCancel->click();
        }));
        EXPECT_EQ(bmp, original);
    }
}

TEST_F(FormImportTest, LoadShowsTheFileAndTheConvertedPicture) {
    const QByteArray bytes = encoded(pattern(), "png");
    const QString path = file(QStringLiteral("logo.png"), bytes);
    load(path);
    // Exactly one open dialog was asked for, with the dialog's picture filter and the fixture
    // folder as its start.
    ASSERT_EQ(prompts.dialogs.size(), 1);
    EXPECT_EQ(prompts.dialogs[0].filter, TFormImport::kPictureFilter);
    EXPECT_EQ(prompts.dialogs[0].startDir, dir.path());
    // LSize shows the file's length in bytes, here the length of the encoded PNG.
    EXPECT_EQ(labels(), (Labels{"logo.png", "Portable Network Graphics file (*.png)", "128 x 64 pixels",
                                QStringLiteral("%1 bytes").arg(bytes.size())}));
    EXPECT_EQ(form->source(), pattern());
    EXPECT_EQ(form->destination(), expected(pattern()));
    EXPECT_EQ(form->fullname, path);
    EXPECT_EQ(form->fext, ".png");

    // Every change of a bar or the box converts again.
    form->sbBright->setValue(170);
    EXPECT_EQ(str(form->lBright->text()), "170%");
    form->cbDither->click();
    form->sbWidth->setValue(33);
    // Changing only the width leaves the height bar at 64, and the conversion follows at once.
    EXPECT_EQ(form->destination().size(), QSize(33, 64));
    EXPECT_EQ(form->destination(), expected(pattern()));

    // A cancelled open dialog changes nothing; the next one opens in the last picture's folder.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    load(QString());
    EXPECT_EQ(form->source(), pattern());
    load(file(QStringLiteral("sub/x.png"), bytes));
    // This cancelled dialog is only there to record where it would have opened: the folder of
    // sub/x.png.
    load(QString());
    EXPECT_EQ(prompts.dialogs.last().startDir, dir.filePath(QStringLiteral("sub")));
}

// The same JPEG bytes under ".jpeg" and ".JPG" decode to equal pictures, but the format label
// reads differently for each extension. The upper-case extension is still accepted.
TEST_F(FormImportTest, JpegAndJpgDecodeAlikeButReadDifferently) {
    const QByteArray bytes = encoded(photo(90, 60), "jpeg");
    load(file(QStringLiteral("a.jpeg"), bytes));
    const QImage first = form->source();
    EXPECT_EQ(str(form->LFormat->text()), "Joint Photographic Experts Group (*.jpg)");
    load(file(QStringLiteral("b.JPG"), bytes));
    EXPECT_EQ(form->source(), first);
    EXPECT_EQ(str(form->LFormat->text()), "Joint Photographic Group (*.jpg)");
    EXPECT_EQ(str(form->LDim->text()), "90 x 60 pixels");
}

TEST_F(FormImportTest, AnUnknownExtensionLoadsNothingButDescribesTheFile) {
    load(file(QStringLiteral("a.png"), encoded(pattern(), "png")));
    const QImage dest = form->destination();
    const QByteArray other = encoded(photo(10, 10), "png");
    // The ".tif" file is not decoded and raises no error. Name and size now describe it, while
    // format and dimensions stay those of the PNG still shown.
    load(file(QStringLiteral("scan.tif"), other));
    EXPECT_EQ(form->source(), pattern());
    EXPECT_EQ(form->destination(), dest);
    EXPECT_EQ(labels(), (Labels{"scan.tif", "Portable Network Graphics file (*.png)", "128 x 64 pixels",
                                QStringLiteral("%1 bytes").arg(other.size())}));
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(FormImportTest, BadFilesAreReportedAndChangeNothing) {
    load(file(QStringLiteral("good.bmp"), encoded(pattern(), "bmp")));
    const QImage source = form->source(), dest = form->destination();
    const Labels before = labels();
    // The pipe, the link to /dev/null and the sparse file are made before the loop. Their cases
    // carry no bytes, and the loop finds them already present.
    const NamedPipe pipe(dir.filePath(QStringLiteral("pipe.png")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), dir.filePath(QStringLiteral("null.png"))));
    // 8 << 30 bytes is the 8192 MB that the sparse file's reason states.
    sparseFile(dir.filePath(QStringLiteral("sparse.png")), encoded(pattern(), "png"), qint64(8) << 30);
    struct Case {
        const char* name;
        QByteArray bytes;  // the file's content, unless it is made above
        const char* reason;
    } cases[] = {
        {"empty.png", QByteArray(), "the file is empty"},
        {"notes.gif", QByteArray("just some text"), "it is not a BMP, ICO, JPEG, PNG or GIF picture"},
        {"cut.png", encoded(pattern(), "png").chopped(40), "the file ends before its PNG picture does"},
        {"huge.jpg", withJpegSize(encoded(photo(8, 8), "jpeg"), 60000, 60000),
         "the picture is 60000 x 60000 pixels and would need 13733 MB to load, more than the 512 MB an import may use"},
        {"progressive.jpg", withJpegSize(progressiveJpeg(photo(16, 16)), 16384, 16384),
         "the picture is 16384 x 16384 pixels and would need 1793 MB to load, more than the 512 MB an import may use"},
        {"deep.png", pngClaiming(16384, 16384, 16, 6),
         "the picture is 16384 x 16384 pixels and would need 3073 MB to load, more than the 512 MB an import may use"},
        {"runs.bmp", bmpClaiming(16384, 16384, 8, 1, QByteArray("\0\1", 2)),
         "the picture is 16384 x 16384 pixels and would need 1281 MB to load, more than the 512 MB an import may use"},
        {"short.bmp", bmpClaiming(16384, 16384, 24, 0, QByteArray(64, '\0')),
         "the file ends before its BMP picture does"},
        {"pipe.png", {}, "it is a named pipe, not a regular file"},
        {"null.png", {}, "it is a device, not a regular file"},
        {"sparse.png", {}, "the file is 8192 MB, more than the 512 MB an import may use"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // Only names not already in the folder are written from the case's bytes, so the three
        // special files are loaded as made.
        const QString path = QFileInfo::exists(dir.filePath(name)) ? dir.filePath(name) : file(name, c.bytes);
        load(path);
        // ASSERT stops here, since the next line reads errors.last(). Errors pile up across the
        // cases, so last() is the one this load raised.
        ASSERT_FALSE(prompts.errors.isEmpty()) << c.name;
        // readErrorText builds the whole message around the reason, so the full text is compared,
        // not just the reason.
        EXPECT_EQ(prompts.errors.last(), readErrorText(path, QString::fromLatin1(c.reason))) << c.name;
        EXPECT_EQ(form->source(), source) << c.name;
        EXPECT_EQ(form->destination(), dest) << c.name;
        // Every refusal must leave the picture, its conversion and all four labels as the good BMP
        // left them.
        EXPECT_EQ(labels(), before) << c.name;
    }
    const QString missing = dir.filePath(QStringLiteral("gone.png"));
    load(missing);
    // For a missing file the reason is the system's own text.
    EXPECT_EQ(prompts.errors.last(), readErrorText(missing, QStringLiteral("No such file or directory")));
}

namespace {

// Prompts that cut the chosen file to half its length as the file dialog hands it over.
class CuttingPrompts final : public Prompts {
public:
    explicit CuttingPrompts(ScriptedPrompts& inner) : inner_(inner) {}
    bool ask(const QString& q) override { return inner_.ask(q); }
    bool confirm(const QString& q) override { return inner_.confirm(q); }
    void report(const QString& t) override { inner_.report(t); }
    void error(const QString& t) override { inner_.error(t); }
    QString openFile(const FileDialogSpec& s) override {
        const QString path = inner_.openFile(s);
        // The file is halved after it is chosen but before the dialog reads it. The load therefore
        // meets a shorter file than the one picked.
        QFile::resize(path, QFileInfo(path).size() / 2);
        return path;
    }
    QString saveFile(const FileDialogSpec& s) override { return inner_.saveFile(s); }
    bool chooseFont(QFont& f) override { return inner_.chooseFont(f); }

private:
    ScriptedPrompts& inner_;
};

}  // namespace

TEST_F(FormImportTest, APictureCutBetweenTheChoiceAndTheLoadOrDuringItNeverFaults) {
    const QByteArray jpeg = jpegWarningEarly();
    const QString during = file(QStringLiteral("during.jpg"), jpeg);
    {
        // The cutter empties the file when the decoder sends its first message. It is scoped so
        // the hook ends before the checks below.
        const CutAtFirstMessage cutter(during);
        load(during);
        EXPECT_TRUE(cutter.cut()) << "the decoder sent no message";
    }
    // The file really was emptied mid-load, yet the load raised neither an error nor a report.
    EXPECT_EQ(QFileInfo(during).size(), 0);
    EXPECT_TRUE(prompts.errors.isEmpty()) << str(prompts.errors.join(' '));
    EXPECT_TRUE(prompts.reports.isEmpty()) << str(prompts.reports.join(' '));
    // The picture equals a decode of the full bytes, so it comes from what was read before the
    // cut.
    EXPECT_EQ(form->source(), decodePicture(jpeg).value().picture);  // as the file was read

    CuttingPrompts cutting(prompts);
    // A second dialog on the same hooks but with the cutting prompts. Files are still queued on
    // the inner prompts, which the wrapper forwards.
    TFormImport cutForm(hooks, cutting, dir.path());
    const QString atChoice = file(QStringLiteral("choice.png"), encoded(photo(200, 100), "png"));
    prompts.files.push_back(atChoice);
    cutForm.btnImportPicture->click();
    EXPECT_EQ(prompts.errors.last(),
              readErrorText(atChoice, QStringLiteral("the file ends before its PNG picture does")));
    // The halved PNG is refused and this dialog keeps its 128 x 64 opening picture.
    EXPECT_EQ(cutForm.source().size(), QSize(128, 64));
}

TEST_F(FormImportTest, ACutShortJpegLoadsWithAWarning) {
    const QByteArray jpeg = encoded(photo(200, 100), "jpeg");
    // Only the first half of a 200 x 100 JPEG is written.
    const QString path = file(QStringLiteral("half.jpg"), jpeg.left(jpeg.size() / 2));
    load(path);
    // Unlike a cut PNG, a cut JPEG loads at its full size, and the single report names the file
    // and says the rest is grey.
    EXPECT_EQ(form->source().size(), QSize(200, 100));
    EXPECT_EQ(str(form->LDim->text()), "200 x 100 pixels");
    EXPECT_EQ(prompts.reports, QStringList{QStringLiteral("Picture \"%1\" is incomplete: the file ends before its "
                                                          "JPEG picture does; its missing part is grey.")
                                               .arg(path)});
}

TEST_F(FormImportTest, CropAtOnceCutsFourPixelsOffAndConverts) {
    load(file(QStringLiteral("p.bmp"), encoded(pattern(), "bmp")));
    // The first click enters crop mode and checks the button; the second applies the cut and
    // leaves crop mode.
    form->btnCropPicture->click();
    EXPECT_TRUE(form->ImageImport->crop().cropEdit());
    EXPECT_TRUE(form->btnCropPicture->isChecked());
    form->btnCropPicture->click();
    EXPECT_FALSE(form->ImageImport->crop().cropEdit());
    EXPECT_FALSE(form->btnCropPicture->isChecked());
    // The default box is set 4 pixels inside each edge: 128 - 8 = 120 and 64 - 8 = 56.
    EXPECT_EQ(str(form->LDim->text()), "120 x 56 pixels");
    EXPECT_EQ(form->source(), pattern().copy(4, 4, 120, 56));
    EXPECT_EQ(form->destination(), expected(pattern().copy(4, 4, 120, 56)));

    // A load ends crop mode.
    form->btnCropPicture->click();
    // Loading while crop mode is on turns it off and unchecks the button.
    load(file(QStringLiteral("small.bmp"), encoded(pattern(30, 15), "bmp")));
    EXPECT_FALSE(form->ImageImport->crop().cropEdit());
    EXPECT_FALSE(form->btnCropPicture->isChecked());
    // A 30 x 15 picture is refused for cropping with a report; crop mode stays off and the picture
    // is not cut.
    form->btnCropPicture->click();
    EXPECT_EQ(prompts.reports, QStringList{"Source picture is too small for this operation"});
    EXPECT_FALSE(form->ImageImport->crop().cropEdit());
    EXPECT_FALSE(form->btnCropPicture->isChecked());
    EXPECT_EQ(form->source(), pattern(30, 15));
}

TEST_F(FormImportTest, TheBoxFollowsTheMouseOverTheEnlargedView) {
    layOut();
    EXPECT_EQ(form->gbImageImport->size(), QSize(886, 578));
    load(file(QStringLiteral("p.png"), encoded(pattern(), "png")));
    CropView& view = *form->ImageImport;
    // 128 x 64 times six is 768 x 384, centred in the 886 x 578 box: (886 - 768) / 2 = 59 and (578
    // - 384) / 2 = 97.
    EXPECT_EQ(view.geometry(), QRect(59, 97, 768, 384));  // six times enlarged
    form->btnCropPicture->click();

    const MouseState none{Qt::NoButton, {}, false}, left{Qt::LeftButton, {}, false};
    // The left handle sits on picture column 3, view columns 18..23.
    view.ImageImportMouseMove(none, 18, 192);
    EXPECT_EQ(view.cursor().shape(), Qt::SizeHorCursor);
    view.ImageImportMouseDown(Qt::LeftButton, left, 18, 192);
    EXPECT_TRUE(view.crop().box().SpriteLeftCatch);
    // Sixty view pixels are ten picture columns. The box's left goes from 4 to 14, and the width
    // becomes 124 - 14 = 110 with the height 60 - 4 = 56.
    view.ImageImportMouseMove(left, 18 + 60, 192);
    EXPECT_EQ(view.crop().box().aRect, (BoxRect{14, 4, 124, 60}));
    EXPECT_EQ(str(form->LDim->text()), "110 x 56 pixels");
    // The caught handle is drawn green, picture pixel by picture pixel six view pixels wide.
    const QImage shown = view.rendered();
    // View x 83 lies in picture column 13, one left of the new left edge at 14, where the caught
    // handle is drawn.
    EXPECT_EQ(shown.pixel(6 * 13 + 5, 6 * 32), toQRgb(kBoxCaught) | 0xFF000000);
    // Picture (20, 4) is on the box's top row and is drawn dark; the row below, (20, 5), shows the
    // picture itself.
    EXPECT_EQ(shown.pixel(6 * 20, 6 * 4), toQRgb(kBoxDark) | 0xFF000000);
    EXPECT_EQ(shown.pixel(6 * 20, 6 * 5), pattern().pixel(20, 5));
    // Releasing the button lets go of the handle.
    view.ImageImportMouseUp(Qt::LeftButton, none, 78, 192);
    EXPECT_FALSE(view.crop().box().SpriteLeftCatch);

    // The conversion reads the clean picture, never the box.
    form->sbBright->setValue(90);
    EXPECT_EQ(form->destination(), expected(pattern()));
    // A drag with Shift held only hovers.
    view.ImageImportMouseMove({Qt::LeftButton, Qt::ShiftModifier, false}, 300, 200);
    EXPECT_EQ(view.crop().box().aRect, (BoxRect{14, 4, 124, 60}));
    EXPECT_EQ(view.cursor().shape(), Qt::SizeAllCursor);

    form->btnCropPicture->click();
    // Applying the cut copies the box: left 14, top 4, 110 x 56. The view is then refitted to the
    // new picture's size.
    EXPECT_EQ(form->source(), pattern().copy(14, 4, 110, 56));
    EXPECT_EQ(view.geometry(), bestViewRect(QSize(110, 56), QSize(886, 578)));
    // A larger window refits the view.
    form->resize(1000, 900);
    form->layout()->activate();
    EXPECT_EQ(view.geometry(), bestViewRect(QSize(110, 56), form->gbImageImport->size()));
}

TEST_F(FormImportTest, AReducedViewKeepsTheBoxVisible) {
    layOut();
    load(file(QStringLiteral("big.png"), encoded(photo(1200, 600), "png")));
    CropView& view = *form->ImageImport;
    // 1200 x 600 does not fit 886 x 578, so it is shown at half size, 600 x 300.
    EXPECT_EQ(view.size(), QSize(600, 300));  // halved
    form->btnCropPicture->click();
    EXPECT_EQ(view.crop().spriteSize(), 6);
    // The selection starts at picture (4, 4), view (2, 2): the three frames lie on view pixels
    // 2, 1 and 0, and the left handle is seven view pixels around x = 1.
    const QImage shown = view.rendered();
    EXPECT_EQ(shown.pixel(50, 2), toQRgb(kBoxDark) | 0xFF000000);
    EXPECT_EQ(shown.pixel(50, 1), toQRgb(kBoxLight) | 0xFF000000);
    EXPECT_EQ(shown.pixel(50, 0), toQRgb(kBoxDark) | 0xFF000000);
    EXPECT_EQ(shown.pixel(1, 150), toQRgb(kBoxHandle) | 0xFF000000);
    // Its left handle is caught from view pixels about as wide as it is drawn.
    const MouseState none{Qt::NoButton, {}, false}, left{Qt::LeftButton, {}, false};
    // As in the other drags, hovering comes before the press. Here it is at view x 3, just right
    // of where the handle is drawn.
    view.ImageImportMouseMove(none, 3, 150);
    view.ImageImportMouseDown(Qt::LeftButton, left, 3, 150);
    EXPECT_TRUE(view.crop().box().SpriteLeftCatch);
}

TEST_F(FormImportTest, DitheringIsKeptBetweenOpeningsAndTheBrightnessIsNot) {
    QImage bmp = makeBitmap(64, 32);
    // Dithering starts checked. This opening turns it off and sets brightness 150 before OK.
    show(bmp, [](TFormImport& f) {
        EXPECT_TRUE(f.cbDither->isChecked());
        f.cbDither->click();
        f.sbBright->setValue(150);
        f.btnOK->click();
    });
    show(bmp, [](TFormImport& f) {
        // The next opening keeps dithering off, puts brightness back to 100, and starts from the
        // 128 x 64 blank picture rather than the last one.
        EXPECT_FALSE(f.cbDither->isChecked());
        EXPECT_EQ(f.sbBright->value(), 100);
        EXPECT_EQ(f.source(), makeBitmap(128, 64));
        f.btnOK->click();
    });
}

TEST_F(FormImportTest, BothImportDialogsShowTheOpeningHintWholeAtTheirDesignSize) {
    // The GIF dialog shares the ImportDialog base, so one callback can check both dialogs' labels
    // and cancel buttons.
    TFormImportAnim gifDialog(hooks, prompts);
    struct Case {
        const char* dialog;
        QSize size;
        std::function<void(std::function<void(ImportDialog&)>)> open;
    };
    const Case cases[] = {
        {"picture", QSize(886, 728),
         [&](auto act) {
             QImage bmp = makeBitmap(128, 64);
             show(bmp, [&](TFormImport& f) { act(f); });
         }},
        {"GIF", QSize(890, 735),
         [&](auto act) {
             // As in show, the handler is registered before the dialog's modal loop starts.
             onNextModal<TFormImportAnim>([&](TFormImportAnim* f) { act(*f); });
             gifDialog.ShowModals(0);
         }},
    };
    for (const Case& c : cases) {
        // seen proves the callback ran at all; otherwise a dialog that never opened would pass.
        bool seen = false;
        c.open([&](ImportDialog& d) {
            seen = true;
            EXPECT_EQ(d.size(), c.size) << c.dialog;
            EXPECT_EQ(d.LFormat->text(), "Select by mouse a picture fragment to copy");
            // The hint's preferred width must fit the label's laid-out width, so the text is not
            // clipped.
            EXPECT_LE(d.LFormat->sizeHint().width(), d.LFormat->width()) << c.dialog << ": the hint is cut";
            d.btnCancel->click();
        });
        EXPECT_TRUE(seen) << c.dialog;
    }
}

// ---- through the logo tab of the main window ------------------------------------------------

struct PictureImportThroughTheTabs : vorn::test::MainWindowTest {};

TEST_F(PictureImportThroughTheTabs, TheImportedLogoIsWhatSaveFlashAsWrites) {
    LogoTab& logo = *child<LogoTab>("LogoTab");
    ASSERT_NE(&form().dialogs().FormImport, nullptr);
    // The import dialog belongs to the main window, which owns it.
    EXPECT_EQ(form().dialogs().FormImport.parent(), &form());
    ASSERT_TRUE(control<QPushButton>(logo, "btnImportPicture")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(*child<AnimTab>("AnimTab"), "btnAnimImport")->isEnabled());

    const QByteArray jpeg = encoded(photo(640, 480), "jpeg", 90);
    const QString picture = home.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(writeAll(picture, jpeg));
    onNextModal<TFormImport>([&](TFormImport* f) {
        EXPECT_EQ(f->sbWidth->value(), 128);
        script.files.push_back(picture);
        f->btnImportPicture->click();
        // Through the tabs, the open dialog starts in the main window's folder.
        EXPECT_EQ(script.dialogs.last().startDir, form().myPath());
        f->sbWidth->setValue(100);
        f->sbHeight->setValue(50);
        f->sbBright->setValue(120);
        f->cbDither->click();  // off
        f->btnOK->click();
    });
    control<QPushButton>(logo, "btnImportPicture")->click();
    control<QTimer>(logo, "LogoTimer")->stop();

    const QString saved = home.filePath(QStringLiteral("logo.fvfc"));
    script.files.push_back(saved);
    form().commands().mnSaveFlashAsClick();
    ASSERT_TRUE(script.errors.isEmpty()) << str(script.errors.join(' '));

    // The expected logo is built without the dialog: the same conversion at 100 x 50, brightness
    // 120 and dithering off, packed by LogoMakeRAW into a fresh state's logo 0.
    auto expectedState = newImages(kModeColor);
    const QImage converted = ConvertImportToDest(decodePicture(jpeg).value().picture, QSize(100, 50), 120, false,
                                                 kModeColor, expectedState->VornMask);
    expectedState->flashcolor.logo[0].sizeX = 100;
    expectedState->flashcolor.logo[0].sizeY = 50;
    LogoMakeRAW(*expectedState, converted, 0);
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    // The saved file must be exactly one sflashColor long; this also keeps the memcpy below inside
    // the bytes read.
    ASSERT_EQ(written.size(), qsizetype(sizeof(sflashColor)));
    auto readBack = FlashState::create();
    std::memcpy(&readBack->flashcolor, written.constData(), sizeof(sflashColor));
    // Logo 0 is compared byte for byte between the saved file and the state built by hand.
    EXPECT_EQ(std::memcmp(&readBack->flashcolor.logo[0], &expectedState->flashcolor.logo[0],
                          sizeof(expectedState->flashcolor.logo[0])),
              0);
    EXPECT_EQ(readBack->flashcolor.logo[0].sizeX, 100);
    EXPECT_EQ(readBack->flashcolor.logo[0].sizeY, 50);
}

TEST_F(PictureImportThroughTheTabs, AFrameImportStoresTheTopLeftOfTheConvertedPicture) {
    AnimTab& anim = *child<AnimTab>("AnimTab");
    const QByteArray png = encoded(photo(300, 150), "png", -1);
    const QString picture = home.filePath(QStringLiteral("frame.png"));
    ASSERT_TRUE(writeAll(picture, png));
    onNextModal<TFormImport>([&](TFormImport* f) {
        // The animation tab presets the bars from the current frame, 64 wide.
        EXPECT_EQ(f->sbWidth->value(), 64);  // the bars start at the frame's size
        script.files.push_back(picture);
        f->btnImportPicture->click();
        f->sbWidth->setValue(100);
        f->sbHeight->setValue(50);
        f->btnOK->click();
    });
    control<QPushButton>(anim, "btnAnimImport")->click();
    control<QTimer>(anim, "AnimTimer")->stop();

    // The frame keeps its 64 x 32 size even though the picture was converted at 100 x 50.
    EXPECT_EQ(control<QScrollBar>(anim, "sbWidthAnim")->value(), 64);
    EXPECT_EQ(control<QScrollBar>(anim, "sbHeightAnim")->value(), 32);
    // Brightness 100 and dithering on are the dialog's defaults, since this import left both
    // untouched.
    const QImage converted = ConvertImportToDest(decodePicture(png).value().picture, QSize(100, 50), 100, true,
                                                 kModeColor, s->VornMask);
    QImage stored;
    AnimMakeBitmap(*s, stored, 0, 0);
    ASSERT_EQ(stored.size(), QSize(64, 32));
    // The frame stores only the top-left 64 x 32 of the converted picture, in the frame's own
    // pixel format.
    EXPECT_EQ(stored, converted.copy(0, 0, 64, 32).convertToFormat(stored.format()));
}

TEST_F(FormImportTest, ALoadShownWithProgressGivesWhatALoadAtOnceGives) {
    const QString path = file(QStringLiteral("photo.jpg"), encoded(photo(300, 200), "jpeg"));
    // A second dialog loads the same file with no HeldWork, as the baseline.
    TFormImport atOnce(hooks, prompts, dir.path());
    prompts.files.push_back(path);
    atOnce.btnImportPicture->click();

    // With HeldWork active, the load shows a progress dialog once, parented to the dialog, with
    // the file name in its label.
    HeldWork hold;
    hold.onDialog([&](QProgressDialog& d) {
        EXPECT_EQ(d.parentWidget(), form.get());
        EXPECT_EQ(d.labelText(), QStringLiteral("Loading picture \"photo.jpg\"..."));
    });
    load(path);
    EXPECT_EQ(hold.dialogs, 1);
    // Everything a load can change, names included, matches the load without progress.
    EXPECT_EQ(loaded(*form), loaded(atOnce));
    EXPECT_EQ(form->source(), loadPictureFile(path).value().picture);
}

TEST_F(FormImportTest, ACancelledLoadLeavesTheDialogAndTheCallersPictureAsTheyWere) {
    QImage bmp = makeBitmap(100, 40);
    QImage expectedResult;
    EXPECT_TRUE(show(bmp, [&](TFormImport& f) {
        load(file(QStringLiteral("a.png"), encoded(pattern(), "png")));
        const Loaded before = loaded(f);
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        const QString other = file(QStringLiteral("sub/b.jpg"), encoded(photo(90, 60), "jpeg"));
        {
            HeldWork hold;
            // Cancel is pressed in the progress dialog, so the load of sub/b.jpg never completes.
            hold.onDialog(HeldWork::pressCancel);
            load(other);
            EXPECT_EQ(hold.dialogs, 1);
        }
        // The cancelled load left names, pictures and labels exactly as after a.png, and raised no
        // error.
        EXPECT_EQ(loaded(f), before);
        EXPECT_TRUE(prompts.errors.isEmpty());
        load(QString());  // the open dialog still starts where the last loaded picture lies
        // The start folder is still a.png's folder, not the cancelled file's subfolder.
        EXPECT_EQ(prompts.dialogs.last().startDir, dir.path());
        expectedResult = f.destination();
        f.btnOK->click();
    }));
    // OK after the cancel hands the caller the conversion of a.png.
    EXPECT_EQ(bmp, expectedResult);
}

TEST_F(FormImportTest, ThePictureShownStaysBesideTheNextLoadOrGivesWayToIt) {
    layOut();
    // Each 1500 x 1500 picture alone fits the budget; two do not fit together.
    form->setImportBudget(std::int64_t(16) << 20);
    const QByteArray bytes = encoded(photo(1500, 1500), "jpeg");
    const QString first = file(QStringLiteral("first.jpg"), bytes), second = file(QStringLiteral("second.jpg"), bytes);
    const QImage big = loadPictureFile(first).value().picture;

    // Both fit: the picture shown stays while the next loads, and a cancelled load keeps it.
    load(file(QStringLiteral("small.png"), encoded(pattern(), "png")));
    const Loaded small = loaded(*form);
    {
        HeldWork hold;
        hold.onDialog(HeldWork::pressCancel);
        load(first);
        EXPECT_EQ(hold.dialogs, 1);
    }
    EXPECT_EQ(loaded(*form), small);

    // Two do not fit: the one shown gives way, and the next loads all the same.
    load(first);
    EXPECT_GE(form->heldBytes(), 1500 * 1500 * 4);
    // A second large picture does not fit beside the first, so the first gives way and the second
    // still loads without error.
    load(second);
    EXPECT_TRUE(prompts.errors.isEmpty()) << str(prompts.errors.join(' '));
    EXPECT_EQ(form->source(), big);
    EXPECT_EQ(form->destination(), expected(big));
    EXPECT_EQ(str(form->LName->text()), "second.jpg");

    // Having given way, a cancelled load leaves the dialog as it opens, holding neither picture.
    {
        HeldWork hold;
        hold.onDialog(HeldWork::pressCancel);
        load(first);
    }
    // Cancelling after the shown picture gave way leaves the opening state: the blank 128 x 64
    // source and the dialog holding only what it holds alone.
    EXPECT_EQ(form->source(), makeBitmap(128, 64));
    EXPECT_EQ(form->heldBytes(), form->heldAlone());
    EXPECT_EQ(str(form->LName->text()), "Try to load picture to import");
    EXPECT_EQ(str(form->LFormat->text()), "Select by mouse a picture fragment to copy");
    EXPECT_TRUE(form->LDim->text().isEmpty());

    // Too large even alone: refused, and the picture shown stays as it was.
    load(second);
    const QImage source = form->source(), dest = form->destination();
    const Labels before = labels();
    // 8 << 20 is 8,388,608 bytes, under the 9,000,000 one picture needs, so this load is refused
    // outright.
    form->setImportBudget(std::int64_t(8) << 20);
    load(first);
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].endsWith(" more than the 8 MB an import may use")) << str(prompts.errors[0]);
    EXPECT_EQ(form->source(), source);
    EXPECT_EQ(form->destination(), dest);
    EXPECT_EQ(labels(), before);
}

TEST_F(FormImportTest, ACutLetsGoOfTheRestUnlessACopyWouldNotFitBesideIt) {
    layOut();
    const QImage original = pattern(600, 400);
    load(file(QStringLiteral("p.png"), encoded(original, "png")));
    // The default box, 4 pixels inside each edge of 600 x 400.
    const QRect firstCut(4, 4, 592, 392);
    // Within the budget: the cut is a copy and the rest of the picture is freed.
    form->btnCropPicture->click();
    form->btnCropPicture->click();
    EXPECT_EQ(form->source(), original.copy(firstCut));
    // A copy that fits holds only the cut: 592 * 392 * 4 = 928,256 bytes.
    EXPECT_EQ(form->sourceBytes(), 592 * 392 * 4);
    EXPECT_EQ(form->destination(), expected(original.copy(firstCut)));

    // A budget with no room for a copy: the cut views the pixels it was cut from. The box is
    // moved first, so that the cut starts at a different column and row.
    load(file(QStringLiteral("q.png"), encoded(original, "png")));
    // Only 1000 bytes beyond what is held leaves no room for a 928,256-byte copy.
    form->setImportBudget(form->heldBytes() + 1000);
    form->btnCropPicture->click();
    CropView& view = *form->ImageImport;
    ASSERT_EQ(view.size(), original.size());  // shown one to one
    const MouseState none{Qt::NoButton, {}, false}, left{Qt::LeftButton, {}, false};
    view.ImageImportMouseMove(none, 300, 200);
    view.ImageImportMouseDown(Qt::LeftButton, left, 300, 200);
    // The view is one to one, so this drag moves the box by -3 and -2. Its corner goes from (4, 4)
    // to (1, 2), as movedCut says.
    view.ImageImportMouseMove(left, 297, 198);
    view.ImageImportMouseUp(Qt::LeftButton, none, 297, 198);
    const QRect movedCut(1, 2, 592, 392);
    form->btnCropPicture->click();
    EXPECT_EQ(form->source(), original.copy(movedCut));
    // The cut still holds the whole 600 * 400 * 4 = 960,000 bytes, because it views the original
    // pixels.
    EXPECT_EQ(form->sourceBytes(), 600 * 400 * 4);
    EXPECT_EQ(form->destination(), expected(original.copy(movedCut)));
    // A cut of that cut reads the same pixels.
    form->btnCropPicture->click();
    form->btnCropPicture->click();
    // A second default cut insets the moved cut by 4 on every side: 592 - 8 = 584 and 392 - 8 =
    // 384.
    EXPECT_EQ(form->source(), original.copy(movedCut.adjusted(4, 4, -4, -4)));
    EXPECT_EQ(form->destination(), expected(original.copy(movedCut.adjusted(4, 4, -4, -4))));
    EXPECT_EQ(str(form->LDim->text()), "584 x 384 pixels");
}

TEST_F(FormImportTest, ALoadBringsItsSourceViewReadyMade) {
    layOut();
    const QImage photoPicture = photo(1200, 700);
    load(file(QStringLiteral("big.png"), encoded(photoPicture, "png")));
    CropView& view = *form->ImageImport;
    // 1200 x 700 is halved to fit the 886 x 578 box.
    EXPECT_EQ(view.size(), QSize(600, 350));
    // Made with the picture, before anything painted the view.
    EXPECT_EQ(view.viewBytes(), 600 * 350 * 4);
    // A separate view with the same geometry, transparent colour and picture must render the same
    // pixels as the loaded one.
    CropView fresh;
    fresh.setTransparentColour(true);
    fresh.setGeometry(view.geometry());
    fresh.setPicture(photoPicture);
    EXPECT_EQ(view.rendered(), fresh.rendered());
    EXPECT_EQ(form->destination(), expected(photoPicture));
}

// ---- the room for the next picture, cuts and failures as long work ----------------------------

// What the next picture needs decides, to the byte: it loads beside the picture shown, alone (the
// one shown gives way first), or it is refused with the one shown kept.
TEST_F(FormImportTest, TheRoomForTheNextPictureIsJudgedToTheByte) {
    layOut();
    const QString first = file(QStringLiteral("first.png"), encoded(pattern(600, 400), "png"));
    const QString second = file(QStringLiteral("second.jpg"), encoded(photo(300, 200), "jpeg"));
    for (const RoomCase& c : kRoomCases) {
        SCOPED_TRACE(c.name);
        // Errors are cleared and the budget reset for each case, so first.png always loads and
        // only this case's errors count.
        prompts.errors.clear();
        form->setImportBudget(kImportBudget);
        load(first);
        const Loaded before = loaded(*form);
        // The need is asked of the dialog before the load, and the budget is then set from it.
        const std::optional<std::int64_t> need = form->loadNeed(second);
        ASSERT_TRUE(need);
        // The budget is set to the room beside (what is held) or alone (what the dialog holds by
        // itself), plus the need, minus the case's shortfall.
        form->setImportBudget((c.beside ? form->heldBytes() : form->heldAlone()) + *need - c.over);
        bool keptDuringLoad = false;
        {
            HeldWork hold;
            // Read while the progress dialog is up: whether the picture shown was still there
            // during the load.
            hold.onDialog([&](QProgressDialog&) { keptDuringLoad = form->source() == before.source; });
            load(second);
        }
        // Only a load that fits alone lets go of the picture shown before it runs.
        EXPECT_EQ(keptDuringLoad, c.room != Room::Alone);
        if (c.room == Room::Refused) {
            EXPECT_EQ(prompts.errors.size(), 1);
            EXPECT_TRUE(sameShown(before));
        } else {
            EXPECT_TRUE(prompts.errors.isEmpty()) << str(prompts.errors.join(' '));
            EXPECT_EQ(str(form->LName->text()), "second.jpg");
        }
    }
}

// A picture whose header lies far into its file is judged by it all the same (five ICC profile
// segments before a JPEG's frame), or, when even the walk to it would be too long (2 MB of comments
// before a GIF's picture), taken to fit only alone: either way the picture shown gives way to it.
TEST_F(FormImportTest, APictureWhoseHeaderLiesFarIntoItsFileTakesThePlaceOfTheOneShown) {
    layOut();
    const QString first = file(QStringLiteral("first.jpg"), encoded(photo(1500, 1500), "jpeg"));
    const QByteArray jpeg = encoded(photo(300, 200), "jpeg"), gif = gifBytes(64, 32);
    const struct {
        const char* name;
        QByteArray plain, bytes;
        bool needKnown;
    } cases[] = {
        {"profiled.jpg", jpeg, withIccProfile(jpeg, 5), true},
        {"commented.gif", gif, withGifComment(gif, 2 << 20), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->setImportBudget(kImportBudget);
        load(first);
        const QString path = file(QString::fromLatin1(c.name), c.bytes);
        // The walk to the JPEG's header finds its need. For the GIF the need stays unknown, so the
        // GIF is taken to fit only alone.
        EXPECT_EQ(form->loadNeed(path).has_value(), c.needKnown);
        // Exactly the room for it alone: the picture without what lies before its header, and those
        // bytes of the file.
        const std::optional<std::int64_t> plain = form->loadNeed(file(QStringLiteral("plain"), c.plain));
        ASSERT_TRUE(plain);
        // The budget is exactly the room alone: what the dialog holds by itself, the plain
        // picture's need, and the bytes added before the header.
        form->setImportBudget(form->heldAlone() + *plain + (c.bytes.size() - c.plain.size()));
        bool letGoFirst = false;
        {
            HeldWork hold;
            // During the load, the source is already the opening blank picture, so the one shown
            // gave way first.
            hold.onDialog([&](QProgressDialog&) { letGoFirst = form->source() == makeBitmap(128, 64); });
            load(path);
        }
        EXPECT_TRUE(letGoFirst);
        EXPECT_TRUE(prompts.errors.isEmpty()) << str(prompts.errors.join(' '));
        EXPECT_EQ(form->LName->text(), QString::fromLatin1(c.name));
    }
}

// The load counts what the dialog holds: a file that grew past the room beside the picture shown
// after its need was judged is refused with the reason, and the picture shown stays.
TEST_F(FormImportTest, TheLoadCountsWhatTheDialogHolds) {
    layOut();
    load(file(QStringLiteral("first.png"), encoded(pattern(600, 400), "png")));
    const Loaded before = loaded(*form);
    const QString path = file(QStringLiteral("next.jpg"), encoded(photo(60, 40), "jpeg"));
    const QByteArray larger = encoded(photo(600, 400), "jpeg");
    const std::optional<std::int64_t> need = form->loadNeed(path);
    ASSERT_TRUE(need);
    // Room for the small JPEG's need plus 1000 bytes beside the picture shown.
    form->setImportBudget(form->heldBytes() + *need + 1000);
    const LongWorkHooks saved = longWorkHooks();
    // The hook rewrites the file with a larger JPEG after the need was judged and before the work
    // runs. The saved hooks are put back right after the load.
    longWorkHooks().beforeWork = [&](const JobState&) { writeAll(path, larger); };
    load(path);
    longWorkHooks() = saved;
    ASSERT_EQ(prompts.errors.size(), 1);
    // The refusal's reason counts what the dialog already holds, and the picture shown stays.
    EXPECT_TRUE(prompts.errors[0].contains(QStringLiteral("already held is more than the"))) << str(prompts.errors[0]);
    EXPECT_TRUE(sameShown(before));
}

// A cut runs as long work: Cancel leaves crop mode on with the box where it was, and the picture.
TEST_F(FormImportTest, ACancelledCutLeavesTheCropBoxAndThePicture) {
    layOut();
    const QImage original = pattern(600, 400);
    load(file(QStringLiteral("p.png"), encoded(original, "png")));
    form->btnCropPicture->click();
    CropView& view = *form->ImageImport;
    const MouseState none{Qt::NoButton, {}, false}, left{Qt::LeftButton, {}, false};
    view.ImageImportMouseMove(none, 300, 200);
    view.ImageImportMouseDown(Qt::LeftButton, left, 300, 200);
    // The drag moves the box's corner to (1, 2), where the cut applied at the end starts.
    view.ImageImportMouseMove(left, 297, 198);
    view.ImageImportMouseUp(Qt::LeftButton, none, 297, 198);
    const tBox box = view.crop().box();
    const Loaded before = loaded(*form);
    {
        HeldWork hold;
        hold.onDialog([](QProgressDialog& d) {
            EXPECT_EQ(d.labelText(), QStringLiteral("Cutting the picture..."));
            HeldWork::pressCancel(d);
        });
        // This click, with the box in place, starts the cut as long work, labelled "Cutting the
        // picture...".
        form->btnCropPicture->click();
        EXPECT_EQ(hold.dialogs, 1);
    }
    // After Cancel, crop mode and the checked button stay, and the box keeps its rectangle and
    // offsets.
    EXPECT_TRUE(view.crop().cropEdit());
    EXPECT_TRUE(form->btnCropPicture->isChecked());
    EXPECT_EQ(view.crop().box().aRect, box.aRect);
    EXPECT_EQ(view.crop().box().offsetX, box.offsetX);
    EXPECT_EQ(view.crop().box().offsetY, box.offsetY);
    EXPECT_EQ(loaded(*form), before);
    // The same click with no held work applies the cut from the moved box, giving 592 x 392 from
    // (1, 2).
    form->btnCropPicture->click();  // the cut, now let through
    EXPECT_EQ(form->source(), original.copy(1, 2, 592, 392));
    EXPECT_EQ(str(form->LDim->text()), "592 x 392 pixels");
}

// A load or a cut that fails (here: no memory at its start) is said in words and changes nothing.
TEST_F(FormImportTest, WorkThatFailsIsSaidAndChangesNothing) {
    layOut();
    const QString path = file(QStringLiteral("p.png"), encoded(pattern(600, 400), "png"));
    load(path);
    const Loaded before = loaded(*form);
    const LongWorkHooks saved = longWorkHooks();
    // Every long work now throws bad_alloc before it starts. The hooks are restored only after the
    // load and both crop clicks.
    longWorkHooks().beforeWork = [](const JobState&) { throw std::bad_alloc(); };
    load(path);
    // Only two errors come back, one from the load and one from the cut. So this first click
    // enters crop mode without long work, and only the second runs as long work.
    form->btnCropPicture->click();
    form->btnCropPicture->click();
    longWorkHooks() = saved;
    EXPECT_EQ(prompts.errors, (QStringList{readErrorText(path, QStringLiteral("there is not enough memory")),
                                           QStringLiteral("The picture cannot be cut: there is not enough memory.")}));
    EXPECT_TRUE(sameShown(before));
    // The failed cut leaves crop mode on, as it was before the cut was tried.
    EXPECT_TRUE(form->ImageImport->crop().cropEdit());
}
