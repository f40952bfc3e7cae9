/*
 * Builds and runs one slot editor tab: a pixel editor, a three-column slot list, width and height
 * bars, two colour swatches and a Function box. Edits start a 250 ms sync timer; each tick packs
 * the working picture back into the image record and refreshes the view, unless a sync hold is
 * active. flush runs a pending tick at once. Row changes in the list go through a guarded
 * selection model that asks selectCell first, and selecting_ lets changes made by the code itself
 * pass. The list is painted cell by cell through drawCell, which renders each thumbnail from the
 * record on every paint.
 */
#include "editors/slottab.h"

#include "editors/textdialog.h"
#include "image/bitmap.h"
#include "interfaces/prompts.h"
#include "widgets/celltext.h"
#include "widgets/gridselection.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

// Rows never get lower than 32 pixels, even for small slots.
constexpr int kMinRowHeight = 32;
// Milliseconds between the start of the sync and the write-back of the working picture.
constexpr int kSyncInterval = 250;

// For example, 64 gives "64 pix".
QString pixText(int position) { return QString::number(position) + QStringLiteral(" pix"); }

// The list's painter: every cell goes to the tab.
class SlotCellDelegate final : public QStyledItemDelegate {
public:
    explicit SlotCellDelegate(SlotEditorTab& tab) : QStyledItemDelegate(&tab), tab_(tab) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        // Model rows are 0-based and drawCell takes 1-based rows, so the first slot is passed as
        // row 1.
        tab_.drawCell(*p, i.column(), i.row() + 1, o.rect, o.state.testFlag(QStyle::State_Selected));
    }

private:
    SlotEditorTab& tab_;
};

// The tabs' colour swatches are rounded rectangles.
class RoundedSwatch final : public ColorSwatch {
public:
    using ColorSwatch::ColorSwatch;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::black);
        p.setBrush(QColor::fromRgb(toQRgb(color())));
        // Inset by one pixel on the left and top and two on the right and bottom so the outline
        // stays inside the widget; the corners have an 8-pixel radius.
        p.drawRoundedRect(rect().adjusted(1, 1, -2, -2), 8, 8);
    }
};

}  // namespace

