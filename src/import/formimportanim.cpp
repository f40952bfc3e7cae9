#include "import/formimportanim.h"

#include "image/bitmap.h"
#include "import/cropview.h"
#include "import/picturefile.h"
#include "widgets/celltext.h"
#include "widgets/hintedbutton.h"
#include "widgets/longwork.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace vorn {
namespace {

const QSize kOpening(64, 32);   // the bars, the black source and the thumbnail size of every opening
constexpr int kCellMargin = 6;  // a strip cell is this much wider and higher than a thumbnail
constexpr int kNumberRowHeight = 24;

const ImportDialogDesign kDesign{
    .objectName = "FormImportAnim",
    .caption = "Animation import",
    .clientSize = QSize(890, 735),
    .stayOnTop = false,
    .sourceTitle = "Loaded animation",
    .loadCaption = "Load animation",
    .cropCaption = "Crop animation",
    .tooSmall = "Source animation is too small for this operation",
    .settingsName = "gbAnimationManager",
    .settingsTitle = "Animation manager",
    .destTitle = "Animation",
    .maxSize = kOpening,
    .destView = kOpening,
    .bottomHeight = 190,
    .transparentSource = false,
};

// The strip's painter: every cell goes to the dialog.
class StripDelegate final : public QStyledItemDelegate {
public:
    explicit StripDelegate(TFormImportAnim& form) : QStyledItemDelegate(&form), form_(form) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        form_.drawFrameCell(*p, i.column(), i.row(), o.rect, i.column() == form_.sgFramesAnim->currentColumn());
    }

private:
    TFormImportAnim& form_;
};

}  // namespace

const QString TFormImportAnim::kAnimationFilter = QStringLiteral("Animation GIF (*.gif)|*.gif|All files (*.*)|*.*");

TFormImportAnim::TFormImportAnim(EditorHooks& hooks, Prompts& prompts, QWidget* parent)
    : ImportDialog(hooks, prompts, kDesign, QString(), parent) {
    sbStart = makeBar(gbSettings, "sbStart", 1, 1, 1);
    sbEnd = makeBar(gbSettings, "sbEnd", 1, 1, 1);
    lStart = makeLabel(gbSettings, "lStart", QStringLiteral("1"));
    lEnd = makeLabel(gbSettings, "lEnd", QStringLiteral("1"));
    addSettingsRow(QStringLiteral("Start:"), sbStart, lStart);
    addSettingsRow(QStringLiteral("End:"), sbEnd, lEnd);

    auto* PanelPlay = new QWidget(gbLogo);
    PanelPlay->setObjectName(QStringLiteral("PanelPlay"));
    auto makeButton = [&](const char* name, const QString& hint, QStyle::StandardPixmap icon) {
        QToolButton* b = hintedButton(PanelPlay, QLatin1String(name), hint);
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        return b;
    };
    btnPlay = makeButton("btnPlay", QStringLiteral("Play"), QStyle::SP_MediaPlay);
    btnStop = makeButton("btnStop", QStringLiteral("Stop"), QStyle::SP_MediaStop);
    auto* play = new QHBoxLayout(PanelPlay);
    play->setContentsMargins(0, 0, 0, 0);
    play->addStretch();
    play->addWidget(btnPlay);
    play->addWidget(btnStop);
    play->addStretch();
    destinationColumn()->addWidget(PanelPlay);

    // The frame strip: the chosen frames' numbers above their thumbnails.
    sgFramesAnim = new QTableWidget(2, 1, this);
    sgFramesAnim->setObjectName(QStringLiteral("sgFramesAnim"));
    sgFramesAnim->setAccessibleName(QStringLiteral("Animation frames"));
    sgFramesAnim->horizontalHeader()->hide();
    sgFramesAnim->verticalHeader()->hide();
    sgFramesAnim->horizontalHeader()->setMinimumSectionSize(1);
    sgFramesAnim->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgFramesAnim->verticalHeader()->setMinimumSectionSize(1);
    sgFramesAnim->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgFramesAnim->setSelectionMode(QAbstractItemView::NoSelection);  // the current column is painted instead
    sgFramesAnim->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgFramesAnim->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgFramesAnim->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgFramesAnim->setItemDelegate(new StripDelegate(*this));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(15);
    font.setBold(true);
    sgFramesAnim->setFont(font);
    insertAboveBottom(sgFramesAnim);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(kPreviewInterval);

    connect(btnImportPicture, &QPushButton::clicked, this, &TFormImportAnim::btnImportPictureClick);
    connect(btnOK, &QPushButton::clicked, this, &TFormImportAnim::btnOKClick);
    connect(sbStart, &QScrollBar::valueChanged, this, &TFormImportAnim::sbStartChange);
    connect(sbEnd, &QScrollBar::valueChanged, this, &TFormImportAnim::sbEndChange);
    connect(btnPlay, &QToolButton::clicked, this, &TFormImportAnim::btnPlayClick);
    connect(btnStop, &QToolButton::clicked, this, &TFormImportAnim::btnStopClick);
    connect(Timer, &QTimer::timeout, this, &TFormImportAnim::TimerTimer);
    // Keys and clicks that move the current column select its frame; a click on the current
    // column selects it again when the source shows something else (a preview frame, a cut).
    connect(sgFramesAnim, &QTableWidget::currentCellChanged, this, [this](int, int column, int, int previous) {
        if (column >= 0 && column != previous) sgFramesAnimSelectCell(column);
        sgFramesAnim->viewport()->update();
    });
    connect(sgFramesAnim, &QTableWidget::cellPressed, this, [this](int, int column) {
        if (column != stripShown_) sgFramesAnimSelectCell(column);
    });

    blackThumb_ = makeBitmap(kOpening.width(), kOpening.height());
    openingState();
}

