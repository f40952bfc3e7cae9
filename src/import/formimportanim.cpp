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

#include <optional>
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

// What work over the composition holds while it runs: the GIF, moved in and back, and what it
// made.
template <class Out>
struct Held {
    std::unique_ptr<GifAnimation> gif;
    std::optional<Result<Out>> out;
};

namespace {

// Work that makes its payload's result from the GIF it holds: make(gif, progress).
template <class Payload, class Make>
typename Job<Payload>::Work making(Make make) {
    return [make](Payload& held, const Progress& progress) { held.out.emplace(make(*held.gif, progress)); };
}

// What work over the GIF made, also when it was cancelled after it had made it (its draws are then
// put back); null when it made nothing.
template <class Payload>
auto madeBy(const Worked<Payload>& worked) -> decltype(&**worked.payload.out) {
    const auto& out = worked.payload.out;
    return out && *out ? &**out : nullptr;
}

// Why work over the GIF made nothing: what it threw, or its own failure.
template <class Payload>
QString whyNot(const Worked<Payload>& worked) {
    if (worked.end == JobEnd::Failed) return worked.failure;
    return worked.payload.out ? worked.payload.out->error() : QString();
}

}  // namespace

struct TFormImportAnim::StepWork : Held<FrameView> {};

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
    // column selects it again when the source shows something else (a preview frame, a cut). A
    // press that moves the current column selects once: the move selects, the press is told after,
    // and a press forgets the moves before it.
    sgFramesAnim->viewport()->installEventFilter(this);
    connect(sgFramesAnim, &QTableWidget::currentCellChanged, this,
            [this](int, int column, int previousRow, int previous) {
                if (column >= 0 && column != previous) {
                    selectedByMove_ = column;
                    selectColumn(column, previousRow, previous);
                }
                sgFramesAnim->viewport()->update();
            });
    connect(sgFramesAnim, &QTableWidget::cellPressed, this, [this](int row, int column) {
        if (std::exchange(selectedByMove_, -1) == column) return;
        if (column != stripShown_) selectColumn(column, row, column);
    });

    blackThumb_ = makeBitmap(kOpening.width(), kOpening.height());
    openingState();
}

TFormImportAnim::~TFormImportAnim() { step_.reset(); }

void TFormImportAnim::openingState() {
    frames_.reset();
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
    frames_.reset();
    anim_ = -1;
    return written_;
}

void TFormImportAnim::dropGif() {
    settle();
    setSource(makeBitmap(kOpening.width(), kOpening.height()));
    gif_.reset();
    frames_.reset();
    thumbSize_ = kOpening;
    setStripGeometry();
    crop_ = source_.rect();
    ImageImport->crop().Update_BOX(source_.size());
    range_ = AnimRange{};
    showRange();
    MakeBestView();
    ConvertImportToDest();
    InitCropPicture();
    showOpeningLabels();
}

FrameViewSettings TFormImportAnim::frameSettings() const {
    FrameViewSettings s;
    s.convert.crop = crop_;
    s.convert.size = QSize(sbWidth->value(), sbHeight->value());
    s.convert.bright = sbBright->value();
    s.convert.dither = cbDither->isChecked();
    s.mode = hooks_.colorMode();
    s.mask = hooks_.colorMask();
    const QSize shown = frames_ ? (crop_ & QRect(QPoint(0, 0), frames_->screenSize())).size() : source_.size();
    s.view = bestViewRect(shown, gbImageImport->size()).size();
    return s;
}

// ---- who holds the composition ----

std::unique_ptr<GifAnimation> TFormImportAnim::handOver() {
    settle();
    letGoOfSource();
    Q_ASSERT(gif_ && gif_->exclusive());
    return std::move(gif_);
}

void TFormImportAnim::takeBack(std::unique_ptr<GifAnimation> gif, const std::optional<DrawUndo>* undo, bool keep) {
    if (!keep && undo && *undo) gif->putBack(**undo);
    gif_ = std::move(gif);
    takeBackSource(gif_->compositionArea(crop_));
    if (std::exchange(refitAfterWork_, false)) MakeBestView();
}

// ---- load ----

struct TFormImportAnim::Loaded {
    std::optional<Result<GifLoad>> load;
    std::optional<Result<FrameView>> frame0;
    bool heldInTheWay = false;
};

