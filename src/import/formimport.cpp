#include "import/formimport.h"

#include "app/prompts.h"
#include "image/bitmap.h"
#include "import/convert.h"
#include "import/cropview.h"
#include "import/picturefile.h"
#include "import/viewfit.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vorn {
namespace {

constexpr int kSourceWidth = 128, kSourceHeight = 64;  // the black picture of every opening

QScrollBar* bar(QWidget* parent, const char* name, int min, int max, int value) {
    auto* b = new QScrollBar(Qt::Horizontal, parent);
    b->setObjectName(QLatin1String(name));
    b->setRange(min, max);
    b->setValue(value);
    b->setMinimumWidth(150);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

const QString TFormImport::kPictureFilter = QStringLiteral(
    "All (*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.ico)|*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.ico|GIF Image (*.gif)|*.gif|"
    "Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|"
    "Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico");

TFormImport::TFormImport(const FlashState& state, Prompts& prompts, const QString& startFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), state_(state), prompts_(prompts),
      openFolder_(startFolder) {
    setObjectName(QStringLiteral("FormImport"));
    setWindowTitle(QStringLiteral("Import image to VORN Manager"));

    gbImageImport = new QGroupBox(QStringLiteral("Load picture (logo)"), this);
    gbImageImport->setObjectName(QStringLiteral("gbImageImport"));
    gbImageImport->installEventFilter(this);
    ImageImport = new CropView(gbImageImport);
    ImageImport->setTransparentColour(true);

    DolnyPanel = new QWidget(this);
    DolnyPanel->setObjectName(QStringLiteral("DolnyPanel"));
    DolnyPanel->setFixedHeight(150);

    GroupBox3 = new QGroupBox(QStringLiteral("Function"), DolnyPanel);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    btnImportPicture = button(GroupBox3, "btnImportPicture", QStringLiteral("Load picture"));
    btnCropPicture = button(GroupBox3, "btnCropPicture", QStringLiteral("Crop picture"));
    btnCropPicture->setCheckable(true);  // held down while crop mode is on
    btnCancel = button(GroupBox3, "btnCancel", QStringLiteral("Cancel"));
    btnOK = button(GroupBox3, "btnOK", QStringLiteral("OK"));
    btnOK->setDefault(true);
    LName = label(GroupBox3, "LName");
    LFormat = label(GroupBox3, "LFormat");
    LDim = label(GroupBox3, "LDim");
    LSize = label(GroupBox3, "LSize");
    auto* function = new QHBoxLayout(GroupBox3);
    auto* buttons = new QGridLayout;
    buttons->addWidget(btnImportPicture, 0, 0);
    buttons->addWidget(btnCropPicture, 0, 1);
    buttons->addWidget(btnCancel, 1, 0);
    buttons->addWidget(btnOK, 1, 1);
    function->addLayout(buttons);
    auto* labels = new QVBoxLayout;
    for (QLabel* l : {LName, LFormat, LDim, LSize}) {
        l->setAlignment(Qt::AlignCenter);
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // a long name never widens the window
        labels->addWidget(l);
    }
    function->addLayout(labels, 1);

    GroupBox1 = new QGroupBox(QStringLiteral("Manager logo"), DolnyPanel);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    sbWidth = bar(GroupBox1, "sbWidth", 8, 128, 128);
    sbHeight = bar(GroupBox1, "sbHeight", 8, 64, 64);
    sbBright = bar(GroupBox1, "sbBright", 1, 300, 100);
    lLogoX = label(GroupBox1, "lLogoX", QStringLiteral("128 pix"));
    lLogoY = label(GroupBox1, "lLogoY", QStringLiteral("64 pix"));
    lBright = label(GroupBox1, "lBright", QStringLiteral("100%"));
    cbDither = new QCheckBox(QStringLiteral("Dithering"), GroupBox1);
    cbDither->setObjectName(QStringLiteral("cbDither"));
    cbDither->setToolTip(QStringLiteral("Use dither Floyd-Steinberg"));
    cbDither->setChecked(true);
    auto* settings = new QGridLayout(GroupBox1);
    const std::pair<const char*, std::pair<QScrollBar*, QLabel*>> rows[] = {
        {"Width:", {sbWidth, lLogoX}}, {"Height:", {sbHeight, lLogoY}}, {"Bright:", {sbBright, lBright}}};
    int row = 0;
    for (const auto& [caption, controls] : rows) {
        settings->addWidget(new QLabel(QLatin1String(caption), GroupBox1), row, 0);
        settings->addWidget(controls.first, row, 1);
        settings->addWidget(controls.second, row, 2);
        ++row;
    }
    settings->addWidget(cbDither, row, 1);

    gbLogo = new QGroupBox(QStringLiteral("Logo"), DolnyPanel);
    gbLogo->setObjectName(QStringLiteral("gbLogo"));
    auto* PanelImageDest = new QWidget(gbLogo);
    PanelImageDest->setObjectName(QStringLiteral("PanelImageDest"));
    ImageDest = label(PanelImageDest, "ImageDest");
    ImageDest->setAccessibleName(QStringLiteral("Converted picture"));
    ImageDest->setFixedSize(128, 64);
    ImageDest->setAlignment(Qt::AlignCenter);  // unscaled, centred
    (new QVBoxLayout(PanelImageDest))->addWidget(ImageDest, 0, Qt::AlignCenter);
    (new QVBoxLayout(gbLogo))->addWidget(PanelImageDest);

    auto* bottom = new QHBoxLayout(DolnyPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(GroupBox3, 1);
    bottom->addWidget(GroupBox1);
    bottom->addWidget(gbLogo);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(gbImageImport, 1);
    layout->addWidget(DolnyPanel);
    resize(886, 728);

    connect(btnImportPicture, &QPushButton::clicked, this, &TFormImport::btnImportPictureClick);
    connect(btnCropPicture, &QPushButton::clicked, this, &TFormImport::btnCropPictureClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFormImport::btnCancelClick);
    connect(btnOK, &QPushButton::clicked, this, &TFormImport::btnOKClick);
    connect(sbWidth, &QScrollBar::valueChanged, this, &TFormImport::sbWidthChange);
    connect(sbHeight, &QScrollBar::valueChanged, this, &TFormImport::sbHeightChange);
    connect(sbBright, &QScrollBar::valueChanged, this, &TFormImport::sbBrightChange);
    connect(cbDither, &QCheckBox::clicked, this, &TFormImport::cbDitherClick);
    connect(ImageImport, &CropView::selectionSized, this, &TFormImport::showDimensions);

    source_ = makeBitmap(kSourceWidth, kSourceHeight);
    ImageImport->setPicture(source_);
    ImageDestRefresh();
}

bool TFormImport::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gbImageImport && event->type() == QEvent::Resize) MakeBestView();  // FormResize
    return QDialog::eventFilter(watched, event);
}

bool TFormImport::ShowModals(QImage& bmp) {
    // A bar whose position changes converts the picture left from the last opening.
    sbWidth->setValue(bmp.width());
    sbHeight->setValue(bmp.height());
    source_ = makeBitmap(kSourceWidth, kSourceHeight);
    ImageImport->setPicture(source_);
    MakeBestView();
    ImageDestRefresh();
    InitCropPicture();
    LName->setText(QStringLiteral("Try to load picture to import"));
    LFormat->setText(QStringLiteral("Select by mouse a picture fragment to copy"));
    LDim->clear();
    LSize->clear();
    sbBright->setValue(100);
    lLogoY->setText(QStringLiteral("%1 pix").arg(sbHeight->value()));
    lLogoX->setText(QStringLiteral("%1 pix").arg(sbWidth->value()));
    lBright->setText(QStringLiteral("%1%").arg(sbBright->value()));

    iClose = false;
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    exec();
    if (iClose) bmp = dest_;
    // The source may be a photo of many megabytes: it is not kept until the next opening.
    InitCropPicture();
    source_ = makeBitmap(kSourceWidth, kSourceHeight);
    ImageImport->setPicture(source_);
    return iClose;
}

void TFormImport::btnImportPictureClick() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Load picture");
    spec.filter = kPictureFilter;
    spec.startDir = openFolder_;
    const QString chosen = prompts_.openFile(spec);
    if (chosen.isEmpty()) return;
    const QFileInfo info(chosen);
    fullname = chosen;
    fname = info.fileName();
    const qsizetype dot = fname.lastIndexOf(u'.');
    fext = dot < 0 ? QString() : fname.mid(dot);
    fpath = info.absolutePath();
    openFolder_ = fpath;

