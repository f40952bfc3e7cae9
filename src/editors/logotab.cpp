#include "editors/logotab.h"

#include "app/appdialogs.h"
#include "app/prompts.h"
#include "editors/gridselection.h"
#include "editors/logofiles.h"
#include "editors/slotcodec.h"
#include "editors/textdialog.h"
#include "image/bitmap.h"
#include "image/imagetraits.h"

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
#include <iterator>

namespace vorn {

namespace {

constexpr int kColumnWidths[3] = {32, 87, 194};
constexpr int kMinRowHeight = 32;
constexpr int kSyncInterval = 250;

QString pixText(int position) { return QString::number(position) + QStringLiteral(" pix"); }

// Size of logo slot `slot` of the active image; 0 x 0 for an unknown slot or mode.
QSize slotSize(const FlashState& s, int slot) {
    QSize size(0, 0);
    withActiveImage(s, [&](const auto& img) {
        if (slot >= 0 && slot < int(std::size(img.logo))) size = QSize(img.logo[slot].sizeX, img.logo[slot].sizeY);
    });
    return size;
}

// Text with its box's top-left at (x, y).
void textOutAt(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), text);
}

// Text centred in the cell (halves rounded toward zero).
void textCentred(QPainter& p, const QRect& r, const QString& text) {
    const QFontMetrics fm = p.fontMetrics();
    textOutAt(p, r.left() + (r.width() - fm.horizontalAdvance(text)) / 2, r.top() + (r.height() - fm.height()) / 2,
              text);
}

// The list's painter: every cell goes to the tab.
class LogoCellDelegate final : public QStyledItemDelegate {
public:
    explicit LogoCellDelegate(LogoTab& tab) : QStyledItemDelegate(&tab), tab_(tab) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        tab_.sgLogoDrawCell(*p, i.column(), i.row() + 1, o.rect, o.state.testFlag(QStyle::State_Selected));
    }

private:
    LogoTab& tab_;
};

// The tab's colour swatches are rounded rectangles.
class RoundedSwatch final : public ColorSwatch {
public:
    using ColorSwatch::ColorSwatch;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::black);
        p.setBrush(QColor::fromRgb(toQRgb(color())));
        p.drawRoundedRect(rect().adjusted(1, 1, -2, -2), 8, 8);
    }
};

}  // namespace

