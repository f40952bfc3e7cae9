#include "import/formimport.h"

#include "image/bitmap.h"
#include "image/regularfile.h"
#include "import/cropview.h"
#include "import/picturefile.h"
#include "import/stages.h"
#include "import/viewfit.h"
#include "widgets/longwork.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cstring>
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

// Whether a file fits the budget beside what the dialog holds, only alone, or not even so.
enum class Room { Beside, Alone, None };

// `need`: what a load adds (nothing when the file's first bytes cannot tell, and then a file that
// starts as a picture is taken to fit only alone); `held`: what the dialog holds, `alone` what it
// holds once it has let go of the picture shown.
Room roomFor(const std::optional<std::int64_t>& need, bool picture, std::int64_t held, std::int64_t alone,
             std::int64_t budget) {
    if (!need) return picture ? Room::Alone : Room::Beside;  // not a picture: the load refuses it
    if (held + *need <= budget) return Room::Beside;
    return alone + *need <= budget ? Room::Alone : Room::None;
}

// Whether the file's first bytes are those of a picture the import decodes.
bool startsAsPicture(const QString& path) {
    const Result<FileRead> head = readRegularFile(path, 16, Longer::Cut);
    return head && sniffPictureFormat(head->bytes) != PictureFormat::Unknown;
}

// The bytes a copy of `cut` of `picture` takes, its rows padded as a picture's are.
std::int64_t copyBytes(const QImage& picture, QRect cut) {
    return std::int64_t(cut.height()) * ((std::int64_t(cut.width()) * picture.depth() / 8 + 3) & ~3);
}

// `cut` of `picture` lent read-only: the picture's own pixels, which it keeps.
QImage lentCut(const QImage& picture, QRect cut) {
    auto* keep = new QImage(picture);
    const uchar* first = keep->constBits() + cut.top() * keep->bytesPerLine() + cut.left() * (keep->depth() / 8);
    return QImage(
        first, cut.width(), cut.height(), keep->bytesPerLine(), keep->format(),
        [](void* p) { delete static_cast<QImage*>(p); }, keep);
}

constexpr std::int64_t kCopyBand = std::int64_t(4) << 20;  // bytes copied between two reports