    const PictureExt ext = pictureExtOf(fext);
    QString warning;
    if (ext != PictureExt::None) {
        PictureLoad load = loadPictureFile(fullname);
        if (!load.ok()) {
            // Nothing changes: the picture, the destination and the labels stay as they were.
            prompts_.error(readErrorText(fullname, load.error));
            return;
        }
        source_ = std::move(load.picture);
        warning = load.warning;
        ImageImport->setPicture(source_);
        MakeBestView();
    }
    ConvertImportToDest();
    InitCropPicture();
    LName->setText(fname);
    if (ext != PictureExt::None) LFormat->setText(pictureFormatText(ext));
    showDimensions(source_.width(), source_.height());
    LSize->setText(QStringLiteral("%1 bytes").arg(QFileInfo(fullname).size()));
    if (!warning.isEmpty()) prompts_.report(QStringLiteral("Picture \"%1\" is incomplete: %2.").arg(fullname, warning));
}

void TFormImport::btnCropPictureClick() {
    if (!ImageImport->crop().cropEdit()) {
        if (!ImageImport->startCrop()) {
            btnCropPicture->setChecked(true);
            prompts_.report(QStringLiteral("Source picture is too small for this operation"));
        }
    } else {
        const BoxRect a = ImageImport->finishCrop();
        const QRect cut = QRect(a.Left, a.Top, a.width(), a.height()).intersected(source_.rect());
        source_ = source_.copy(cut);
        ImageImport->setPicture(source_);
        MakeBestView();
        ConvertImportToDest();
        showDimensions(source_.width(), source_.height());
    }
    btnCropPicture->setChecked(ImageImport->crop().cropEdit());
}