LogoTab::LogoTab(FlashState& state, Prompts& prompts, const AppDialogs& dialogs, QWidget* parent)
    : QWidget(parent), state_(state), prompts_(prompts), dialogs_(dialogs) {
    setObjectName(QStringLiteral("LogoTab"));
    editor_ = new PixelEditor(kLogoTwin, state_, prompts_,
                              [this](TextFont& f, QString& t) {
                                  return dialogs_.FormGetText && askTextWith(*dialogs_.FormGetText, f, t);
                              },
                              this);

    LogoTimer = new QTimer(this);
    LogoTimer->setObjectName(QStringLiteral("LogoTimer"));
    LogoTimer->setInterval(kSyncInterval);
    connect(LogoTimer, &QTimer::timeout, this, &LogoTab::LogoTimerTimer);
    editor_->setSyncTimer(LogoTimer);

    // The list: whole-row selection, every change of row asked first.
    sgLogo = new QTableWidget(0, 3, this);
    sgLogo->setObjectName(QStringLiteral("sgLogo"));
    sgLogo->setAccessibleName(QStringLiteral("Logo list"));
    QFont gridFont(QStringLiteral("Trebuchet MS"));
    gridFont.setPixelSize(16);
    sgLogo->setFont(gridFont);
    sgLogo->horizontalHeader()->setFont(gridFont);
    sgLogo->setHorizontalHeaderLabels({QStringLiteral("L.p."), QStringLiteral("Sizes"), QStringLiteral("Image")});
    sgLogo->horizontalHeader()->setMinimumSectionSize(1);
    sgLogo->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgLogo->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgLogo->verticalHeader()->hide();
    for (int c = 0; c < 3; ++c) sgLogo->setColumnWidth(c, kColumnWidths[c]);
    sgLogo->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgLogo->setSelectionMode(QAbstractItemView::SingleSelection);
    sgLogo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgLogo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgLogo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgLogo->setItemDelegate(new LogoCellDelegate(*this));
    auto* guard = new GuardedSelectionModel(sgLogo->model(), sgLogo);
    guard->canSelect = [this](const QModelIndex& i) {
        if (selecting_) return true;
        if (i.row() == sgLogo->currentRow()) return true;  // another cell of the selected row
        return sgLogoSelectCell(i.column(), i.row() + 1);
    };
    sgLogo->setSelectionModel(guard);
    int gridWidth = 2 * sgLogo->frameWidth() + sgLogo->verticalScrollBar()->sizeHint().width();
    for (int w : kColumnWidths) gridWidth += w;
    sgLogo->setFixedWidth(gridWidth);

    // Size bars.
    auto makeBar = [this](int max, const char* name, const QString& accessible) {
        auto* bar = new QScrollBar(Qt::Horizontal, this);
        bar->setObjectName(QLatin1String(name));
        bar->setAccessibleName(accessible);
        bar->setRange(8, max);
        bar->setValue(max);
        bar->setMinimumWidth(160);
        return bar;
    };
    sbWidthLogo = makeBar(128, "sbWidthLogo", QStringLiteral("Logo width"));
    sbHeightLogo = makeBar(64, "sbHeightLogo", QStringLiteral("Logo height"));
    lLogoX = new QLabel(pixText(128), this);
    lLogoY = new QLabel(pixText(64), this);
    connect(sbWidthLogo, &QScrollBar::valueChanged, this, &LogoTab::sbWidthLogoChange);
    connect(sbHeightLogo, &QScrollBar::valueChanged, this, &LogoTab::sbHeightLogoChange);
    editor_->setBarSource([this] { return QSize(sbWidthLogo->value(), sbHeightLogo->value()); });

    // Swatches: left the background (right button), right the foreground (left button).
    sLeftColor = new RoundedSwatch(0x000000, QStringLiteral("Background colour"), this);
    sRightColor = new RoundedSwatch(0xFFFFFF, QStringLiteral("Foreground colour"), this);
    sLeftColor->setObjectName(QStringLiteral("sLeftColor"));
    sRightColor->setObjectName(QStringLiteral("sRightColor"));
    connect(sLeftColor, &ColorSwatch::released, this, &LogoTab::sLeftColorMouseUp);
    connect(sRightColor, &ColorSwatch::released, this, &LogoTab::sRightColorMouseUp);

    gbFunction = new QGroupBox(QStringLiteral("Function"), this);
    btnImportPicture = new QPushButton(QStringLiteral("Import Picture"), gbFunction);
    btnImportPicture->setObjectName(QStringLiteral("btnImportPicture"));
    btnImportPicture->setEnabled(false);  // until the picture import dialog is plugged in
    connect(btnImportPicture, &QPushButton::clicked, this, &LogoTab::btnImportPictureClick);
    auto* functions = new QVBoxLayout(gbFunction);
    functions->addWidget(btnImportPicture);
    files = new LogoFileCommands(state_, prompts_, dialogs_,
                                 {.selectedRow = [this] { return dgLogoRowCell; },
                                  .flushEdits = [this] { if (LogoTimer->isActive()) LogoTimerTimer(); },
                                  .resetList = [this] { resetList(); }},
                                 gbFunction);
    for (QPushButton* b : files->buttons()) functions->addWidget(b);
    functions->addStretch();

    auto* sizes = new QGridLayout;
    sizes->addWidget(new QLabel(QStringLiteral("Width"), this), 0, 0);
    sizes->addWidget(sbWidthLogo, 0, 1);
    sizes->addWidget(lLogoX, 0, 2);
    sizes->addWidget(new QLabel(QStringLiteral("Height"), this), 1, 0);
    sizes->addWidget(sbHeightLogo, 1, 1);
    sizes->addWidget(lLogoY, 1, 2);
    auto* controls = new QHBoxLayout;
    controls->addWidget(sLeftColor);
    controls->addWidget(sRightColor);
    controls->addSpacing(12);
    controls->addLayout(sizes);
    controls->addSpacing(12);
    controls->addWidget(gbFunction);
    controls->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(editor_, 1);
    left->addLayout(controls);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(sgLogo);

    InitLogo();
}