// `cut` of `picture` copied in bands of rows, telling `progress` the rows done; null when it says
// stop, or when there is no memory for the copy.
QImage copiedCut(const QImage& picture, QRect cut, const Progress& progress) {
    QImage out(cut.size(), picture.format());
    if (out.isNull()) return out;
    const qsizetype row = qsizetype(cut.width()) * (picture.depth() / 8);
    const int band = int(std::clamp<std::int64_t>(kCopyBand / std::max<qsizetype>(row, 1), 1, cut.height()));
    for (int top = 0; top < cut.height(); top += band) {
        const int end = std::min(top + band, cut.height());
        for (int y = top; y < end; ++y)
            std::memcpy(out.scanLine(y), picture.constScanLine(cut.top() + y) + cut.left() * (picture.depth() / 8),
                        std::size_t(row));
        if (!goOn(progress, end, cut.height())) return {};
    }
    return out;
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
        const std::optional<std::int64_t> need = loadNeed(path);
        if (roomFor(need, !need && startsAsPicture(path), heldBytes(), heldAlone(), budget) == Room::Alone) giveWay();
        const std::int64_t held = heldBytes() + beside;
        const QSize box = gbImageImport->size();
        const Conversion conversion = this->conversion();
        load = runLongWork(this, QStringLiteral("Loading picture \"%1\"...").arg(QFileInfo(path).fileName()),
                           [&](const Progress& progress) -> Result<Prepared> {
                               // The file read and decoded; then the view and the conversion, each
                               // reading the picture once.
                               const std::int64_t length = std::max<std::int64_t>(QFileInfo(path).size(), 1);
                               const std::int64_t pixels = std::int64_t(4) << 20;  // until the picture is known
                               Stages steps(progress, {2 * length, pixels, pixels});
                               Result<PictureLoad> loaded = loadPictureFile(path, budget, steps.step(0), held);
                               if (!loaded) return fail(loaded.error());
                               Prepared p{std::move(loaded.value()), {}, {}};
                               const QImage& picture = p.load.picture;
                               const Result<void> shown = shownOf(picture, bestViewRect(picture.size(), box).size(),
                                                                  conversion, steps.step(1), steps.step(2), p.view,
                                                                  p.dest);
                               if (!shown) return fail(shown.error());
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

// The cut runs as long work: a copy of a large picture's cut (when it fits the budget beside the
// picture, so that the rest can go; else the cut is lent from the picture's pixels, which stay
// held), what the view shows of it and its conversion.
bool TFormImport::cutOut(const QRect& cut) {
    struct Cut {
        QImage picture, view, dest;
        bool lent = false;
    };
    const QImage picture = source_;
    const std::int64_t sourceHeld = sourceBytes();
    const QSize view = bestViewRect(cut.size(), gbImageImport->size()).size();
    // While it is made, the copy with its view and converted picture come beside all that is held.
    const std::int64_t making = copyBytes(picture, cut) +
                                std::int64_t(kViewBytesPerPixel) * view.width() * view.height() + dest_.sizeInBytes();
    const bool lend = heldBytes() + making > importBudget();
    const Conversion conversion = this->conversion();
    const std::int64_t part = std::max<std::int64_t>(copyBytes(picture, cut), 1);
    std::optional<Result<Cut>> made = runLongWork(
        this, QStringLiteral("Cutting the picture..."), [&](const Progress& progress) -> Result<Cut> {
            Stages steps(progress, {lend ? 0 : part, part, part});
            Cut c;
            c.lent = lend;
            c.picture = lend ? lentCut(picture, cut) : copiedCut(picture, cut, steps.step(0));
            // A stop ends the work as cancelled: what it fails with then is never said.
            if (c.picture.isNull())
                return fail(QStringLiteral("there is not enough memory for a copy of %1 x %2 pixels")
                                .arg(cut.width())
                                .arg(cut.height()));
            const Result<void> shown = shownOf(c.picture, view, conversion, steps.step(1), steps.step(2), c.view,
                                               c.dest);
            if (!shown) return fail(shown.error());
            return c;
        });
    if (!made) return false;  // cancelled
    if (!*made) {
        prompts_.error(QStringLiteral("The picture cannot be cut: %1.").arg(made->error()));
        return false;
    }
    Cut& c = made->value();
    setSource(std::move(c.picture), c.view);
    if (c.lent) holdSourceBytes(sourceHeld);  // the pixels around the cut are still held
    MakeBestView();
    showConverted(std::move(c.dest));
    return true;
}

// What the dialog shows of a new source, made off the window's thread: its view and its conversion,
// each reading the picture once. A stop ends the work as cancelled: what it fails with then is never
// said.
Result<void> TFormImport::shownOf(const QImage& picture, QSize viewSize, const Conversion& conversion,
                                  const Progress& viewing, const Progress& converting, QImage& view, QImage& dest) {
    view = CropView::viewOf(picture, viewSize, kDesign.transparentSource, viewing);
    if (view.isNull() && !viewSize.isEmpty())
        return fail(QStringLiteral("there is not enough memory for the view of the picture"));
    dest = conversion.of(picture, converting);
    if (dest.isNull()) return fail(QStringLiteral("there is not enough memory for the converted picture"));
    return {};
}

std::optional<std::int64_t> TFormImport::loadNeed(const QString& path) const {
    const std::optional<std::int64_t> need = pictureFileNeed(path);
    if (!need) return std::nullopt;
    return *need + besideThePicture(gbImageImport->size(), kDesign.maxSize);
}

std::int64_t TFormImport::heldAlone() const {
    // The opening's black picture with its view, and the converted picture (the bars stay).
    const QSize view = bestViewRect(kOpeningSource, gbImageImport->size()).size();
    return makeBitmap(kOpeningSource.width(), kOpeningSource.height()).sizeInBytes() +
           std::int64_t(kViewBytesPerPixel) * view.width() * view.height() + dest_.sizeInBytes();
}

void TFormImport::giveWay() {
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
