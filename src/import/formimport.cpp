#include "import/formimport.h"

#include "image/bitmap.h"
#include "import/cropview.h"
#include "import/picturefile.h"
#include "import/viewfit.h"
#include "widgets/longwork.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <optional>

namespace vorn {
namespace {

const QSize kOpeningSource(128, 64);  // the black picture of every opening

const ImportDialogDesign kDesign{
    .objectName = "FormImport",
    .caption = "Import image to VORN Manager",
    .clientSize = QSize(886, 728),
    .stayOnTop = true,
    .sourceTitle = "Load picture (logo)",
    .loadCaption = "Load picture",
    .cropCaption = "Crop picture",
    .tooSmall = "Source picture is too small for this operation",
    .settingsName = "GroupBox1",
    .settingsTitle = "Manager logo",
    .destTitle = "Logo",
    .maxSize = QSize(128, 64),
    .destView = QSize(128, 64),
    .bottomHeight = 150,
    .transparentSource = true,
};

}  // namespace

const QString TFormImport::kPictureFilter = QStringLiteral(
    "All (*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.ico)|*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.ico|GIF Image (*.gif)|*.gif|"
    "Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|"
    "Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico");

TFormImport::TFormImport(EditorHooks& hooks, Prompts& prompts, const QString& startFolder, QWidget* parent)
    : ImportDialog(hooks, prompts, kDesign, startFolder, parent) {
    connect(btnImportPicture, &QPushButton::clicked, this, &TFormImport::btnImportPictureClick);
    connect(btnOK, &QPushButton::clicked, this, &TFormImport::btnOKClick);
    setSource(makeBitmap(kOpeningSource.width(), kOpeningSource.height()));
    ImageDestRefresh();
}

bool TFormImport::ShowModals(QImage& bmp) {
    prepareOpening(bmp.size(), kOpeningSource);
    execCentred();
    if (iClose) bmp = dest_;
    // The source may be a photo of many megabytes: it is not kept until the next opening.
    InitCropPicture();
    setSource(makeBitmap(kOpeningSource.width(), kOpeningSource.height()));
    return iClose;
}

namespace {

// A picture loaded off the window's thread with what the dialog shows of it, so that nothing
// that grows with the picture is left for the window's thread.
struct Prepared {
    PictureLoad load;
    QImage view;  // the source view at the size MakeBestView gives it
    QImage dest;  // converted at the bars' size
};

// What a load adds beside its picture: the source view, at most the size of its box (made
// 24-bit, then 32-bit to be drawn see-through), and the converted picture with the work
// pictures of its conversion.
std::int64_t besideThePicture(QSize box, QSize maxDest) {
    return std::int64_t(box.width()) * box.height() * 7 + std::int64_t(maxDest.width()) * maxDest.height() * 3 * 5;
}

}  // namespace

void TFormImport::btnImportPictureClick() {
    const QString path = chooseFile(QStringLiteral("Load picture"), kPictureFilter);
    if (path.isEmpty()) return;

    const PictureExt ext = pictureExtOf(extensionOf(path));
    std::optional<Result<Prepared>> load;
    if (ext != PictureExt::None) {
        // The picture shown stays until the new one is there, counted against the budget, when
        // both fit in it; else it goes first, and a load that fails or is cancelled leaves the
        // dialog as it opened.
        const std::int64_t beside = besideThePicture(gbImageImport->size(), kDesign.maxSize);
        const std::int64_t budget = importBudget();
        const std::optional<std::int64_t> need = pictureFileNeed(path);
        if (need && heldBytes() + beside + *need > budget && *need + beside <= budget) letGoOfPicture();
        const std::int64_t held = heldBytes() + beside;
        const QSize box = gbImageImport->size();
        const Conversion conversion = this->conversion();
        load = runLongWork(this, QStringLiteral("Loading picture \"%1\"...").arg(QFileInfo(path).fileName()),
                           [&](const Progress& progress) -> Result<Prepared> {
                               Result<PictureLoad> loaded = loadPictureFile(path, budget, progress, held);
                               if (!loaded) return fail(loaded.error());
                               Prepared p{std::move(loaded.value()), {}, {}};
                               const QImage& picture = p.load.picture;
                               p.view = CropView::viewOf(picture, bestViewRect(picture.size(), box).size(),
                                                         kDesign.transparentSource);
                               p.dest = conversion.of(picture);
                               return p;
                           });
        if (!load) return;  // cancelled: not even the file's names are kept
    }
    takeFileNames(path);
    QString warning;
    if (load) {
        if (!*load) {
            // Nothing changes: the picture, the destination and the labels stay as they were.
            prompts_.error(readErrorText(fullname, load->error()));
            return;
        }
        Prepared& prepared = load->value();
        setSource(std::move(prepared.load.picture), prepared.view);
        warning = prepared.load.warning;
        MakeBestView();
        showConverted(std::move(prepared.dest));
    } else {
        ConvertImportToDest();
    }
    InitCropPicture();
    LName->setText(fname);
    if (ext != PictureExt::None) LFormat->setText(pictureFormatText(ext));
    showDimensions(source_.width(), source_.height());
    showFileSize();
    if (!warning.isEmpty()) prompts_.report(QStringLiteral("Picture \"%1\" is incomplete: %2.").arg(fullname, warning));
}

void TFormImport::letGoOfPicture() {
    setSource(makeBitmap(kOpeningSource.width(), kOpeningSource.height()));
    MakeBestView();
    ConvertImportToDest();
    InitCropPicture();
    showOpeningLabels();
}

void TFormImport::showDimensions(int width, int height) {
    LDim->setText(QStringLiteral("%1 x %2 pixels").arg(width).arg(height));
}

void TFormImport::btnOKClick() {
    iClose = true;
    accept();
}

}  // namespace vorn