// colours_ and the text dialog, captured by reference in the editor's text callback, are not
// owned, so both must outlive the tab.
SlotEditorTab::SlotEditorTab(const SlotTabKind& kind, FlashState& state, Prompts& prompts, TFormGetText& text,
                             TFormColor& colours, QWidget* parent)
    : QWidget(parent), state_(state), prompts_(prompts), kind_(kind), colours_(colours) {
    setObjectName(QLatin1String(kind.tabName));
    editor_ = new PixelEditor(
        kind.twin, state_, prompts_, [&text](TextFont& f, QString& t) { return askTextWith(text, f, t); }, this);

    syncTimer = new QTimer(this);
    syncTimer->setObjectName(QLatin1String(kind.timerName));
    syncTimer->setInterval(kSyncInterval);
    connect(syncTimer, &QTimer::timeout, this, &SlotEditorTab::syncTick);
    editor_->setSyncTimer(syncTimer);

    // The list: whole-row selection, every change of row asked first.
    sgList = new QTableWidget(0, 3, this);
    sgList->setObjectName(QLatin1String(kind.listName));
    sgList->setAccessibleName(QStringLiteral("%1 list").arg(QLatin1String(kind.twin.name)));
    QFont gridFont(QStringLiteral("Trebuchet MS"));
    gridFont.setPixelSize(16);
    sgList->setFont(gridFont);
    sgList->horizontalHeader()->setFont(gridFont);
    sgList->setHorizontalHeaderLabels(
        {QStringLiteral("L.p."), QStringLiteral("Sizes"), QLatin1String(kind.thumbnailHeader)});
    sgList->horizontalHeader()->setMinimumSectionSize(1);
    sgList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgList->verticalHeader()->hide();
    for (int c = 0; c < 3; ++c) sgList->setColumnWidth(c, kind.columnWidths[std::size_t(c)]);
    sgList->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be edited; all of their content comes from the delegate's painting.
    sgList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgList->setItemDelegate(new SlotCellDelegate(*this));
    auto* guard = new GuardedSelectionModel(sgList->model(), sgList);
    // Runs before each selection change. selecting_ lets code-driven changes through, a cell of
    // the current row passes, and any other row is taken only if selectCell, given the 1-based
    // row, agrees.
    guard->canSelect = [this](const QModelIndex& i) {
        if (selecting_) return true;
        if (i.row() == sgList->currentRow()) return true;  // another cell of the selected row
        return selectCell(i.column(), i.row() + 1);
    };
    sgList->setSelectionModel(guard);
    // The list is fixed to its columns plus the frame on both sides and the vertical scroll bar,
    // which is always shown.
    int gridWidth = 2 * sgList->frameWidth() + sgList->verticalScrollBar()->sizeHint().width();
    for (int w : kind.columnWidths) gridWidth += w;
    sgList->setFixedWidth(gridWidth);

    // Size bars.
    auto makeBar = [this](int max, const char* name, const QString& accessible) {
        auto* bar = new QScrollBar(Qt::Horizontal, this);
        bar->setObjectName(QLatin1String(name));
        bar->setAccessibleName(accessible);
        // Sizes run from 8 to the kind's maximum and start at the maximum.
        bar->setRange(8, max);
        bar->setValue(max);
        bar->setMinimumWidth(160);
        return bar;
    };
    const QString what = QLatin1String(kind.twin.name);
    // sizeNames holds the object names of the two bars first, then the two labels.
    sbWidth = makeBar(kind.maxWidth, kind.sizeNames[0], what + QStringLiteral(" width"));
    sbHeight = makeBar(kind.maxHeight, kind.sizeNames[1], what + QStringLiteral(" height"));
    lWidth = new QLabel(pixText(kind.maxWidth), this);
    lHeight = new QLabel(pixText(kind.maxHeight), this);
    lWidth->setObjectName(QLatin1String(kind.sizeNames[2]));
    lHeight->setObjectName(QLatin1String(kind.sizeNames[3]));
    connect(sbWidth, &QScrollBar::valueChanged, this, &SlotEditorTab::sbWidthChange);
    connect(sbHeight, &QScrollBar::valueChanged, this, &SlotEditorTab::sbHeightChange);
    // The editor reads the wanted picture size from the bars through this callback.
    editor_->setBarSource([this] { return QSize(sbWidth->value(), sbHeight->value()); });

    // Swatches: left the background (right button), right the foreground (left button).
    sLeft = new RoundedSwatch(0x000000, QStringLiteral("Background colour"), this);
    sRight = new RoundedSwatch(0xFFFFFF, QStringLiteral("Foreground colour"), this);
    sLeft->setObjectName(QLatin1String(kind.swatchNames[0]));
    sRight->setObjectName(QLatin1String(kind.swatchNames[1]));
    // Releasing a swatch opens the current mode's colour dialog for it.
    connect(sLeft, &ColorSwatch::released, this, &SlotEditorTab::sLeftMouseUp);
    connect(sRight, &ColorSwatch::released, this, &SlotEditorTab::sRightMouseUp);

    gbFunction = new QGroupBox(QStringLiteral("Function"), this);
    gbFunction->setObjectName(QStringLiteral("gbFunction"));
    btnImportPicture = new QPushButton(QLatin1String(kind.importCaption), gbFunction);
    btnImportPicture->setObjectName(QLatin1String(kind.importButton));
    btnImportPicture->setEnabled(false);  // until the picture import dialog is plugged in
    connect(btnImportPicture, &QPushButton::clicked, this, &SlotEditorTab::importPictureClick);
    functions_ = new QVBoxLayout(gbFunction);
    functions_->addWidget(btnImportPicture);

    auto* sizes = bars_ = new QGridLayout;
    sizes->addWidget(new QLabel(QStringLiteral("Width"), this), 0, 0);
    sizes->addWidget(sbWidth, 0, 1);
    sizes->addWidget(lWidth, 0, 2);
    sizes->addWidget(new QLabel(QStringLiteral("Height"), this), 1, 0);
    sizes->addWidget(sbHeight, 1, 1);
    sizes->addWidget(lHeight, 1, 2);
    auto* controls = new QHBoxLayout;
    controls->addWidget(sLeft);
    controls->addWidget(sRight);
    controls->addSpacing(12);
    controls->addLayout(sizes);
    controls->addSpacing(12);
    controls->addWidget(gbFunction);
    left_ = new QVBoxLayout;
    left_->addWidget(editor_, 1);
    left_->addLayout(controls);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left_, 1);
    layout->addWidget(sgList);
}

// Replaces the editor record with a fresh one of the given size. Only the font is kept, the
// colours come from the swatches, and the pen is the tool. After that the position is cleared and
// the big image is rebuilt, fitted and stretched, in that order.
void SlotEditorTab::initEditor(int width, int height) {
    sImgRec& rec = editor_->rec();
    sImgRec fresh;
    fresh.Font = rec.Font;  // the text tool's font: a copy of the window's font
    fresh.width = width;
    fresh.height = height;
    fresh.fcolor = sRight->color();
    fresh.bcolor = sLeft->color();
    fresh.func = ToolPen;
    rec = fresh;
    editor_->clearPosition();
    editor_->CreateBigImg();
    editor_->SetBestViewBigImg();
    editor_->Img_Stretch();
}

