/*
 * Builds and runs the part both import dialogs share. The constructor lays out the widgets from an
 * ImportDialogDesign and wires the bars, the dithering box and the crop button to handlers. Every
 * bar or dithering change goes through ImageDestRefresh, which remakes dest_ at the bars' size and
 * converts source_ into it. The crop toggle works with CropView and hands the cut itself to the
 * derived dialog's cutOut. The source setters keep sourceBytes_ current, so heldBytes can weigh
 * the source, its view and the destination against the import budget.
 */
#include "import/importdialog.h"

#include "image/bitmap.h"
#include "import/convert.h"
#include "import/cropview.h"
#include "import/importbudget.h"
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

#include <algorithm>

namespace vorn {
namespace {

// The least width and height the size bars allow, in pixels.
constexpr int kMinSide = 8;        // the size bars' minimum
constexpr int kBarMinWidth = 128;  // leaves the function box room for its labels at the design size

const QString kFormatOpening = QStringLiteral("Select by mouse a picture fragment to copy");

// Wide enough for every text the format label can show, so the layout never cuts one.
int formatLabelWidth(QLabel* l) {
    // Sets each text the label can show and keeps the widest size hint. The labels use an Ignored
    // horizontal policy, so without this minimum the layout could cut the format text.
    int w = 0;
    auto widen = [&](const QString& text) {
        l->setText(text);
        w = std::max(w, l->sizeHint().width());
    };
    widen(kFormatOpening);
    for (PictureExt e :
         {PictureExt::Ico, PictureExt::Bmp, PictureExt::Png, PictureExt::Jpg, PictureExt::Jpeg, PictureExt::Gif})
        widen(pictureFormatText(e));
    // Measuring leaves the last format text in the label; the opening texts come later from
    // showOpeningLabels.
    l->clear();
    return w;
}

QPushButton* button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

QScrollBar* ImportDialog::makeBar(QWidget* parent, const char* name, int min, int max, int value) {
    auto* b = new QScrollBar(Qt::Horizontal, parent);
    b->setObjectName(QLatin1String(name));
    b->setRange(min, max);
    b->setValue(value);
    // Keeps the bars from shrinking below kBarMinWidth, whatever their range.
    b->setMinimumWidth(kBarMinWidth);
    return b;
}

QLabel* ImportDialog::makeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

ImportDialog::ImportDialog(EditorHooks& hooks, Prompts& prompts, const ImportDialogDesign& design,
                           const QString& startFolder, QWidget* parent)
    : QDialog(parent, design.stayOnTop ? Qt::Dialog | Qt::WindowStaysOnTopHint : Qt::Dialog), hooks_(hooks),
      prompts_(prompts), design_(design), openFolder_(startFolder), budget_(kImportBudget) {
    setObjectName(QLatin1String(design.objectName));
    setWindowTitle(QString::fromLatin1(design.caption));

    gbImageImport = new QGroupBox(QString::fromLatin1(design.sourceTitle), this);
    gbImageImport->setObjectName(QStringLiteral("gbImageImport"));
    // Every resize of this box reaches eventFilter, which refits the source view.
    gbImageImport->installEventFilter(this);
    ImageImport = new CropView(gbImageImport);
    ImageImport->setTransparentColour(design.transparentSource);

    DolnyPanel = new QWidget(this);
    DolnyPanel->setObjectName(QStringLiteral("DolnyPanel"));
    DolnyPanel->setFixedHeight(design.bottomHeight);

    GroupBox3 = new QGroupBox(QStringLiteral("Function"), DolnyPanel);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    btnImportPicture = button(GroupBox3, "btnImportPicture", design.loadCaption);
    btnCropPicture = button(GroupBox3, "btnCropPicture", design.cropCaption);
    btnCropPicture->setCheckable(true);  // held down while crop mode is on
    btnCancel = button(GroupBox3, "btnCancel", "Cancel");
    btnOK = button(GroupBox3, "btnOK", "OK");
    btnOK->setDefault(true);
    LName = makeLabel(GroupBox3, "LName");
    LFormat = makeLabel(GroupBox3, "LFormat");
    LDim = makeLabel(GroupBox3, "LDim");
    LSize = makeLabel(GroupBox3, "LSize");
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
    // Measured only once the label sits in its layout and has its centred alignment.
    LFormat->setMinimumWidth(formatLabelWidth(LFormat));
    function->addLayout(labels, 1);

    gbSettings = new QGroupBox(QString::fromLatin1(design.settingsTitle), DolnyPanel);
    gbSettings->setObjectName(QLatin1String(design.settingsName));
    const QSize max = design.maxSize;
    // Both size bars start at the largest size the design allows.
    sbWidth = makeBar(gbSettings, "sbWidth", kMinSide, max.width(), max.width());
    sbHeight = makeBar(gbSettings, "sbHeight", kMinSide, max.height(), max.height());
    // Brightness in percent, from 1 to 300; 100 is the starting value.
    sbBright = makeBar(gbSettings, "sbBright", 1, 300, 100);
    lLogoX = makeLabel(gbSettings, "lLogoX", QStringLiteral("%1 pix").arg(max.width()));
    lLogoY = makeLabel(gbSettings, "lLogoY", QStringLiteral("%1 pix").arg(max.height()));
    lBright = makeLabel(gbSettings, "lBright", QStringLiteral("100%"));
    cbDither = new QCheckBox(QStringLiteral("Dithering"), gbSettings);
    cbDither->setObjectName(QStringLiteral("cbDither"));
    cbDither->setToolTip(QStringLiteral("Use dither Floyd-Steinberg"));
    cbDither->setChecked(true);
    // Rows are added only through addSettingsRow, which keeps cbDither in the row under the last
    // bar.
    settings_ = new QGridLayout(gbSettings);
    settings_->setVerticalSpacing(2);
    addSettingsRow(QStringLiteral("Width:"), sbWidth, lLogoX);
    addSettingsRow(QStringLiteral("Height:"), sbHeight, lLogoY);
    addSettingsRow(QStringLiteral("Bright:"), sbBright, lBright);

    gbLogo = new QGroupBox(QString::fromLatin1(design.destTitle), DolnyPanel);
    gbLogo->setObjectName(QStringLiteral("gbLogo"));
    auto* PanelImageDest = new QWidget(gbLogo);
    PanelImageDest->setObjectName(QStringLiteral("PanelImageDest"));
    ImageDest = makeLabel(PanelImageDest, "ImageDest");
    ImageDest->setAccessibleName(QStringLiteral("Converted picture"));
    ImageDest->setFixedSize(design.destView);
    ImageDest->setAlignment(Qt::AlignCenter);  // unscaled, centred
    auto* centred = new QVBoxLayout(PanelImageDest);
    centred->setContentsMargins(0, 0, 0, 0);  // gbLogo has its margins already
    centred->addWidget(ImageDest, 0, Qt::AlignCenter);
    destColumn_ = new QVBoxLayout(gbLogo);
    destColumn_->addWidget(PanelImageDest);

    auto* bottom = new QHBoxLayout(DolnyPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    // GroupBox3 takes all spare width; the settings and destination boxes keep their hinted
    // widths.
    bottom->addWidget(GroupBox3, 1);
    bottom->addWidget(gbSettings);
    bottom->addWidget(gbLogo);

    main_ = new QVBoxLayout(this);
    main_->setContentsMargins(0, 0, 0, 0);
    main_->setSpacing(0);
    // The source box takes all spare height, because DolnyPanel has a fixed height.
    main_->addWidget(gbImageImport, 1);
    main_->addWidget(DolnyPanel);
    resize(design.clientSize);

    connect(btnCropPicture, &QPushButton::clicked, this, &ImportDialog::btnCropPictureClick);
    connect(btnCancel, &QPushButton::clicked, this, &ImportDialog::btnCancelClick);
    connect(sbWidth, &QScrollBar::valueChanged, this, &ImportDialog::sbWidthChange);
    connect(sbHeight, &QScrollBar::valueChanged, this, &ImportDialog::sbHeightChange);
    connect(sbBright, &QScrollBar::valueChanged, this, &ImportDialog::sbBrightChange);
    connect(cbDither, &QCheckBox::clicked, this, &ImportDialog::cbDitherClick);
    // LDim follows the size CropView reports for its selection.
    connect(ImageImport, &CropView::selectionSized, this, [this](int w, int h) { showDimensions(w, h); });
}

void ImportDialog::addSettingsRow(const QString& caption, QScrollBar* bar, QLabel* value) {
    // Moves cbDither down one row each time. After the three constructor rows, settingsRows_ is 3
    // and cbDither sits at row 3, column 1.
    settings_->removeWidget(cbDither);
    settings_->addWidget(new QLabel(caption, gbSettings), settingsRows_, 0);
    settings_->addWidget(bar, settingsRows_, 1);
    settings_->addWidget(value, settingsRows_, 2);
    ++settingsRows_;
    settings_->addWidget(cbDither, settingsRows_, 1);
}

// Inserting at DolnyPanel's own index pushes the panel down, so the widget ends up directly above
// it.
void ImportDialog::insertAboveBottom(QWidget* widget) { main_->insertWidget(main_->indexOf(DolnyPanel), widget); }

bool ImportDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the source box refit the view; the base filter still gets the event, so it
    // is not swallowed.
    if (watched == gbImageImport && event->type() == QEvent::Resize) MakeBestView();
    return QDialog::eventFilter(watched, event);
}

void ImportDialog::prepareOpening(QSize bars, QSize source) {
    // A bar whose position changes converts the picture left from the last opening.
    sbWidth->setValue(bars.width());
    sbHeight->setValue(bars.height());
    // Comes after the bars are preset, so their handlers convert the old source; the new source is
    // converted only at ImageDestRefresh.
    setSource(makeBitmap(source.width(), source.height()));
    MakeBestView();
    ImageDestRefresh();
    InitCropPicture();
    showOpeningLabels();
    // Set after the new source is in place, so a change converts that source.
    sbBright->setValue(100);
    // Set directly because valueChanged, and with it the handlers, fires only when a value really
    // changes.
    lLogoY->setText(QStringLiteral("%1 pix").arg(sbHeight->value()));
    lLogoX->setText(QStringLiteral("%1 pix").arg(sbWidth->value()));
    lBright->setText(QStringLiteral("%1%").arg(sbBright->value()));
}

void ImportDialog::showOpeningLabels() {
    LName->setText(QStringLiteral("Try to load picture to import"));
    LFormat->setText(kFormatOpening);
    LDim->clear();
    LSize->clear();
}

void ImportDialog::execCentred() {
    // Cleared so an OK from an earlier showing does not carry over.
    iClose = false;
    // screen() can be null before the dialog is shown; the primary screen is used then. For
    // example, an 800x600 dialog on a 1920x1080 available area moves to (560, 240).
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    exec();
}

QString ImportDialog::chooseFile(const QString& title, const QString& filter) const {
    FileDialogSpec spec;
    spec.title = title;
    spec.filter = filter;
    spec.startDir = openFolder_;
    return prompts_.openFile(spec);
}

QString ImportDialog::extensionOf(const QString& path) {
    // Only the file name is searched, so dots in folder names never count: "/a.b/file" gives an
    // empty extension.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

void ImportDialog::takeFileNames(const QString& path) {
    const QFileInfo info(path);
    fullname = path;
    fname = info.fileName();
    fext = extensionOf(path);
    fpath = info.absolutePath();
    // The next open dialog starts in this file's folder.
    openFolder_ = fpath;
}

// The size is read from the disk each time, not from the load.
void ImportDialog::showFileSize() { LSize->setText(QStringLiteral("%1 bytes").arg(QFileInfo(fullname).size())); }

void ImportDialog::setSource(QImage picture) {
    source_ = std::move(picture);
    // Counts only this picture's own bytes and replaces any count set by holdSourceBytes.
    sourceBytes_ = source_.sizeInBytes();
    ImageImport->setPicture(source_);
}

void ImportDialog::setSource(QImage picture, const QImage& view) {
    source_ = std::move(picture);
    sourceBytes_ = source_.sizeInBytes();
    ImageImport->setPicture(source_, view);
}

std::int64_t ImportDialog::heldBytes() const {
    // What painting will take at the view's current size. The larger of this and the view's own
    // bytes is counted, so a view not yet painted at a new size is not undercounted.
    const std::int64_t painted = std::int64_t(kViewBytesPerPixel) * ImageImport->width() * ImageImport->height();
    return sourceBytes_ + std::max<std::int64_t>(ImageImport->viewBytes(), painted) + dest_.sizeInBytes();
}

void ImportDialog::letGoOfSource() {
    // sourceBytes_ is left unchanged, so heldBytes still counts the pixels while the other thread
    // works in them.
    ImageImport->letGoOfPicture();
    source_ = QImage();
}

void ImportDialog::takeBackSource(QImage picture) {
    source_ = std::move(picture);
    sourceBytes_ = source_.sizeInBytes();
    ImageImport->takeBackPicture(source_);
}

void ImportDialog::btnCropPictureClick() {
    // Runs first in both branches, before the crop box is read or changed.
    stopPreview();
    if (!ImageImport->crop().cropEdit()) {
        if (!ImageImport->startCrop()) {
            btnCropPicture->setChecked(true);
            // startCrop refused: the design's message for a picture too small to crop.
            prompts_.report(QString::fromLatin1(design_.tooSmall));
        }
    } else {
        // Kept so a cut that cutOut refuses can put the box back where it was.
        const CropBox before = ImageImport->crop();
        const BoxRect a = ImageImport->finishCrop();
        // Parts of the box outside the picture are dropped, so cutOut only ever gets pixels the
        // source has.
        const QRect cut = QRect(a.Left, a.Top, a.width(), a.height()).intersected(source_.rect());
        if (cutOut(cut)) {
            showDimensions(source_.width(), source_.height());
        } else {
            ImageImport->crop() = before;  // crop mode on, the box where it was
            ImageImport->update();
        }
    }
    // Whatever branch ran, the button ends up matching CropView's crop mode.
    btnCropPicture->setChecked(ImageImport->crop().cropEdit());
}

void ImportDialog::InitCropPicture() {
    ImageImport->InitCropPicture();
    btnCropPicture->setChecked(false);
}

void ImportDialog::sbWidthChange(int position) {
    ImageDestRefresh();
    lLogoX->setText(QStringLiteral("%1 pix").arg(position));
}

void ImportDialog::sbHeightChange(int position) {
    ImageDestRefresh();
    lLogoY->setText(QStringLiteral("%1 pix").arg(position));
}

void ImportDialog::sbBrightChange(int position) {
    ImageDestRefresh();
    lBright->setText(QStringLiteral("%1%").arg(position));
}

void ImportDialog::cbDitherClick() { ImageDestRefresh(); }

void ImportDialog::btnCancelClick() {
    stopPreview();
    // Cancel never counts as OK, even after an earlier OK.
    iClose = false;
    reject();
}

// The view's rectangle is derived from the picture's size and the box's current size.
void ImportDialog::MakeBestView() { ImageImport->setGeometry(bestViewRect(source_.size(), gbImageImport->size())); }

void ImportDialog::ImageDestRefresh() {
    // Remade on each refresh, so a size change takes effect and nothing from the last conversion
    // stays in it.
    dest_ = makeBitmap(sbWidth->value(), sbHeight->value());
    ConvertImportToDest();
}

ImportDialog::Conversion ImportDialog::conversion() const {
    // Everything is read here on the window's thread, so that Conversion::of can run elsewhere.
    return {QSize(sbWidth->value(), sbHeight->value()), sbBright->value(), cbDither->isChecked(), hooks_.colorMode(),
            hooks_.colorMask()};
}

QImage ImportDialog::Conversion::of(const QImage& source, const Progress& progress) const {
    QImage dest = makeBitmap(size.width(), size.height());
    // Without a colour mode the fresh bitmap is returned unconverted; a conversion that fails
    // returns a null image.
    if (mode && !vorn::ConvertImportToDest(source, dest, bright, dither, *mode, mask, progress)) return {};
    return dest;
}

void ImportDialog::showConverted(QImage dest) {
    dest_ = std::move(dest);
    ImageDest->setPixmap(QPixmap::fromImage(dest_));
}

// The conversion reads the clean source: the crop box is drawn over the view, never into
// the picture.
void ImportDialog::ConvertImportToDest() {
    // The derived dialog gets its hook before any source pixel is read.
    beforeSourceRead();
    // Without a colour mode dest_ stays as makeBitmap made it, and that is what gets shown.
    if (const std::optional<ColorMode> mode = hooks_.colorMode())
        vorn::ConvertImportToDest(source_, dest_, sbBright->value(), cbDither->isChecked(), *mode, hooks_.colorMask());
    ImageDest->setPixmap(QPixmap::fromImage(dest_));
}

}  // namespace vorn
