#include "import/formimportanim.h"

#include "image/bitmap.h"
#include "import/cropview.h"
#include "import/picturefile.h"
#include "import/stages.h"
#include "import/viewfit.h"
#include "widgets/celltext.h"
#include "widgets/hintedbutton.h"
#include "widgets/longwork.h"

#include <QCheckBox>
#include <QEvent>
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

#include <functional>
#include <new>
#include <optional>
#include <thread>
#include <utility>

namespace vorn {
namespace {

const QSize kOpening(64, 32);   // the bars, the black source and the thumbnail size of every opening
constexpr int kCellMargin = 6;  // a strip cell is this much wider and higher than a thumbnail
constexpr int kNumberRowHeight = 24;
// A preview step that reads and draws more bytes than this (its crop area and its frame) runs in
// the background: on the window's thread it would take a good part of the 40 ms between two ticks.
constexpr std::int64_t kInlineStepBytes = std::int64_t(4) << 20;

std::int64_t pixelBytes(QSize s) { return 3 * std::int64_t(s.width()) * std::int64_t(s.height()); }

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

// Long work holds the composition while it runs: no preview step starts, and the source view is
// not fitted to a new size meanwhile (its picture would be made again from the composition); a
// fit asked for is made when the work ends.
class TFormImportAnim::Holding {
public:
    explicit Holding(TFormImportAnim& form) : form_(form) { form_.working_ = true; }
    ~Holding() {
        form_.working_ = false;
        if (std::exchange(form_.refitAfterWork_, false)) form_.MakeBestView();
    }
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

private:
    TFormImportAnim& form_;
};

bool TFormImportAnim::runHeld(const QString& label, const std::function<void(const Progress&)>& work) {
    ImageImport->renderScaled();  // the view paints its own picture while the work draws
    const Holding hold(*this);
    return runJob(this, label, work);
}

// One preview step in the background: the frame drawn, its crop area converted and sized for the
// view, while the window goes on. Stopped, it puts the composition back and shows nothing.
class TFormImportAnim::PreviewStep {
public:
    PreviewStep(TFormImportAnim& form, std::uint64_t id, GifAnimation& gif, int frame,
                const FrameViewSettings& settings)
        : before_(longWorkHooks().beforeWork), thread_([this, &form, id, &gif, frame, settings] {
              if (before_) before_(job_);
              try {
                  result_.emplace(showFrames(gif, frame, frame, settings, job_.progress()));
              } catch (const std::bad_alloc&) {  // nothing else throws here; the preview skips the frame
                  result_.emplace(fail(QStringLiteral("there is not enough memory")));
              }
              QMetaObject::invokeMethod(
                  &form, [&form, id] { form.stepLanded(id); }, Qt::QueuedConnection);
          }) {}
    ~PreviewStep() {
        job_.cancel();
        if (thread_.joinable()) thread_.join();
    }
    PreviewStep(const PreviewStep&) = delete;
    PreviewStep& operator=(const PreviewStep&) = delete;