std::optional<TFormImportAnim::Loaded> TFormImportAnim::loadGif(const QString& path, std::int64_t held) {
    const Result<QSize> screen = gifScreenSize(path);
    const std::int64_t screenPart = screen ? pixelBytes(*screen) : 0;
    FrameViewSettings settings = frameSettings();
    // The source box as it will be once the strip has the new thumbnails' height, so that the
    // view is made at its final size.
    const int thumbHeight = screen ? thumbnailSize(*screen).height() : thumbSize_.height();
    const QSize box = gbImageImport->size() - QSize(0, thumbHeight - thumbSize_.height());
    const std::int64_t length = QFileInfo(path).size();
    const std::int64_t budget = importBudget();
    Worked<Loaded> worked = runJobOn<Loaded>(
        this, QStringLiteral("Loading animation \"%1\"...").arg(QFileInfo(path).fileName()), Loaded{},
        [path, budget, held, length, screenPart, box, settings](Loaded& loaded, const Progress& progress) mutable {
            // The loader's own weight: the file, the screen filled and reduced for the first
            // thumbnail; then frame 0 converted and sized.
            Stages steps(progress, {length + 2 * screenPart, 2 * screenPart});
            loaded.load.emplace(LoadGIF(path, budget, steps.step(0), held, &loaded.heldInTheWay));
            if (!*loaded.load) return;
            GifAnimation& gif = *(*loaded.load)->gif;
            // Over what the thumbnails left; nobody else sees this GIF yet, so the draw needs no
            // undo.
            gif.drawFrame(0);
            settings.convert.crop = QRect(QPoint(0, 0), gif.screenSize());
            settings.view = bestViewRect(gif.screenSize(), box).size();
            loaded.frame0.emplace(showFrames(gif, 1, 0, settings, steps.step(1)));
        });
    switch (worked.end) {
    case JobEnd::Cancelled: return std::nullopt;
    case JobEnd::Failed: worked.payload.load.emplace(fail(worked.failure)); break;
    case JobEnd::Done: break;
    }
    return std::move(worked.payload);
}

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
    // A GIF whose screen alone is too large is refused with the one shown kept. Whether the two
    // fit is known from the new screen only: when the frames then do not fit beside the GIF shown
    // but would alone, it goes and the new one loads again.
    const Result<QSize> screen = gifScreenSize(path);
    std::int64_t held = gif_ ? std::int64_t(gif_->keptBytes()) : 0;
    const std::int64_t budget = importBudget();
    if (gif_ && screen) {
        const std::int64_t need = GifAnimation::screenBytes(*screen);
        if (held + need > budget && need <= budget) {
            dropGif();
            held = 0;
        }
    }
    std::optional<Loaded> loaded = loadGif(path, held);
    if (loaded && held > 0 && loaded->heldInTheWay) {
        loaded.reset();  // its frames are let go before the next load
        dropGif();
        loaded = loadGif(path, 0);
    }
    if (!loaded) return;  // cancelled: not even the file's names are kept
    takeFileNames(path);
    const Result<GifLoad>& load = *loaded->load;
    if (!load || !*loaded->frame0) {
        // Nothing changes: the GIF, the range, the pictures and the labels stay as they were.
        prompts_.error(readErrorText(fullname, load ? loaded->frame0->error() : load.error()));
        return;
    }
    const QString notice = load->notice;
    gif_ = std::move(loaded->load->value().gif);
    frames_ = gif_->sharedFrames();
    thumbSize_ = gif_->thumbSize();
    setStripGeometry();
    range_ = AnimRange::whole(gif_->frameCount());
    showRange();
    crop_ = QRect(QPoint(0, 0), gif_->screenSize());
    const FrameView& frame0 = loaded->frame0->value();
    ImageImport->crop().Update_BOX(frame0.source.size());
    showFramePicture(frame0);
    loaded.reset();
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
    if (!frames_) return blackThumb_;
    return frames_->thumbnail(stripFrame(c) - 1);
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
    selectColumn(ACol, sgFramesAnim->currentRow(), sgFramesAnim->currentColumn());
}

void TFormImportAnim::selectColumn(int ACol, int previousRow, int previousColumn) {
    // Before a load the strip's one cell stands for no frame.
    if (!frames_ || ACol < 0 || ACol >= range_.count()) return;
    const int last = stripFrame(ACol) - 1;
    const FrameViewSettings settings = frameSettings();
    using Payload = Held<FrameView>;
    Worked<Payload> worked = runJobOn<Payload>(
        this, QStringLiteral("Showing frame %1...").arg(last + 1), Payload{handOver(), {}},
        making<Payload>([settings, last](GifAnimation& gif, const Progress& progress) {
            return showFrames(gif, 0, last, settings, progress);
        }));
    const FrameView* made = madeBy(worked);
    const FrameView* shown = worked.end == JobEnd::Done ? made : nullptr;
    takeBack(std::move(worked.payload.gif), made ? &made->undo : nullptr, shown != nullptr);
    if (!shown) {
        // The strip's current column as it was before the click.
        if (sgFramesAnim->currentColumn() != previousColumn) {
            const QSignalBlocker quiet(sgFramesAnim);
            sgFramesAnim->setCurrentCell(previousRow, previousColumn);
            sgFramesAnim->viewport()->update();
        }
        if (worked.end != JobEnd::Cancelled)
            prompts_.error(QStringLiteral("Frame %1 cannot be shown: %2").arg(last + 1).arg(whyNot(worked)));
        return;
    }
    showFramePicture(*shown);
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
    if (!frames_ || !canPlay(frames_->frameCount())) return;
    klatka = range_.firstPreviewFrame();
    if (!Timer->isActive()) Timer->start();
}