void TFormImport::InitCropPicture() {
    ImageImport->InitCropPicture();
    btnCropPicture->setChecked(false);
}

void TFormImport::showDimensions(int width, int height) {
    LDim->setText(QStringLiteral("%1 x %2 pixels").arg(width).arg(height));
}

void TFormImport::sbWidthChange(int position) {
    ImageDestRefresh();
    lLogoX->setText(QStringLiteral("%1 pix").arg(position));
}

void TFormImport::sbHeightChange(int position) {
    ImageDestRefresh();
    lLogoY->setText(QStringLiteral("%1 pix").arg(position));
}

void TFormImport::sbBrightChange(int position) {
    ImageDestRefresh();
    lBright->setText(QStringLiteral("%1%").arg(position));
}

void TFormImport::cbDitherClick() { ImageDestRefresh(); }

void TFormImport::btnOKClick() {
    iClose = true;
    accept();
}

void TFormImport::btnCancelClick() {
    iClose = false;
    reject();
}

void TFormImport::MakeBestView() {
    ImageImport->setGeometry(bestViewRect(source_.size(), gbImageImport->size()));
}

void TFormImport::ImageDestRefresh() {
    dest_ = makeBitmap(sbWidth->value(), sbHeight->value());
    ConvertImportToDest();
}

// The conversion reads the clean source: the crop box is drawn over the view, never into
// the picture.
void TFormImport::ConvertImportToDest() {
    vorn::ConvertImportToDest(source_, dest_, sbBright->value(), cbDither->isChecked(), state_.VornColor,
                              state_.VornMask);
    ImageDest->setPixmap(QPixmap::fromImage(dest_));
}

}  // namespace vorn