// ---- list ----

int SlotEditorTab::slotRows() const {
    // With no colour mode the list has no rows.
    const std::optional<ColorMode> mode = state_.colorMode();
    return mode ? kind_.slotRows[modeIndex(*mode)] : 0;
}

void SlotEditorTab::drawCell(QPainter& p, int ACol, int ARow, const QRect& Rect, bool selected) {
    if (ARow < 1) return;  // the header row is the grid's own
    const QPalette& pal = sgList->palette();
    const bool fixed = ACol == 0;
    p.save();
    p.setClipRect(Rect);
    // Column 0 is painted like a fixed header column and never shows the selection; the other
    // columns do.
    p.fillRect(Rect, fixed ? pal.button() : selected ? pal.highlight() : pal.base());
    p.setPen(fixed ? pal.buttonText().color() : selected ? pal.highlightedText().color() : pal.text().color());
    p.setFont(sgList->font());
    switch (ACol) {
    // Row numbers shown are 1-based: slot 0 appears as 1.
    case 0: textCentred(p, Rect, QString::number(ARow)); break;
    case 1: {
        const QSize size = slotSize(ARow - 1);
        QFont small = sgList->font();
        small.setPointSize(8);
        p.setFont(small);
        const QFontMetrics fm = p.fontMetrics();
        // Two lines of the small font are centred vertically. For example, a 40-pixel row with a
        // 12-pixel line height gives H 24 and y 8 pixels below the top.
        const int H = 2 * fm.height();
        const int y = Rect.top() + (Rect.height() - H) / 2;
        const QString lines[2] = {QStringLiteral("Width: ") + QString::number(size.width()),
                                  QStringLiteral("Height: ") + QString::number(size.height())};
        for (int i = 0; i < 2; ++i)
            textOutAt(p, Rect.left() + (Rect.width() - fm.horizontalAdvance(lines[i])) / 2, y + i * (H / 2), lines[i]);
        break;
    }
    case 2:
        // Rendered afresh on every paint, so the thumbnail always shows the record.
        renderThumbnail(thumbnail_, ARow - 1);
        if (!thumbnail_.isNull())
            p.drawImage(Rect.left() + (Rect.width() - thumbnail_.width()) / 2,
                        Rect.top() + (Rect.height() - thumbnail_.height()) / 2, thumbnail_);
        break;
    default: break;
    }
    p.restore();
}

// 1-based. With no current row, currentRow is -1 and Row() gives 0.
int SlotEditorTab::Row() const { return sgList->currentRow() + 1; }

void SlotEditorTab::setRow(int ARow) {
    // Rows outside 1..rowCount are ignored, and column 1 of the row is made current.
    if (ARow < 1 || ARow > sgList->rowCount()) return;
    sgList->setCurrentCell(ARow - 1, 1);
}

void SlotEditorTab::selectRowUnguarded(int ARow) {
    // With selecting_ set, the guard accepts the change without asking selectCell.
    selecting_ = true;
    setRow(ARow);
    selecting_ = false;
}

void SlotEditorTab::setRowCountQuietly(int rows) {
    // An unchanged count returns early, so selecting_ is set only when the row count actually
    // changes.
    if (sgList->rowCount() == rows) return;
    // Removing the current row moves it without the selection handler.
    selecting_ = true;
    sgList->setRowCount(rows);
    selecting_ = false;
}

void SlotEditorTab::repaintList() {
    // Row count and heights follow the active image here rather than inside the
    // painting, so a paint never changes the grid's layout.
    const int rows = slotRows();
    setRowCountQuietly(rows);
    for (int r = 0; r < rows; ++r) {
        // Each row is the slot height plus 4 and at least 32: a 64-pixel logo gets 68, an 8-pixel
        // slot 32.
        const int h = std::max(slotSize(r).height() + 4, kMinRowHeight);
        if (sgList->rowHeight(r) != h) sgList->setRowHeight(r, h);
    }
    // repaint paints at once rather than queuing, so the thumbnails are redrawn before this
    // returns.
    sgList->viewport()->repaint();
}

void SlotEditorTab::updateThumbnail(int slot) {
    // Only the thumbnail cell of the slot is queued for repaint; a slot without a row is ignored.
    if (slot < 0 || slot >= sgList->rowCount()) return;
    sgList->viewport()->update(sgList->visualRect(sgList->model()->index(slot, 2)));
}