void TFormImportAnim::btnStopClick() {
    Timer->stop();
    // At once: a step still running stops, and its draws are put back when it ends.
    if (step_) step_->cancel();
}

void TFormImportAnim::stopPreview() {
    Timer->stop();
    settle();
}

void TFormImportAnim::TimerTimer() {
    // Work holds the GIF (the step before, or long work): the tick is skipped.
    if (!gif_) return;
    const int frame = klatka;
    klatka = range_.nextPreviewFrame(klatka);
    const FrameViewSettings settings = frameSettings();
    if (pixelBytes(settings.convert.crop.size()) + gif_->drawBytes(frame, frame) <= kInlineStepBytes) {
        if (const Result<FrameView> shown = showFrames(*gif_, frame, frame, settings)) showFramePicture(*shown);
        return;
    }
    step_ = std::make_unique<Job<StepWork>>(StepWork{{handOver(), {}}},
                                            making<StepWork>([settings, frame](GifAnimation& gif, const Progress& p) {
                                                return showFrames(gif, frame, frame, settings, p);
                                            }),
                                            this, [this] { finishPreviewStep(); });
}

void TFormImportAnim::finishPreviewStep() {
    if (!step_) return;
    Worked<StepWork> worked = step_->finish();
    step_.reset();
    const FrameView* made = madeBy(worked);
    const FrameView* shown = worked.end == JobEnd::Done ? made : nullptr;
    takeBack(std::move(worked.payload.gif), made ? &made->undo : nullptr, shown != nullptr);
    if (shown) {
        showFramePicture(*shown);
        return;
    }
    if (worked.end == JobEnd::Cancelled) return;  // stopped: the composition is as it was
    // A frame that cannot be shown ends the preview, said once.
    Timer->stop();
    prompts_.error(QStringLiteral("The preview stops: %1").arg(whyNot(worked)));
}

void TFormImportAnim::settle() {
    if (!step_) return;
    step_->cancel();
    finishPreviewStep();
}

void TFormImportAnim::beforeSourceRead() { settle(); }

bool TFormImportAnim::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sgFramesAnim->viewport() && event->type() == QEvent::MouseButtonPress) selectedByMove_ = -1;
    // Another view size paints the source again from the composition.
    if (watched == gbImageImport && event->type() == QEvent::Resize) {
        settle();
        if (frames_ && !gif_) {
            refitAfterWork_ = true;
            return false;  // long work holds the GIF: the box is resized, its view fitted when it ends
        }
    }
    return ImportDialog::eventFilter(watched, event);
}

// ---- crop, OK ----

void TFormImportAnim::showDimensions(int width, int height) {
    LDim->setText(dimText(QSize(width, height), range_.count()));
}

// The cut is lent from the composition as the source was: no copy of a large screen.
bool TFormImportAnim::cutOut(const QRect& cut) {
    const tBox& box = ImageImport->crop().box();
    crop_ = QRect(QPoint(box.offsetX, box.offsetY), cut.size());
    setSource(gif_ ? gif_->compositionArea(crop_) : source_.copy(cut));
    stripShown_ = -1;
    MakeBestView();
    ConvertImportToDest();
    return true;
}

void TFormImportAnim::btnOKClick() {
    if (const Result<void> checked = okCheck(range_); !checked) {
        prompts_.report(checked.error());
        return;
    }
    Timer->stop();
    settle();
    if (gif_) {
        const FrameViewSettings settings = frameSettings();
        const auto cannot = [this](const QString& why) {
            prompts_.error(QStringLiteral("The animation cannot be imported: %1.").arg(why));
        };
        if (!settings.mode) return cannot(QStringLiteral("the colour mode selects no image"));
        using Payload = Held<StagedAnimation>;
        Worked<Payload> worked = runJobOn<Payload>(
            this, QStringLiteral("Importing frames %1 to %2...").arg(range_.start).arg(range_.koniec),
            Payload{handOver(), {}},
            making<Payload>([range = range_, settings](GifAnimation& gif, const Progress& progress) {
                return StageAnimation(gif, range, settings.convert, *settings.mode, settings.mask, progress);
            }));
        const StagedAnimation* made = madeBy(worked);
        const StagedAnimation* staged = worked.end == JobEnd::Done ? made : nullptr;
        const Result<void> committed = staged ? CommitAnimation(*staged, hooks_.image(), anim_) : Result<void>();
        // Cancelled, failed or not written: the dialog stays, the slot and the composition as they were.
        takeBack(std::move(worked.payload.gif), made ? &made->undo : nullptr, staged && committed);
        if (worked.end == JobEnd::Cancelled) return;
        if (!staged) return cannot(whyNot(worked));
        if (!committed) return cannot(committed.error());
        written_ = true;
    }
    iClose = true;
    accept();
}

}  // namespace vorn
