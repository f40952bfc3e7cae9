#include "editors/animtab.h"

#include "editors/animfiles.h"
#include "editors/drawtools.h"
#include "editors/slotcodec.h"
#include "image/bitmap.h"
#include "image/imagetraits.h"
#include "widgets/celltext.h"
#include "widgets/handlescrollbar.h"
#include "widgets/hintedbutton.h"

#include <QGridLayout>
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

#include <algorithm>
#include <iterator>

namespace vorn {

const SlotTabKind kAnimTab{
    .twin = kAnimTwin,
    .tabName = "AnimTab",
    .listName = "sgAnim",
    .columnWidths = {32, 90, 90},
    .thumbnailHeader = "Anim",
    .slotRows = {ImageTraits<sflashMono>::animSlots, ImageTraits<sflashDual>::animSlots,
                 ImageTraits<sflashColor>::animSlots},
    .maxWidth = 64,
    .maxHeight = 32,
    .sizeNames = {"sbWidthAnim", "sbHeightAnim", "lAnimX", "lAnimY"},
    .timerName = "AnimTimer",
    .swatchNames = {"sLeftAnimColor", "sRightAnimColor"},
    .importButton = "btnAnimImport",
    .importCaption = "Import frame",
    .importQuestion = "Do you want to import animation?",
};

namespace {

constexpr int kMinSide = 8;  // the size bars' minimum
constexpr int kStripColumnWidth = 70;
constexpr int kStripRowHeights[2] = {24, 42};
constexpr int kPlaybackInterval = 40;
constexpr int kMaxRate = 25;

// Calls fn with animation slot `slot` of the active image, if it has one.
template <class State, class Fn>
void withAnimSlot(State& s, int slot, Fn&& fn) {
    withActiveImage(s, [&](auto& img) {
        if (slot >= 0 && slot < int(std::size(img.anim))) fn(img.anim[slot]);
    });
}

// A frame count from a record as the strip can show it.
int stripColumnsFor(int frames) { return std::clamp(frames, 1, kAnimFrames); }

// The strip's painter: every cell goes to the tab.
class FrameCellDelegate final : public QStyledItemDelegate {
public:
    explicit FrameCellDelegate(AnimTab& tab) : QStyledItemDelegate(&tab), tab_(tab) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        tab_.drawFrameCell(*p, i.column(), i.row(), o.rect, i.column() == tab_.stripColumn());
    }

private:
    AnimTab& tab_;
};

QScrollBar* makeBar(QWidget* parent, const char* name, const QString& accessible, int min, int max, int value) {
    auto* bar = new HandleScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setAccessibleName(accessible);
    bar->setRange(min, max);
    bar->setValue(value);
    return bar;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace

AnimTab::AnimTab(FlashState& state, Prompts& prompts, EditorHooks& hooks, TFormGetText& text, TFormColor& colours,
                 QWidget* parent)
    : SlotEditorTab(kAnimTab, state, prompts, text, colours, parent) {
    buildControls(hooks);
    InitAnim();
}

void AnimTab::buildControls(EditorHooks& hooks) {
    // The frame strip: the frame numbers above the frames, one column per frame. Until
    // the first selection it has as many columns as a slot has frames.
    sgFramesAnim = new QTableWidget(2, kAnimFrames, this);
    sgFramesAnim->setObjectName(QStringLiteral("sgFramesAnim"));
    sgFramesAnim->setAccessibleName(QStringLiteral("Animation frames"));
    sgFramesAnim->horizontalHeader()->hide();
    sgFramesAnim->verticalHeader()->hide();
    sgFramesAnim->horizontalHeader()->setMinimumSectionSize(1);
    sgFramesAnim->horizontalHeader()->setDefaultSectionSize(kStripColumnWidth);
    sgFramesAnim->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgFramesAnim->verticalHeader()->setMinimumSectionSize(1);
    sgFramesAnim->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int r = 0; r < 2; ++r) sgFramesAnim->setRowHeight(r, kStripRowHeights[r]);
    sgFramesAnim->setSelectionMode(QAbstractItemView::NoSelection);  // the current column is painted instead
    sgFramesAnim->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgFramesAnim->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgFramesAnim->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgFramesAnim->setItemDelegate(new FrameCellDelegate(*this));
    sgFramesAnim->setHorizontalScrollBar(new HandleScrollBar(Qt::Horizontal));  // it follows the playback
    sgFramesAnim->setFixedHeight(kStripRowHeights[0] + kStripRowHeights[1] + 2 * sgFramesAnim->frameWidth() +
                                 sgFramesAnim->horizontalScrollBar()->sizeHint().height());
    setStripCurrentQuietly(0);
    connect(sgFramesAnim, &QTableWidget::currentCellChanged, this, [this](int, int column, int, int previous) {
        // The current column is marked in both rows, the grid repaints only the current cell.
        updateStripColumn(previous);
        updateStripColumn(column);
        if (stripQuiet_ || column < 0 || column == previous) return;
        sgFramesAnimSelectCell(column);
    });

    // The frame bar and the shown frame's number.
    sbAnimFrame = makeBar(this, "sbAnimFrame", QStringLiteral("Animation frame"), 0, kAnimFrames - 1, 0);
    PanelAnimFrame = makeLabel(this, "PanelAnimFrame", QStringLiteral("1"));
    PanelAnimFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelAnimFrame->setAlignment(Qt::AlignCenter);
    PanelAnimFrame->setMinimumWidth(40);
    connect(sbAnimFrame, &QScrollBar::valueChanged, this, &AnimTab::sbAnimFrameChange);

    // Frame count and rate, under the size bars.
    sbFrameCount = makeBar(this, "sbFrameCount", QStringLiteral("Frame count"), 1, kAnimFrames, kAnimFrames);
    sbFrameRate = makeBar(this, "sbFrameRate", QStringLiteral("Frame rate"), 1, kMaxRate, kMaxRate);
    for (QScrollBar* bar : {sbFrameCount, sbFrameRate}) bar->setMinimumWidth(160);
    lFrameCount = makeLabel(this, "lFrameCount", QString::number(kAnimFrames));
    lFrameRate = makeLabel(this, "lFrameRate", QString::number(kMaxRate) + QStringLiteral("/[s]"));
    connect(sbFrameCount, &QScrollBar::valueChanged, this, &AnimTab::sbFrameCountChange);
    connect(sbFrameRate, &QScrollBar::valueChanged, this, &AnimTab::sbFrameRateChange);
    QGridLayout* bars = barGrid();
    bars->addWidget(new QLabel(QStringLiteral("Frames"), this), 2, 0);
    bars->addWidget(sbFrameCount, 2, 1);
    bars->addWidget(lFrameCount, 2, 2);
    bars->addWidget(new QLabel(QStringLiteral("Rate"), this), 3, 0);
    bars->addWidget(sbFrameRate, 3, 1);
    bars->addWidget(lFrameRate, 3, 2);

    // Playback.
    AnimateTimer = new QTimer(this);
    AnimateTimer->setObjectName(QStringLiteral("AnimateTimer"));
    AnimateTimer->setInterval(kPlaybackInterval);
    connect(AnimateTimer, &QTimer::timeout, this, &AnimTab::AnimateTimerTimer);
    auto makeButton = [this](const char* name, const QString& hint, QStyle::StandardPixmap icon) {
        QToolButton* b = hintedButton(this, QLatin1String(name), hint);
        b->setIcon(style()->standardIcon(icon));
        b->setText(hint);
        return b;
    };
    btnPlayAnimation = makeButton("btnPlayAnimation", QStringLiteral("Play"), QStyle::SP_MediaPlay);
    btnStopAnimation = makeButton("btnStopAnimation", QStringLiteral("Stop"), QStyle::SP_MediaStop);
    connect(btnPlayAnimation, &QToolButton::clicked, this, &AnimTab::btnPlayAnimationClick);
    connect(btnStopAnimation, &QToolButton::clicked, this, &AnimTab::btnStopAnimationClick);
    // The frame bar under the view with the frame number and the playback buttons.
    auto* frameRow = new QHBoxLayout;
    frameRow->addWidget(sbAnimFrame, 1);
    frameRow->addWidget(PanelAnimFrame);
    frameRow->addWidget(btnPlayAnimation);
    frameRow->addWidget(btnStopAnimation);
    leftColumn()->insertLayout(1, frameRow);
    leftColumn()->addWidget(sgFramesAnim);

    btnImportAnimation = new QPushButton(QStringLiteral("Import anim"), gbFunction);
    btnImportAnimation->setObjectName(QStringLiteral("btnImportAnimation"));
    btnImportAnimation->setEnabled(false);  // until the GIF import dialog is plugged in
    connect(btnImportAnimation, &QPushButton::clicked, this, &AnimTab::btnImportAnimationClick);
    functionBox()->addWidget(btnImportAnimation);
    files_ = new AnimFileCommands(hooks, prompts_,
                                  {.stopPlayback = [this] { stopPlayback(); },
                                   .selectedSlot = [this] { return Anim; },
                                   .frameCount = [this] { return sbFrameCount->value(); },
                                   .pictureSize = [this] { return QSize(editor().rec().width, editor().rec().height); },
                                   .resetList = [this] { refreshFlash(); }},
                                  gbFunction);
    for (QPushButton* b : files_->buttons()) functionBox()->addWidget(b);
}

void AnimTab::InitAnim() {
    editor().bitmap() = makeBitmap(kAnimTwin.areaW, kAnimTwin.areaH);
    editor().ClearUndo();
    editor().AddUndo();
    initEditor(kAnimTwin.areaW, kAnimTwin.areaH);
    Anim = 0;
    Frame.fill(0);
    AnimateFrame = 0;
    shown_ = {0, 0};
    repaintList();
    selectRowUnguarded(1);  // the list starts on its first slot row
    sbAnimFrame->setValue(0);
    sbAnimFrame->setMaximum(sgFramesAnim->columnCount() - 1);
}

// ---- slot access ----

AnimTab::SlotInfo AnimTab::slotInfo(int slot) const {
    SlotInfo info;
    withAnimSlot(state_, slot, [&](const auto& a) { info = {a.frames, a.rate}; });
    return info;
}

void AnimTab::storeSlotInfo(int slot, int value, bool frames) {
    withAnimSlot(state_, slot, [&](auto& a) { (frames ? a.frames : a.rate) = u8(value); });
}

QSize AnimTab::slotSize(int slot) const {
    QSize size(0, 0);
    withAnimSlot(state_, slot, [&](const auto& a) { size = QSize(a.sizeX, a.sizeY); });
    return size;
}

void AnimTab::storeSlotSize(int slot, int value, bool width) {
    withAnimSlot(state_, slot, [&](auto& a) { (width ? a.sizeX : a.sizeY) = u8(value); });
}

void AnimTab::renderThumbnail(QImage& bmp, int slot) { AnimMakeBitmap(state_, bmp, slot, Frame[std::size_t(slot)]); }

void AnimTab::packWorking() { AnimMakeRAW(state_, editor().bitmap(), Anim, Frame[std::size_t(Anim)]); }

// ---- the shown frame ----

void AnimTab::keepPendingEdit() {
    // A running sync has not written the last edit yet when the frame changes within
    // its period: write it to the frame it was drawn on. An unedited picture is left
    // alone, so stepping through frames writes nothing.
    if (state_.syncHolds != 0 || !syncTimer->isActive()) return;
    AnimMakeBitmap(state_, stored_, shown_.slot, shown_.frame);
    if (stored_ != editor().bitmap()) AnimMakeRAW(state_, editor().bitmap(), shown_.slot, shown_.frame);
}

void AnimTab::showFrame(int slot, int frame) {
    keepPendingEdit();
    QImage& bmp = editor().bitmap();
    AnimMakeBitmap(state_, bmp, slot, frame);
    // A stored size below the bars' minimum (only a foreign file holds one) is shown at
    // the minimum, so the editor always has a picture to draw on.
    if (bmp.width() < kMinSide || bmp.height() < kMinSide) {
        QImage grown = makeBitmap(std::max(bmp.width(), kMinSide), std::max(bmp.height(), kMinSide));
        copyArea(grown, bmp, bmp.width(), bmp.height());
        bmp = grown;
    }
    shown_ = {slot, frame};
}

void AnimTab::ChangeAnimFrame(int frame) {
    frame = std::clamp(frame, 0, kAnimFrames - 1);
    const FrameRef left = shown_;
    const QSize bars(sbWidth->value(), sbHeight->value());
    Frame[std::size_t(Anim)] = frame;
    showFrame(Anim, frame);
    editor().Img_Stretch();
    barsFollowPicture();
    if (bars != QSize(sbWidth->value(), sbHeight->value())) {
        repaintLists();  // the slot's size changed with the bars
        return;
    }
    // Of the lists only what shows the frame left (where a pending edit may just have been
    // written) and the frame now shown can differ; a playback step repaints no more.
    updateThumbnail(left.slot);
    updateThumbnail(Anim);
    if (left.slot == Anim) updateStripColumn(left.frame);
    updateStripColumn(frame);
}

void AnimTab::repaintFrames() { sgFramesAnim->viewport()->repaint(); }

void AnimTab::updateStripColumn(int ACol) {
    if (ACol < 0 || ACol >= sgFramesAnim->columnCount()) return;
    const QModelIndex top = sgFramesAnim->model()->index(0, ACol);
    const QModelIndex bottom = sgFramesAnim->model()->index(1, ACol);
    sgFramesAnim->viewport()->update(sgFramesAnim->visualRect(top) | sgFramesAnim->visualRect(bottom));
}

void AnimTab::repaintLists() {
    repaintList();
    repaintFrames();
}

void AnimTab::afterRecordWrite() { repaintLists(); }

// ---- list ----

bool AnimTab::selectCell(int, int ARow) {
    stopPlayback();
    Anim = ARow - 1;
    const SlotInfo info = slotInfo(Anim);
    // A remembered frame beyond the slot's count (left from another image) is its last.
    int& frame = Frame[std::size_t(Anim)];
    frame = std::min(frame, stripColumnsFor(info.frames) - 1);
    showFrame(Anim, frame);
    editor().ClearUndo();  // based on the frame now shown
    clearEditedFlag();
    editor().Img_Stretch();
    barsFollowPicture();
    repaintLists();
    sbFrameCount->setValue(info.frames);  // on a change its handler shows the last frame
    sbFrameRate->setValue(info.rate);
    setStripColumnsQuietly(sbFrameCount->value());
    lFrameCount->setText(QString::number(sbFrameCount->value()));
    lFrameRate->setText(QString::number(sbFrameRate->value()));
    pointAtFrame(Frame[std::size_t(Anim)]);
    return true;
}

// ---- frame strip and bar ----

int AnimTab::stripColumn() const { return sgFramesAnim->currentColumn(); }

void AnimTab::setStripColumn(int ACol) {
    if (ACol < 0 || ACol >= sgFramesAnim->columnCount() || ACol == stripColumn()) return;
    sgFramesAnim->setCurrentCell(std::max(sgFramesAnim->currentRow(), 1), ACol);
}

void AnimTab::setStripCurrentQuietly(int ACol) {
    stripQuiet_ = true;
    if (ACol < 0)
        sgFramesAnim->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    else if (ACol != stripColumn())
        sgFramesAnim->setCurrentCell(std::max(sgFramesAnim->currentRow(), 1), ACol);
    stripQuiet_ = false;
}

void AnimTab::setStripColumnsQuietly(int columns) {
    columns = stripColumnsFor(columns);
    if (sgFramesAnim->columnCount() == columns) return;
    // A current column that goes away leaves the strip without one, so the next column
    // set from code runs the strip's handler.
    if (stripColumn() >= columns) setStripCurrentQuietly(-1);
    stripQuiet_ = true;
    sgFramesAnim->setColumnCount(columns);
    stripQuiet_ = false;
}

void AnimTab::pointAtFrame(int frame) {
    setStripCurrentQuietly(frame);
    {
        const QSignalBlocker block(sbAnimFrame);
        sbAnimFrame->setValue(frame);
    }
    PanelAnimFrame->setText(QString::number(sbAnimFrame->value() + 1));
    sgFramesAnim->viewport()->update();
}

void AnimTab::sgFramesAnimSelectCell(int ACol) {
    // Moved by the frame bar, the strip follows a frame that has just been shown.
    if (shown_ != FrameRef{Anim, ACol} || Frame[std::size_t(Anim)] != ACol) ChangeAnimFrame(ACol);
    editor().ClearUndo();  // based on the frame now shown
    sbAnimFrame->setValue(ACol);
}

void AnimTab::sbAnimFrameChange(int position) {
    if (position + 1 > sgFramesAnim->columnCount()) return;
    PanelAnimFrame->setText(QString::number(position + 1));
    Frame[std::size_t(Anim)] = position;
    ChangeAnimFrame(position);
    setStripColumn(position);
}

void AnimTab::drawFrameCell(QPainter& p, int ACol, int ARow, const QRect& Rect, bool current) {
    const QPalette& pal = sgFramesAnim->palette();
    p.save();
    p.setClipRect(Rect);
    if (ARow == 0) {
        p.fillRect(Rect, current ? pal.highlight() : pal.button());
        p.setPen(current ? pal.highlightedText().color() : pal.buttonText().color());
        p.setFont(sgFramesAnim->font());
        textCentred(p, Rect, QString::number(ACol + 1));
    } else {
        p.fillRect(Rect, current ? pal.highlight() : pal.base());
        // Rendered afresh on every paint, so the strip always shows the record.
        AnimMakeBitmap(state_, stripThumbnail_, Anim, ACol);
        if (!stripThumbnail_.isNull())
            p.drawImage(Rect.left() + (Rect.width() - stripThumbnail_.width()) / 2,
                        Rect.top() + (Rect.height() - stripThumbnail_.height()) / 2, stripThumbnail_);
    }
    p.restore();
}

// ---- frame count and rate ----

void AnimTab::sbFrameCountChange(int n) {
    stopPlayback();
    lFrameCount->setText(QString::number(n));
    storeSlotInfo(Anim, n, true);
    setStripColumnsQuietly(n);
    sbAnimFrame->setMaximum(n - 1);  // a position above it is pulled back, running the bar's handler
    // The last frame is shown and current, so the sync writes the frame on screen.
    const int last = n - 1;
    if (stripColumn() != last)
        setStripColumn(last);
    else if (shown_ != FrameRef{Anim, last})
        sgFramesAnimSelectCell(last);
    Frame[std::size_t(Anim)] = last;
}

void AnimTab::sbFrameRateChange(int n) {
    lFrameRate->setText(QString::number(n) + QStringLiteral("/[s]"));
    storeSlotInfo(Anim, n, false);
    AnimateTimer->setInterval(1000 / n);  // a running preview keeps running at the new rate
}

// ---- playback ----

void AnimTab::btnPlayAnimationClick() {
    editor().ClearUndo();
    AnimateFrame = 0;
    AnimateTimer->setInterval(1000 / sbFrameRate->value());
    if (!AnimateTimer->isActive()) AnimateTimer->start();
}

void AnimTab::AnimateTimerTimer() {
    sbAnimFrame->setValue(AnimateFrame);
    ++AnimateFrame;
    if (AnimateFrame > sgFramesAnim->columnCount() - 1) AnimateFrame = 0;
}

void AnimTab::stopPlayback() { AnimateTimer->stop(); }

// ---- GIF import ----

void AnimTab::setImportAnimation(ImportAnimation dialog) {
    importAnimation_ = std::move(dialog);
    btnImportAnimation->setEnabled(bool(importAnimation_));
}

void AnimTab::btnImportAnimationClick() {
    if (!importAnimation_) return;
    stopPlayback();
    keepPendingEdit();
    // From here the working picture is the slot as it was: the sync must not write it
    // over the imported frames, neither while the dialog is open nor before frame 0 of
    // the new slot is shown.
    const SyncHold hold(state_);
    const FrameRef before = shown_;
    const bool imported = importAnimation_(Anim);  // on Cancel the slot stays as it was
    const SlotInfo info = slotInfo(Anim);
    sbFrameCount->setValue(info.frames);
    sbFrameRate->setValue(info.rate);
    lFrameRate->setText(QString::number(sbFrameRate->value()));
    setStripColumnsQuietly(sbFrameCount->value());
    lFrameCount->setText(QString::number(sbFrameCount->value()));
    ChangeAnimFrame(0);
    // The history belongs to the picture shown before: Undo must not bring it into
    // the imported frames, nor into another frame.
    if (imported || shown_ != before) editor().RestartUndo();
    pointAtFrame(0);
    repaintLists();
}

// ---- refresh ----

void AnimTab::refreshFlash() {
    // The working picture belongs to the image that was replaced.
    const SyncHold hold(state_);
    Anim = 0;
    setRow(1);
    const SlotInfo info = slotInfo(0);
    sbFrameRate->setValue(info.rate);
    lFrameRate->setText(QString::number(sbFrameRate->value()));
    Frame[0] = 0;
    setStripColumnsQuietly(info.frames);
    sbFrameCount->setValue(info.frames);
    lFrameCount->setText(QString::number(sbFrameCount->value()));
    clearEditedFlag();
    Frame[0] = 0;
    showFrame(0, 0);
    barsFollowPicture();
    editor().Img_Stretch();
    editor().ClearUndo();
    setStripColumn(0);
    pointAtFrame(0);
    repaintLists();
}

}  // namespace vorn