void TFormImportAnim::openingState() {
    gif_.reset();
    thumbSize_ = kOpening;
    setStripGeometry();
    prepareOpening(kOpening, kOpening);
    crop_ = source_.rect();
    ImageImport->crop().Update_BOX(source_.size());
    // The bars' handlers write LDim, so it tells the range only where a bar moves back to 1.
    const bool barMoves = sbStart->value() != 1 || sbEnd->value() != 1;
    range_ = AnimRange{};
    showRange();
    if (!barMoves) LDim->clear();
}

bool TFormImportAnim::ShowModals(int Anim) {
    openingState();
    execCentred();
    Timer->stop();
    bool written = false;
    if (iClose && gif_) {
        AnimImportSettings settings;
        settings.crop = crop_;
        settings.size = QSize(sbWidth->value(), sbHeight->value());
        settings.bright = sbBright->value();
        settings.dither = cbDither->isChecked();
        written = ImportAnimation(*gif_, range_, settings, hooks_.image(), Anim).ok();
    }
    // The frames and the composition may take many megabytes: they are not kept until the
    // next opening.
    gif_.reset();
    InitCropPicture();
    setSource(makeBitmap(kOpening.width(), kOpening.height()));
    return written;
}

// ---- load ----

void TFormImportAnim::btnImportPictureClick() {
    Timer->stop();
    const QString path = chooseFile(QStringLiteral("Load animation"), kAnimationFilter);
    if (path.isEmpty()) return;

    const bool isGif = pictureExtOf(extensionOf(path)) == PictureExt::Gif;
    std::optional<Result<GifLoad>> load;
    if (isGif) {
        load = runLongWork(this, QStringLiteral("Loading animation \"%1\"...").arg(QFileInfo(path).fileName()),
                           [&](const Progress& progress) { return LoadGIF(path, kImportBudget, progress); });
        if (!load) return;  // cancelled: not even the file's names are kept
    }
    takeFileNames(path);
    QString notice;
    if (load) {
        if (!*load) {
            // Nothing changes: the GIF, the range, the pictures and the labels stay as they were.
            prompts_.error(readErrorText(fullname, load->error()));
            return;
        }
        GifLoad& loaded = load->value();
        notice = loaded.notice;
        gif_ = std::move(loaded.gif);
        thumbSize_ = gif_->thumbSize();
        setStripGeometry();
        range_ = AnimRange::whole(gif_->frameCount());
        showRange();
        // The thumbnails left every frame on the composition; frame 0 is drawn over them.
        crop_ = QRect(QPoint(0, 0), gif_->screenSize());
        setSource(gif_->fullFrameArea(0, crop_));
        ImageImport->crop().Update_BOX(source_.size());
        MakeBestView();
    }
    ConvertImportToDest();
    InitCropPicture();
    LName->setText(fname);
    if (isGif) LFormat->setText(pictureFormatText(PictureExt::Gif));
    LDim->setText(dimText(thumbSize_, range_.count()));
    showFileSize();
    if (!notice.isEmpty()) prompts_.report(QStringLiteral("Animation \"%1\": %2").arg(fullname, notice));
}

// ---- range and strip ----

void TFormImportAnim::sbStartChange(int position) {
    range_.moveStart(position);
    showRange();
}