void LogoTab::InitLogo() {
    editor_->ClearUndo();
    sImgRec& rec = editor_->rec();
    sImgRec fresh;
    fresh.Font = rec.Font;  // the text tool's font: a copy of the window's font
    fresh.width = 128;
    fresh.height = 64;
    fresh.fcolor = sRightColor->color();
    fresh.bcolor = sLeftColor->color();
    fresh.func = ToolPen;
    rec = fresh;
    editor_->lPosX->setText(QStringLiteral("Pos X: ?"));
    editor_->lPosY->setText(QStringLiteral("Pox Y: ?"));
    editor_->CreateBigImg();
    editor_->SetBestViewBigImg();
    editor_->Img_Stretch();
    repaintList();
    selectRowUnguarded(1);  // the list starts on its first slot row
}

// ---- list ----

int LogoTab::slotRows() const {
    // Dual mode shows only the first 24 of its 40 slots, as many as the colour image has.
    return state_.VornColor == kModeMono ? ImageTraits<sflashMono>::logoSlots : ImageTraits<sflashColor>::logoSlots;
}

void LogoTab::sgLogoDrawCell(QPainter& p, int ACol, int ARow, const QRect& Rect, bool selected) {
    if (ARow < 1) return;  // the header row is the grid's own
    const QPalette& pal = sgLogo->palette();
    const bool fixed = ACol == 0;
    p.save();
    p.setClipRect(Rect);
    p.fillRect(Rect, fixed ? pal.button() : selected ? pal.highlight() : pal.base());
    p.setPen(fixed ? pal.buttonText().color() : selected ? pal.highlightedText().color() : pal.text().color());
    p.setFont(sgLogo->font());
    const QSize size = slotSize(state_, ARow - 1);
    switch (ACol) {
    case 0:
        textCentred(p, Rect, QString::number(ARow));
        break;
    case 1: {
        QFont small = sgLogo->font();
        small.setPointSize(8);
        p.setFont(small);
        const QFontMetrics fm = p.fontMetrics();
        const int H = 2 * fm.height();
        const int y = Rect.top() + (Rect.height() - H) / 2;
        const QString lines[2] = {QStringLiteral("Width: ") + QString::number(size.width()),
                                  QStringLiteral("Height: ") + QString::number(size.height())};
        for (int i = 0; i < 2; ++i)
            textOutAt(p, Rect.left() + (Rect.width() - fm.horizontalAdvance(lines[i])) / 2, y + i * (H / 2),
                      lines[i]);
        break;
    }
    case 2:
        // Rendered afresh on every paint, so the thumbnail always shows the record.
        LogoMakeBitmap(state_, thumbnail_, ARow - 1);
        if (!thumbnail_.isNull())
            p.drawImage(Rect.left() + (Rect.width() - thumbnail_.width()) / 2,
                        Rect.top() + (Rect.height() - thumbnail_.height()) / 2, thumbnail_);
        break;
    default:
        break;
    }
    p.restore();
}

bool LogoTab::sgLogoSelectCell(int, int ARow) {
    if (state_.EditLogo && !prompts_.ask(QStringLiteral("Do you want edit selected logo?"))) return false;
    editor_->ClearUndo();
    showSlot(ARow);
    repaintList();
    return true;
}

void LogoTab::showSlot(int ARow) {
    dgLogoRowCell = ARow;
    QImage& bmp = editor_->bitmap();
    LogoMakeBitmap(state_, bmp, ARow - 1);
    state_.EditLogo = false;
    editor_->Img_Stretch();
    // Each bar clamps to its range and runs its handler only when its position changes.
    sbWidthLogo->setValue(bmp.width());
    sbHeightLogo->setValue(bmp.height());
    lLogoX->setText(pixText(sbWidthLogo->value()));
    editor_->rec().width = sbWidthLogo->value();
    lLogoY->setText(pixText(sbHeightLogo->value()));
    editor_->rec().height = sbHeightLogo->value();
}

int LogoTab::Row() const { return sgLogo->currentRow() + 1; }

void LogoTab::setRow(int ARow) {
    if (ARow < 1 || ARow > sgLogo->rowCount()) return;
    sgLogo->setCurrentCell(ARow - 1, 1);
}

void LogoTab::selectRowUnguarded(int ARow) {
    selecting_ = true;
    setRow(ARow);
    selecting_ = false;
}

void LogoTab::setRowCountQuietly(int rows) {
    if (sgLogo->rowCount() == rows) return;
    // Removing the current row moves it without the selection handler.
    selecting_ = true;
    sgLogo->setRowCount(rows);
    selecting_ = false;
}