// ---- size bars ----

void SlotEditorTab::sizeBarChange(int position, bool width) {
    // The size is stored in the current slot's record first, then the label and the editor record
    // follow. The sync is started so the picture is packed later.
    storeSlotSize(currentSlot(), position, width);
    (width ? lWidth : lHeight)->setText(pixText(position));
    (width ? editor_->rec().width : editor_->rec().height) = position;
    editor_->SetBestViewBigImg();
    editor_->Img_Stretch();
    startSync();
}

void SlotEditorTab::barsFollowPicture() {
    const QImage& bmp = editor_->bitmap();
    // setValue is clamped to the bar's 8..maximum range, and a changed value also reaches
    // sbWidthChange or sbHeightChange through valueChanged. The labels and the record therefore
    // take the bars' values, not the picture's.
    sbWidth->setValue(bmp.width());
    sbHeight->setValue(bmp.height());
    lWidth->setText(pixText(sbWidth->value()));
    editor_->rec().width = sbWidth->value();
    lHeight->setText(pixText(sbHeight->value()));
    editor_->rec().height = sbHeight->value();
}

void SlotEditorTab::startSync() {
    if (!syncTimer->isActive()) syncTimer->start();  // start() would restart a running timer
}

void SlotEditorTab::syncTick() {
    // Between an image's replacement and the end of the editor refresh the working
    // picture still shows the old image: nothing of it may reach the new one.
    if (state_.syncHolds != 0) return;
    // The working picture is packed into the record, then afterRecordWrite runs; the order matters
    // because the second step follows the written record.
    packWorking();
    afterRecordWrite();
}

void SlotEditorTab::flush() {
    // Only a running sync has something to write; an idle one would only rewrite the
    // record with what it already holds (and light the area outside a smaller slot).
    if (syncTimer->isActive()) syncTick();
}

// ---- swatches ----

void SlotEditorTab::sLeftMouseUp() { chooseSwatchColour(sLeft, &sImgRec::bcolor); }

void SlotEditorTab::sRightMouseUp() { chooseSwatchColour(sRight, &sImgRec::fcolor); }

// Without a colour mode no dialog opens, but the record still takes the swatch's current colour.
// Each mode's dialog starts from the swatch's colour.
void SlotEditorTab::chooseSwatchColour(ColorSwatch* swatch, TColor sImgRec::*field) {
    if (const std::optional<ColorMode> mode = state_.colorMode()) {
        switch (*mode) {
        case kModeMono: swatch->setColor(colours_.ShowModalsMono(swatch->color())); break;
        case kModeDual: swatch->setColor(colours_.ShowModalsDual(swatch->color())); break;
        case kModeColor: swatch->setColor(colours_.ShowModalsColor(swatch->color())); break;
        }
    }
    editor_->rec().*field = swatch->color();
}

// ---- picture import ----

void SlotEditorTab::setImportPicture(ImportPicture dialog) {
    importPicture_ = std::move(dialog);
    // The button is enabled only while an import function is set; an empty one disables it.
    btnImportPicture->setEnabled(bool(importPicture_));
}

void SlotEditorTab::importPictureClick() {
    if (!importPicture_) return;
    beforeImport();
    // When edited() is true, a refused question stops the import before the picture is touched.
    if (edited() && !prompts_.ask(QLatin1String(kind_.importQuestion))) return;
    QImage& bmp = editor_->bitmap();
    // The picture takes the bars' size; a strip it gains starts unlit (black).
    QImage sized = makeBitmap(sbWidth->value(), sbHeight->value());
    copyArea(sized, bmp, bmp.width(), bmp.height());
    // The working picture now has the bars' size, with the old content copied in by copyArea.
    bmp = sized;
    editor_->Img_Stretch();
    // On Cancel the picture stays as sized above, and is stored all the same.
    const bool imported = importPicture_(bmp);
    // The import may leave the picture in another format; it is converted back before its size
    // drives the bars.
    if (bmp.format() != kBitmapFormat) bmp = bmp.convertToFormat(kBitmapFormat);
    sbWidth->setValue(bmp.width());
    sbHeight->setValue(bmp.height());
    editor_->Img_Stretch();
    // Undo restarts after an import; after a cancel, the resize is added as one undo step.
    if (imported)
        editor_->RestartUndo();  // the states before belong to another picture
    else
        editor_->AddUndo();
    // The result is packed and the record refreshed at once rather than through the sync timer.
    packWorking();
    afterRecordWrite();
}

}  // namespace vorn