void TFormImportAnim::sbEndChange(int position) {
    range_.moveEnd(position);
    showRange();
}

void TFormImportAnim::showRange() {
    {
        const QSignalBlocker quietStart(sbStart), quietEnd(sbEnd);
        sbStart->setRange(1, range_.startMaximum());
        sbStart->setValue(range_.start);
        sbEnd->setRange(1, range_.endMaximum());
        sbEnd->setValue(range_.koniec);
    }
    lStart->setText(QString::number(range_.start));
    lEnd->setText(QString::number(range_.koniec));
    {
        // Columns that go away move the current one without selecting its frame.
        const QSignalBlocker quiet(sgFramesAnim);
        sgFramesAnim->setColumnCount(range_.count());
    }
    stripShown_ = -1;  // every column now stands for another frame
    LDim->setText(dimText(thumbSize_, range_.count()));
    sgFramesAnim->viewport()->update();
}

void TFormImportAnim::setStripGeometry() {
    QHeaderView* columns = sgFramesAnim->horizontalHeader();
    columns->setDefaultSectionSize(thumbSize_.width() + kCellMargin);
    for (int c = 0; c < sgFramesAnim->columnCount(); ++c) columns->resizeSection(c, columns->defaultSectionSize());
    sgFramesAnim->setRowHeight(0, kNumberRowHeight);
    sgFramesAnim->setRowHeight(1, thumbSize_.height() + kCellMargin);
    sgFramesAnim->setFixedHeight(kNumberRowHeight + thumbSize_.height() + kCellMargin + 2 * sgFramesAnim->frameWidth() +
                                 sgFramesAnim->horizontalScrollBar()->sizeHint().height());
}

QImage TFormImportAnim::stripThumbnail(int c) const {
    if (!gif_) return blackThumb_;
    return gif_->thumbnail(stripFrame(c) - 1);
}

void TFormImportAnim::drawFrameCell(QPainter& p, int ACol, int ARow, const QRect& Rect, bool current) const {
    const QPalette& pal = sgFramesAnim->palette();
    p.save();
    p.setClipRect(Rect);
    if (ARow == 0) {
        p.fillRect(Rect, pal.button());
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.setFont(sgFramesAnim->font());
        textCentred(p, Rect, QString::number(stripFrame(ACol)));
    } else {
        p.fillRect(Rect, current ? pal.highlight() : pal.base());
        const QImage thumb = stripThumbnail(ACol);
        p.drawImage(Rect.left() + (Rect.width() - thumb.width()) / 2, Rect.top() + (Rect.height() - thumb.height()) / 2,
                    thumb);
    }
    p.restore();
}

void TFormImportAnim::sgFramesAnimSelectCell(int ACol) {
    // Before a load the strip's one cell stands for no frame.
    if (!gif_ || ACol < 0 || ACol >= range_.count()) return;
    showFramePicture(gif_->sumaFrameArea(stripFrame(ACol) - 1, crop_));
    stripShown_ = ACol;
}

// A selection in progress in the crop box is dropped: the frames keep the area of the last cut.
void TFormImportAnim::showFramePicture(QImage picture) {
    if (picture.isNull()) return;
    setSource(std::move(picture));
    stripShown_ = -1;
    MakeBestView();
    sgFramesAnim->viewport()->update();
    ConvertImportToDest();
    InitCropPicture();
}

// ---- preview ----

void TFormImportAnim::btnPlayClick() {
    if (!gif_ || !canPlay(gif_->frameCount())) return;
    klatka = range_.firstPreviewFrame();
    if (!Timer->isActive()) Timer->start();
}

void TFormImportAnim::btnStopClick() { Timer->stop(); }

void TFormImportAnim::stopPreview() { Timer->stop(); }

void TFormImportAnim::TimerTimer() {
    if (!gif_) return;
    showFramePicture(gif_->fullFrameArea(klatka, crop_));
    klatka = range_.nextPreviewFrame(klatka);
}

// ---- crop, OK ----

void TFormImportAnim::showDimensions(int width, int height) {
    LDim->setText(dimText(QSize(width, height), range_.count()));
}

void TFormImportAnim::cropCut(const QRect& cut) {
    const tBox& box = ImageImport->crop().box();
    crop_ = QRect(QPoint(box.offsetX, box.offsetY), cut.size());
    stripShown_ = -1;
}

void TFormImportAnim::btnOKClick() {
    if (const Result<void> checked = okCheck(range_); !checked) {
        prompts_.report(checked.error());
        return;
    }
    Timer->stop();
    iClose = true;
    accept();
}

}  // namespace vorn