void LogoTab::repaintList() {
    // Row count and heights follow the active image here rather than inside the
    // painting, so a paint never changes the grid's layout.
    const int rows = slotRows();
    setRowCountQuietly(rows);
    for (int r = 0; r < rows; ++r) {
        const int h = std::max(slotSize(state_, r).height() + 4, kMinRowHeight);
        if (sgLogo->rowHeight(r) != h) sgLogo->setRowHeight(r, h);
    }
    sgLogo->viewport()->repaint();
}

// ---- size bars ----

void LogoTab::sbWidthLogoChange(int position) { sizeBarChange(position, true); }

void LogoTab::sbHeightLogoChange(int position) { sizeBarChange(position, false); }

void LogoTab::sizeBarChange(int position, bool width) {
    const int slot = dgLogoRowCell - 1;
    withActiveImage(state_, [&](auto& img) {
        if (slot < 0 || slot >= int(std::size(img.logo))) return;
        (width ? img.logo[slot].sizeX : img.logo[slot].sizeY) = u8(position);
    });
    (width ? lLogoX : lLogoY)->setText(pixText(position));
    (width ? editor_->rec().width : editor_->rec().height) = position;
    editor_->SetBestViewBigImg();
    editor_->Img_Stretch();
    startSync();
}

void LogoTab::startSync() {
    if (!LogoTimer->isActive()) LogoTimer->start();  // start() would restart a running timer
}

void LogoTab::LogoTimerTimer() {
    // Between an image's replacement and the end of the editor refresh the working
    // picture still shows the old image: nothing of it may reach the new one.
    if (state_.syncHolds != 0) return;
    LogoMakeRAW(state_, editor_->bitmap(), dgLogoRowCell - 1);
    repaintList();
}

// ---- swatches ----

void LogoTab::sLeftColorMouseUp() { chooseSwatchColour(sLeftColor, &sImgRec::bcolor); }

void LogoTab::sRightColorMouseUp() { chooseSwatchColour(sRightColor, &sImgRec::fcolor); }

void LogoTab::chooseSwatchColour(ColorSwatch* swatch, TColor sImgRec::*field) {
    if (TFormColor* chooser = dialogs_.FormColor) {
        switch (state_.VornColor) {
        case kModeMono: swatch->setColor(chooser->ShowModalsMono(swatch->color())); break;
        case kModeDual: swatch->setColor(chooser->ShowModalsDual(swatch->color())); break;
        case kModeColor: swatch->setColor(chooser->ShowModalsColor(swatch->color())); break;
        default: break;
        }
    }
    editor_->rec().*field = swatch->color();
}

void LogoTab::PanelImageLogoResize() { editor_->panelResize(); }

// ---- picture import ----

void LogoTab::setImportPicture(ImportPicture dialog) {
    importPicture_ = std::move(dialog);
    btnImportPicture->setEnabled(bool(importPicture_));
}

void LogoTab::btnImportPictureClick() {
    if (!importPicture_) return;
    if (state_.EditLogo && !prompts_.ask(QStringLiteral("Do you want to import logo?"))) return;
    QImage& bmp = editor_->bitmap();
    // The picture takes the bars' size; a strip it gains starts unlit (black).
    QImage sized = makeBitmap(sbWidthLogo->value(), sbHeightLogo->value());
    copyArea(sized, bmp, bmp.width(), bmp.height());
    bmp = sized;
    editor_->Img_Stretch();
    importPicture_(bmp);  // on Cancel the picture stays as sized above, and is stored all the same
    if (bmp.format() != kBitmapFormat) bmp = bmp.convertToFormat(kBitmapFormat);
    sbWidthLogo->setValue(bmp.width());
    sbHeightLogo->setValue(bmp.height());
    editor_->Img_Stretch();
    editor_->AddUndo();
    LogoMakeRAW(state_, bmp, dgLogoRowCell - 1);
    repaintList();
}

// ---- image changes ----

void LogoTab::afterImageReset(ColorMode mode) {
    sbWidthLogo->setValue(128);
    sbHeightLogo->setValue(64);
    editor_->ClearUndo();
    setRowCountQuietly(kLogoListRows[mode] - 1);  // the repaint below sets the count of the mode's list
    setRow(1);
    repaintList();
}

void LogoTab::resetList() {
    repaintList();
    selectRowUnguarded(1);
    showSlot(1);
    state_.EditLogo = false;
    editor_->Img_Stretch();
    editor_->ClearUndo();
}

}  // namespace vorn