    void drop() { job_.cancel(); }
    bool dropped() const { return job_.cancelled(); }
    // Waits for the step's end.
    Result<FrameView> finish() {
        thread_.join();
        return std::move(*result_);
    }

private:
    JobState job_;
    std::function<void(const JobState&)> before_;
    std::optional<Result<FrameView>> result_;
    std::thread thread_;  // last: starts once the rest is made
};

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

TFormImportAnim::~TFormImportAnim() { step_.reset(); }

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
    anim_ = Anim;
    written_ = false;
    openingState();
    execCentred();
    Timer->stop();
    settle();
    // The frames and the composition may take many megabytes: they are not kept until the
    // next opening.
    InitCropPicture();
    setSource(makeBitmap(kOpening.width(), kOpening.height()));
    gif_.reset();
    anim_ = -1;
    return written_;
}

void TFormImportAnim::dropGif() {
    settle();
    setSource(makeBitmap(kOpening.width(), kOpening.height()));
    gif_.reset();
    thumbSize_ = kOpening;
    setStripGeometry();
    crop_ = source_.rect();
    ImageImport->crop().Update_BOX(source_.size());
    range_ = AnimRange{};
    showRange();
    MakeBestView();
    ConvertImportToDest();
    InitCropPicture();
    LName->setText(QStringLiteral("Try to load picture to import"));
    LSize->clear();
}

FrameViewSettings TFormImportAnim::frameSettings() const {
    FrameViewSettings s;
    s.convert.crop = crop_;
    s.convert.size = QSize(sbWidth->value(), sbHeight->value());
    s.convert.bright = sbBright->value();
    s.convert.dither = cbDither->isChecked();
    s.mode = hooks_.colorMode();
    s.mask = hooks_.colorMask();
    const QSize shown = gif_ ? (crop_ & QRect(QPoint(0, 0), gif_->screenSize())).size() : source_.size();
    s.view = bestViewRect(shown, gbImageImport->size()).size();
    return s;
}

// ---- load ----

void TFormImportAnim::btnImportPictureClick() {
    Timer->stop();
    settle();
    const QString path = chooseFile(QStringLiteral("Load animation"), kAnimationFilter);
    if (path.isEmpty()) return;

    if (pictureExtOf(extensionOf(path)) != PictureExt::Gif) {
        takeFileNames(path);
        ConvertImportToDest();
        InitCropPicture();
        LName->setText(fname);
        LDim->setText(dimText(thumbSize_, range_.count()));
        showFileSize();
        return;
    }
    // The GIF shown stays while another loads, counted against the budget, when both fit in it;
    // else it goes first, and a load that fails or is cancelled leaves the dialog without a GIF.
    const Result<QSize> screen = gifScreenSize(path);
    const std::int64_t screenPart = screen ? pixelBytes(*screen) : 0;
    std::int64_t held = gif_ ? std::int64_t(gif_->keptBytes()) : 0;
    if (gif_ && screen && held + GifAnimation::screenBytes(*screen) > kImportBudget) {
        dropGif();
        held = 0;
    }

    struct Loaded {
        std::optional<Result<GifLoad>> load;
        std::optional<Result<FrameView>> frame0;
    };
    FrameViewSettings settings = frameSettings();
    // The source box as it will be once the strip has the new thumbnails' height, so that the
    // view is made at its final size.
    const int thumbHeight = screen ? thumbnailSize(*screen).height() : thumbSize_.height();
    const QSize box = gbImageImport->size() - QSize(0, thumbHeight - thumbSize_.height());
    const std::int64_t length = QFileInfo(path).size();
    Loaded loaded;
    const bool finished = runHeld(QStringLiteral("Loading animation \"%1\"...").arg(QFileInfo(path).fileName()),
                                  [&](const Progress& progress) {
                                      // The loader's own weight: the file, the screen filled and reduced for the first
                                      // thumbnail; then frame 0 converted and sized.
                                      Stages steps(progress, {length + 2 * screenPart, 2 * screenPart});
                                      loaded.load.emplace(LoadGIF(path, kImportBudget - held, steps.step(0)));
                                      if (!*loaded.load) return;
                                      GifAnimation& gif = *(*loaded.load)->gif;
                                      // Over what the thumbnails left; nobody else sees this GIF yet, so the draw needs
                                      // no undo.
                                      gif.drawFrame(0);
                                      settings.convert.crop = QRect(QPoint(0, 0), gif.screenSize());
                                      settings.view = bestViewRect(gif.screenSize(), box).size();
                                      loaded.frame0.emplace(showFrames(gif, 1, 0, settings, steps.step(1)));
                                  });
    if (!finished) return;  // cancelled: not even the file's names are kept
    takeFileNames(path);
    const Result<GifLoad>& load = *loaded.load;
    if (!load || !*loaded.frame0) {
        // Nothing changes: the GIF, the range, the pictures and the labels stay as they were.
        prompts_.error(readErrorText(fullname, load ? loaded.frame0->error() : load.error()));
        return;
    }
    const QString notice = load->notice;
    gif_ = std::move(loaded.load->value().gif);
    thumbSize_ = gif_->thumbSize();
    setStripGeometry();
    range_ = AnimRange::whole(gif_->frameCount());
    showRange();
    crop_ = QRect(QPoint(0, 0), gif_->screenSize());
    const FrameView& frame0 = loaded.frame0->value();
    ImageImport->crop().Update_BOX(frame0.source.size());
    showFramePicture(frame0);
    LName->setText(fname);
    LFormat->setText(pictureFormatText(PictureExt::Gif));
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
    // The source box takes its new height now, not at some later turn of the event loop that
    // may come while work holds the composition.
    if (isVisible()) layout()->activate();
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
    settle();
    const int last = stripFrame(ACol) - 1;
    const FrameViewSettings settings = frameSettings();
    std::optional<Result<FrameView>> shown;
    const bool finished = runHeld(QStringLiteral("Showing frame %1...").arg(last + 1), [&](const Progress& progress) {
        shown.emplace(showFrames(*gif_, 0, last, settings, progress));
    });
    if (!finished) {
        // Cancel came when the work had ended after all: its draws are put back too.
        if (shown && *shown && (*shown)->undo) gif_->putBack(*(*shown)->undo);
        return;
    }
    if (!shown || !*shown) {
        if (shown) prompts_.error(QStringLiteral("Frame %1 cannot be shown: %2").arg(last + 1).arg(shown->error()));
        return;
    }
    showFramePicture(**shown);
    stripShown_ = ACol;
}

// A selection in progress in the crop box is dropped: the frames keep the area of the last cut.
void TFormImportAnim::showFramePicture(const FrameView& shown) {
    setSource(shown.source, shown.view);
    MakeBestView();
    stripShown_ = -1;
    sgFramesAnim->viewport()->update();
    if (!shown.dest.isNull()) showConverted(shown.dest);  // null: no colour mode, nothing converted
    InitCropPicture();
}

// ---- preview ----

void TFormImportAnim::btnPlayClick() {
    if (!gif_ || !canPlay(gif_->frameCount())) return;
    klatka = range_.firstPreviewFrame();
    if (!Timer->isActive()) Timer->start();
}

void TFormImportAnim::btnStopClick() {
    Timer->stop();
    // At once: a step still running stops and shows nothing.
    if (step_) step_->drop();
}

void TFormImportAnim::stopPreview() {
    Timer->stop();
    settle();
}

void TFormImportAnim::TimerTimer() {
    // A tick while the step before still runs, or other work holds the composition, is skipped.
    if (!gif_ || step_ || working_) return;
    const int frame = klatka;
    klatka = range_.nextPreviewFrame(klatka);
    const FrameViewSettings settings = frameSettings();
    if (pixelBytes(settings.convert.crop.size()) + gif_->drawBytes(frame, frame) <= kInlineStepBytes) {
        if (const Result<FrameView> shown = showFrames(*gif_, frame, frame, settings)) showFramePicture(*shown);
        return;
    }
    // The view paints its own picture while the step draws into the composition.
    ImageImport->renderScaled();
    step_ = std::make_unique<PreviewStep>(*this, ++steps_, *gif_, frame, settings);
}

void TFormImportAnim::stepLanded(std::uint64_t id) {
    if (step_ && id == steps_) finishPreviewStep();  // else the step was settled before
}

void TFormImportAnim::finishPreviewStep() {
    if (!step_) return;
    const bool dropped = step_->dropped();
    Result<FrameView> shown = step_->finish();
    step_.reset();
    if (!shown) return;  // stopped: the composition is as it was
    if (dropped) {
        // Stop came when the step had ended after all.
        if (shown->undo) gif_->putBack(*shown->undo);
        return;
    }
    showFramePicture(*shown);
}

void TFormImportAnim::settle() {
    if (!step_) return;
    step_->drop();
    finishPreviewStep();
}

void TFormImportAnim::beforeSourceRead() { settle(); }

bool TFormImportAnim::eventFilter(QObject* watched, QEvent* event) {
    // Another view size paints the source again from the composition.
    if (watched == gbImageImport && event->type() == QEvent::Resize) {
        if (working_) {
            refitAfterWork_ = true;
            return false;  // the box is resized; its view is fitted when the work ends
        }
        settle();
    }
    return ImportDialog::eventFilter(watched, event);
}

// ---- crop, OK ----

void TFormImportAnim::showDimensions(int width, int height) {
    LDim->setText(dimText(QSize(width, height), range_.count()));
}

// The cut is lent from the composition as the source was: no copy of a large screen.
QImage TFormImportAnim::cutSource(const QRect& cut, bool& lent) const {
    if (!gif_) return ImportDialog::cutSource(cut, lent);
    lent = true;
    return gif_->compositionArea(cut.translated(crop_.topLeft()));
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
    settle();
    const FrameViewSettings settings = frameSettings();
    if (gif_ && settings.mode) {
        std::optional<Result<StagedAnimation>> staged;
        const bool finished = runHeld(
            QStringLiteral("Importing frames %1 to %2...").arg(range_.start).arg(range_.koniec),
            [&](const Progress& progress) {
                staged.emplace(
                    StageAnimation(*gif_, range_, settings.convert, *settings.mode, settings.mask, progress));
            });
        if (!finished) {
            // Cancelled: the dialog stays, the slot and the composition as they were.
            if (staged && *staged && (*staged)->undo) gif_->putBack(*(*staged)->undo);
            return;
        }
        written_ = *staged && CommitAnimation(**staged, hooks_.image(), anim_).ok();
    }
    iClose = true;
    accept();
}

}  // namespace vorn
