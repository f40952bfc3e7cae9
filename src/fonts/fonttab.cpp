/*
 * Builds one tab for one cell size. A bank browser grid has 256 glyph rows and one column per
 * bank, and each cell paints a thumbnail of the stored glyph. Beside it, an editor shows the
 * selected glyph enlarged on a 451-pixel picture with a grid and a 128-pixel preview. The tab
 * holds no glyph data: bank and glyph come from the shared FontSelection, and reads and writes go
 * to FlashState through readGlyph, writeGlyph and the width and height bytes, so edits are
 * followed by DrawFont and commands also by a grid repaint. The keyboard and system-font import
 * are callbacks that enable their buttons only when set.
 */
#include "fonts/fonttab.h"

#include "editors/pixeleditor.h"
#include "fonts/fontselection.h"
#include "interfaces/prompts.h"
#include "widgets/gridselection.h"
#include "widgets/hintedbutton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

// One entry per size index, in the order of kFontSizes. The constructor takes
// kFontTabSpecs[sizeIndex] for the grid's cell sizes, the thumbnails and the editor's grid marks.
const FontTabSpec kFontTabSpecs[4] = {
    {8, 3, 7, 32, 40, 40, true, 32, 0, 4, 0, true},
    {16, 2, 13, 32, 40, 40, true, 32, 0, 4, 0, false},
    {32, 1, 28, 72, 72, 72, true, 64, 4, 4, 0, false},
    {64, 1, 60, 72, 72, 72, false, 64, 0, 4, 29, false},
};

namespace {

constexpr int kPictureSize = 451;  // the editing image control and its picture
constexpr int kGlyphArea = 450;    // the glyph is stretched over all but its last column and row
constexpr int kPreviewSize = 128;
constexpr QRgb kBankGridGrey = 0xFF808080u;

const QString kClearQuestion = QStringLiteral("You already have a edited font. Do you want really to clear font?");
const QString kPasteQuestion = QStringLiteral("You already have a edited font. Do you want really to paste font?");

QImage whitePicture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Appends the cell size to a name, so sized("sbNew", 16) gives "sbNew16"; this keeps object names
// different between the four tabs.
QString sized(const char* name, int n) { return QLatin1String(name) + QString::number(n); }

// The one character whose code is the glyph code.
QString glyphCharacter(int code) { return QString(QChar(char16_t(code))); }

// The caption doubles as the accessible name; arrowButton instead gets its hint through
// hintedButton.
QToolButton* speedButton(QWidget* parent, const QString& text, const QString& name) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setAccessibleName(text);
    b->setObjectName(name);
    return b;
}

QToolButton* arrowButton(QWidget* parent, Qt::ArrowType arrow, const QString& hint, const QString& name) {
    QToolButton* b = hintedButton(parent, name, hint);
    b->setArrowType(arrow);
    return b;
}

// Half black, half white: the picture of the negative button.
QIcon negativeIcon() {
    QPixmap pm(16, 16);
    pm.fill(Qt::white);
    QPainter p(&pm);
    // The left eight columns go black and the right eight stay white. The frame from 0 to 15 runs
    // along the pixmap's outermost pixels, because drawRect with a one-pixel pen includes its far
    // edge.
    p.fillRect(0, 0, 8, 16, Qt::black);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 15, 15);
    return QIcon(pm);
}

QLabel* colouredLabel(const QString& text, QRgb colour, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    l->setPalette(pal);
    return l;
}

// The bank grid's painter: data cells go to the tab, the headers are the grid's own.
class BankCellDelegate final : public QStyledItemDelegate {
public:
    // Parented to the grid, so the grid deletes it. The grid pointer is kept to compare each
    // painted index with the current one.
    BankCellDelegate(FontTab& tab, QTableWidget* grid) : QStyledItemDelegate(grid), tab_(tab), grid_(grid) {}
    // Passes column and row counted from 1, because sgFDrawCell treats position 0 as a header and
    // paints nothing there.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        // Only the current cell shows as selected: the selection model mirrors whole rows.
        tab_.sgFDrawCell(*p, i.column() + 1, i.row() + 1, o.rect, i == grid_->currentIndex());
    }

private:
    FontTab& tab_;
    QTableWidget* grid_;
};

}  // namespace

// ---- picture control ----

GlyphPicture::GlyphPicture(QSize size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size);
    // Marked opaque because paintEvent fills every exposed pixel from picture, which has the
    // widget's exact size, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    picture = whitePicture(size.width(), size.height());
}

// Copies only the exposed rectangle, taking the same rectangle from picture, since the two map one
// to one.
void GlyphPicture::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.drawImage(e->rect().topLeft(), picture, e->rect());
}

// Each mouse handler forwards the event to its callback when one is set and does nothing
// otherwise; buildEditor sets all three for Img.
void GlyphPicture::mousePressEvent(QMouseEvent* e) {
    if (mouseDown) mouseDown(e);
}

void GlyphPicture::mouseMoveEvent(QMouseEvent* e) {
    if (mouseMove) mouseMove(e);
}

void GlyphPicture::mouseReleaseEvent(QMouseEvent* e) {
    if (mouseUp) mouseUp(e);
}

// ---- tab ----

FontTab::FontTab(int sizeIndex, FlashState& state, Prompts& prompts, EditorHooks& hooks, FontSelection& selection,
                 FontFileDialogs& dialogs, std::function<void()> refreshHeightFont, QWidget* parent)
    : QWidget(parent), si_(sizeIndex), spec_(kFontTabSpecs[sizeIndex]), state_(state), prompts_(prompts),
      sel_(selection), files_(sizeIndex, hooks, prompts, selection, dialogs),
      refreshHeightFont_(std::move(refreshHeightFont)) {
    // The steps run in this order for two reasons. buildLayout places widgets that buildEditor and
    // buildBrowser create. prepare sets spin box values whose handlers draw on Img and read
    // edWidth.
    setObjectName(sized("FontTab", spec_.n));
    // Sized like the tab's glyphs, because Paste can store clip_ before any Copy has filled it
    // once Negative has set clipUse_.
    clip_.n = spec_.n;
    buildEditor();
    buildBrowser();
    buildLayout();
    prepare();
}

// Bank and glyph are read from the shared selection at every use, never cached, so a choice made
// in the grid or by the import is seen by the next draw or write.
int FontTab::bank() const { return sel_.EditFontBank[si_]; }
int FontTab::glyph() const { return sel_.EditFont[si_]; }
// One flag per size, reached in FlashState through the member pointer kEditedFont[si_]. A pixel
// edit sets it and New clears it; New and Paste ask before overwriting while it is set.
bool& FontTab::edited() { return state_.*kEditedFont[si_]; }

void FontTab::buildEditor() {
    const int n = spec_.n;
    const QString nn = QString::number(n);
    gbFontEditor = new QGroupBox(QStringLiteral("Font Editor"), this);
    gbFontEditor->setObjectName(sized("gbFontEditor", n));

    Img = new GlyphPicture(QSize(kPictureSize, kPictureSize), gbFontEditor);
    Img->setObjectName(sized("Img", n));
    Img->setAccessibleName(QStringLiteral("Glyph editor %1x%1").arg(n));
    Img->setCursor(Qt::PointingHandCursor);
    Img->setMouseTracking(true);  // the position labels follow the pointer without a button
    // Positions reach the handlers as whole widget pixels, with the buttons and modifiers read by
    // stateOf.
    Img->mouseDown = [this](const QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        ImgMouseDown(stateOf(e), p.x(), p.y());
    };
    Img->mouseMove = [this](const QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        ImgMouseMove(stateOf(e), p.x(), p.y());
    };
    // Release only repaints the grid. Dragging redraws the editor on every move, while the
    // thumbnails are brought up to date once, here.
    Img->mouseUp = [this](const QMouseEvent*) { ImgMouseUp(); };

    auto* gbPreview = new QGroupBox(QStringLiteral("Small preview"), gbFontEditor);
    imgs = new GlyphPicture(QSize(kPreviewSize, kPreviewSize), gbPreview);
    imgs->setObjectName(sized("img", n) + QLatin1Char('s'));
    imgs->setAccessibleName(QStringLiteral("Glyph preview %1x%1").arg(n));
    (new QVBoxLayout(gbPreview))->addWidget(imgs);

    LPosX = new QLabel(QStringLiteral("Pos X: "), gbFontEditor);
    LPosY = new QLabel(QStringLiteral("Pos Y: "), gbFontEditor);
    LPosX->setObjectName(sized("LPosX", n));
    LPosY->setObjectName(sized("LPosY", n));

    sbNew = speedButton(gbFontEditor, QStringLiteral("New"), sized("sbNew", n));
    sbCopy = speedButton(gbFontEditor, QStringLiteral("Copy"), sized("sbCopy", n));
    sbPaste = speedButton(gbFontEditor, QStringLiteral("Paste"), sized("sbPaste", n));
    sbUndo = speedButton(gbFontEditor, QStringLiteral("Undo"), sized("sbUndo", n));
    sbRedo = speedButton(gbFontEditor, QStringLiteral("Redo"), sized("sbRedo", n));
    sbUndo->hide();
    sbRedo->hide();
    sbUp = arrowButton(gbFontEditor, Qt::UpArrow, QStringLiteral("Up"), sized("sbUp", n));
    sbDown = arrowButton(gbFontEditor, Qt::DownArrow, QStringLiteral("Down"), sized("sbDown", n));
    sbLeft = arrowButton(gbFontEditor, Qt::LeftArrow, QStringLiteral("Left"), sized("sbLeft", n));
    sbRight = arrowButton(gbFontEditor, Qt::RightArrow, QStringLiteral("Right"), sized("sbRight", n));
    bNeg = speedButton(gbFontEditor, QString(), sized("bNeg", n));
    bNeg->setIcon(negativeIcon());
    bNeg->setToolTip(QStringLiteral("Negative"));
    bNeg->setAccessibleName(QStringLiteral("Negative"));
    connect(sbNew, &QToolButton::clicked, this, &FontTab::sbNewClick);
    connect(sbCopy, &QToolButton::clicked, this, &FontTab::sbCopyClick);
    connect(sbPaste, &QToolButton::clicked, this, &FontTab::sbPasteClick);
    connect(sbUp, &QToolButton::clicked, this, &FontTab::sbUpClick);
    connect(sbDown, &QToolButton::clicked, this, &FontTab::sbDownClick);
    connect(sbLeft, &QToolButton::clicked, this, &FontTab::sbLeftClick);
    connect(sbRight, &QToolButton::clicked, this, &FontTab::sbRightClick);
    connect(bNeg, &QToolButton::clicked, this, &FontTab::bNegClick);

    // Each box is connected only after this returns, so creating it runs no handler. setRange
    // already moves the default value 0 up to lo, since every minimum here is at least 1.
    auto spin = [](QWidget* parent, const QString& name, int lo, int hi) {
        auto* s = new QSpinBox(parent);
        s->setObjectName(name);
        s->setRange(lo, hi);
        s->setValue(lo);
        return s;
    };
    // Width and line both range from 1 to n; Img_Siatka reads both whenever it draws the grid.
    edWidth = spin(gbFontEditor, sized("edWidth", n), 1, n);
    edLine = spin(gbFontEditor, sized("edLine", n), 1, n);
    edWidth->setAccessibleName(QStringLiteral("Width"));
    edLine->setAccessibleName(QStringLiteral("Line"));
    edLine->setToolTip(QStringLiteral("Underline position"));
    const FontSizeInfo& info = kFontSizes[si_];
    // The height limits come from kFontSizes, for example 6..16 for size 16. The box is created on
    // the tab rather than the editor box because buildLayout puts it in the height group.
    seHeight = spin(this, QStringLiteral("seHeight%1x%1").arg(n), info.heightMin, info.heightMax);
    seHeight->setAccessibleName(QStringLiteral("Height"));
    connect(edWidth, &QSpinBox::valueChanged, this, &FontTab::edWidthChange);
    connect(edLine, &QSpinBox::valueChanged, this, &FontTab::edLineChange);
    connect(seHeight, &QSpinBox::valueChanged, this, &FontTab::seHeightChange);

    auto* gbKey = new QGroupBox(QStringLiteral("Key"), gbFontEditor);
    lASCII = new QLabel(gbKey);
    lASCII->setObjectName(sized("lASCII", n));
    QFont big = lASCII->font();
    big.setPixelSize(24);
    lASCII->setFont(big);
    auto* keyboard = new QPushButton(QStringLiteral("Keyboard"), gbKey);
    keyboard->setObjectName(sized("bFont", n));
    keyboard->setEnabled(false);  // until the keyboard dialog is plugged in
    // Kept as bFont so setKeyboard can enable it once a keyboard callback is set.
    bFont = keyboard;
    connect(keyboard, &QPushButton::clicked, this, &FontTab::bFontClick);
    cbCharset = new QComboBox(gbKey);
    cbCharset->setObjectName(QStringLiteral("cb%1Charset").arg(n));
    cbCharset->addItems({QStringLiteral("Polskie"), QStringLiteral("Devanagari")});
    cbShift = new QCheckBox(QStringLiteral("Shift"), gbKey);
    cbAlt = new QCheckBox(QStringLiteral("Alt"), gbKey);
    cbShift->setObjectName(QStringLiteral("cb%1Shift").arg(n));
    cbAlt->setObjectName(QStringLiteral("cb%1Alt").arg(n));
    cbShift->setEnabled(false);
    cbAlt->setEnabled(false);
    auto* key = new QGridLayout(gbKey);
    key->addWidget(lASCII, 0, 0);
    key->addWidget(keyboard, 0, 1);
    key->addWidget(cbCharset, 1, 0, 1, 2);
    key->addWidget(cbShift, 2, 0);
    key->addWidget(cbAlt, 2, 1);

    // Layout of the editor box: the picture, and the commands beside it.
    auto* commands = new QHBoxLayout;
    for (QToolButton* b : {sbNew, sbCopy, sbPaste, sbUndo, sbRedo}) commands->addWidget(b);
    commands->addStretch();
    auto* cross = new QGridLayout;
    cross->addWidget(sbUp, 0, 1);
    cross->addWidget(sbLeft, 1, 0);
    cross->addWidget(bNeg, 1, 1);
    cross->addWidget(sbRight, 1, 2);
    cross->addWidget(sbDown, 2, 1);
    // The spare column takes all extra width, keeping the arrow cross packed at the left.
    cross->setColumnStretch(3, 1);
    auto* spins = new QGridLayout;
    spins->addWidget(colouredLabel(QStringLiteral("Width:"), kGridMaroon, gbFontEditor), 0, 0);
    spins->addWidget(edWidth, 0, 1);
    spins->addWidget(colouredLabel(QStringLiteral("Line:"), kGridGreen, gbFontEditor), 1, 0);
    spins->addWidget(edLine, 1, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(gbPreview);
    side->addWidget(LPosX);
    side->addWidget(LPosY);
    side->addLayout(commands);
    side->addLayout(cross);
    side->addLayout(spins);
    side->addWidget(gbKey);
    side->addStretch();
    auto* box = new QHBoxLayout(gbFontEditor);
    // Aligned to the top, so the fixed-size picture stays in place when the side column grows.
    box->addWidget(Img, 0, Qt::AlignTop);
    box->addLayout(side);
}

void FontTab::buildBrowser() {
    const int n = spec_.n;
    const int banks = kFontSizes[si_].banks;

    // One row per glyph code and one column per bank; row r, column c shows glyph r of bank c.
    sgF = new QTableWidget(256, banks, this);
    sgF->setObjectName(sized("sgF", n));
    sgF->setAccessibleName(QStringLiteral("Font banks %1x%1").arg(n));
    QStringList bankNumbers, codes;
    for (int b = 1; b <= banks; ++b) bankNumbers << QString::number(b);
    for (int g = 0; g < 256; ++g) codes << QString::number(g);
    sgF->setHorizontalHeaderLabels(bankNumbers);
    sgF->setVerticalHeaderLabels(codes);
    // A header pixel size of 0 leaves the headers in the grid's default font.
    if (spec_.headerPixelSize) {
        QFont header(QStringLiteral("Trebuchet MS"));
        header.setPixelSize(spec_.headerPixelSize);
        sgF->horizontalHeader()->setFont(header);
        sgF->verticalHeader()->setFont(header);
    }
    // Headers are fixed and not clickable, so a header click cannot select a whole row or column
    // and only data cells select.
    for (QHeaderView* h : {sgF->horizontalHeader(), sgF->verticalHeader()}) {
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->setSectionsClickable(false);
        // A minimum of 1 lets the spec's row height and column width apply even below the style's
        // default minimum section size.
        h->setMinimumSectionSize(1);
        h->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: white; color: black; }"));
    }
    sgF->horizontalHeader()->setDefaultSectionSize(spec_.bankColumnWidth);
    sgF->horizontalHeader()->setFixedHeight(spec_.rowHeight);
    sgF->verticalHeader()->setDefaultSectionSize(spec_.rowHeight);
    sgF->verticalHeader()->setFixedWidth(spec_.codeColumnWidth);
    sgF->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    sgF->setShowGrid(spec_.gridLines);
    sgF->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgF->setSelectionMode(QAbstractItemView::SingleSelection);
    sgF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgF->viewport()->setCursor(Qt::PointingHandCursor);
    QPalette pal = sgF->palette();
    // The grid's base takes the same grey as unselected cells, so space outside the cells matches
    // them.
    pal.setColor(QPalette::Base, QColor::fromRgb(kBankGridGrey));
    sgF->setPalette(pal);
    sgF->setItemDelegate(new BankCellDelegate(*this, sgF));
    auto* guard = new GuardedSelectionModel(sgF->model(), sgF);
    // Runs sgFSelectCell for every move of the current cell, by mouse or by keys. selecting_
    // suppresses it for the move made at construction. That move happens before rgFontButtons
    // exists and before prepare, and sgFSelectCell uses that button group and draws.
    guard->canSelect = [this](const QModelIndex& i) {
        if (!selecting_) sgFSelectCell(i.column() + 1, i.row() + 1);
        return true;  // the selection is never refused
    };
    sgF->setSelectionModel(guard);
    // The guard asks only when the current cell moves; a click on the current cell must
    // select it too, as the bank radio may have moved the editor to another bank.
    sgF->viewport()->installEventFilter(this);
    // The first data cell is current from the start, as the glyph and bank are.
    selecting_ = true;
    sgF->setCurrentCell(0, 0);
    selecting_ = false;
    // The width is exactly the two frame edges, the code header, every bank column and the
    // vertical scroll bar, which is always shown; the horizontal bar is off.
    sgF->setFixedWidth(2 * sgF->frameWidth() + spec_.codeColumnWidth + banks * spec_.bankColumnWidth +
                       sgF->verticalScrollBar()->sizeHint().width());

    rgFont = new QGroupBox(QStringLiteral("Font %1x%1").arg(n), this);
    rgFont->setObjectName(sized("rgFont", n));
    rgFontButtons = new QButtonGroup(rgFont);
    rgFontButtons->setObjectName(sized("rgFontButtons", n));
    auto* radios = new QHBoxLayout(rgFont);
    for (int b = 0; b < banks; ++b) {
        auto* r = new QRadioButton(QStringLiteral("Bank %1").arg(b + 1), rgFont);
        r->setObjectName(sized("rgFont", n) + QStringLiteral("_%1").arg(b));
        rgFontButtons->addButton(r, b);
        radios->addWidget(r);
    }
    radios->addStretch();
    // Checked before idToggled is connected, so setting the first bank here runs no handler.
    rgFontButtons->button(0)->setChecked(true);
    // idToggled also fires for the button being turned off; only the one turned on selects its
    // bank.
    connect(rgFontButtons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) rgFontClick(id);
    });

    auto button = [this](const QString& text, const QString& name, void (FontTab::*click)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, click);
        return b;
    };
    // Captions carry the bank count, for example "Open all 4 banks" on the size 16 tab.
    const QString all = QString::number(banks);
    sbOpenFont = button(QStringLiteral("Open Font Bank"), sized("sbOpenFont", n), &FontTab::sbOpenFontClick);
    sbSaveFont = button(QStringLiteral("Save Font Bank"), sized("sbSaveFont", n), &FontTab::sbSaveFontClick);
    sbLoadAllFont = button(QStringLiteral("Open all %1 banks").arg(all), sized("sbLoadAllFont", n),
                           &FontTab::sbLoadAllFontClick);
    sbSaveAllFont = button(QStringLiteral("Save all %1 banks").arg(all), sized("sbSaveAllFont", n),
                           &FontTab::sbSaveAllFontClick);
    sbImportFont = button(QStringLiteral("Import Font "), sized("sbImportFont", n), &FontTab::sbImportFontClick);
    sbImportFont->setEnabled(false);  // until the system-font import is plugged in
}

// seHeight, created in buildEditor, moves into the height group here, because a layout reparents
// the widgets added to it onto its own widget.
void FontTab::buildLayout() {
    auto* manager = new QGroupBox(QStringLiteral("Font Manager"), this);
    auto* files = new QGridLayout(manager);
    files->addWidget(sbOpenFont, 0, 0);
    files->addWidget(sbSaveFont, 0, 1);
    files->addWidget(sbLoadAllFont, 1, 0);
    files->addWidget(sbSaveAllFont, 1, 1);
    files->addWidget(sbImportFont, 2, 0, 1, 2);
    auto* height = new QGroupBox(QStringLiteral("Set height font"), this);
    auto* heightRow = new QVBoxLayout(height);
    heightRow->addWidget(new QLabel(QStringLiteral("Height"), height));
    heightRow->addWidget(seHeight);
    heightRow->addStretch();

    auto* below = new QHBoxLayout;
    below->addWidget(manager);
    below->addWidget(height);
    auto* bankSide = new QVBoxLayout;
    bankSide->addWidget(sgF, 1, Qt::AlignLeft);
    bankSide->addLayout(below);
    auto* editorSide = new QVBoxLayout;
    editorSide->addWidget(rgFont);
    editorSide->addWidget(gbFontEditor);
    editorSide->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(bankSide);
    layout->addLayout(editorSide);
    layout->addStretch();
}

// Leaves the glyph undrawn: the picture stays white under the grid until refreshFlash, a grid
// selection or an edit draws it.
void FontTab::prepare() {
    edLine->setValue(spec_.lineStart);  // paints the grid
    // edWidth already holds 1 from its range, so this emits nothing and writes no width byte into
    // the selected glyph.
    edWidth->setValue(1);
    lASCII->setText(glyphCharacter(glyph()));
    setBankCaption();
    // Paints the grid regardless, because setting edLine emits nothing when lineStart equals the
    // box's starting value of 1.
    Img_Siatka();
}

// Redraws the editor from the stored records and repaints every thumbnail of the grid.
void FontTab::refreshFlash() {
    DrawFont();
    sgFRepaint();
}

// ---- glyph editor ----

GlyphRows FontTab::currentGlyph() const { return readGlyph(state_, si_, bank(), glyph()); }

// Writes to the bank and glyph that the selection names at this moment.
void FontTab::storeCurrentGlyph(const GlyphRows& g) { writeGlyph(state_, si_, bank(), glyph(), g); }

void FontTab::DrawFont() {
    stretchGlyph(currentGlyph(), Img->picture, kGlyphArea, kGlyphArea);
    // The preview is taken before the grid goes on, so it shows the glyph alone.
    reducePicture(Img->picture, imgs->picture);
    imgs->update();
    Img_Siatka();
    // Heights follow every redraw: through the refreshHeightFont callback when one was given,
    // otherwise through this tab's own showHeight.
    refreshHeights();
}

void FontTab::Img_Siatka() {
    // Draws the cell grid, with the width and underline marks from the two spin boxes, onto
    // picture itself. In DrawFont it must come after stretchGlyph, which would otherwise paint
    // over it.
    paintGlyphGrid(Img->picture, Img->width(), Img->height(), spec_.n, spec_.barThickness, edWidth->value(),
                   edLine->value());
    Img->update();
}

void FontTab::Img_Action(const MouseState& Shift, int X, int Y) {
    const GlyphCell c = glyphCellAt(X, Y, Img->width(), Img->height(), spec_.n);
    // Exactly the left button sets the cell and exactly the right button clears it. Any other
    // state, including pointer motion with no button, only updates the position labels. For
    // example, a left drag across three cells sets all three, one move event each.
    const bool set = exactlyLeft(Shift);
    if (set || exactlyRight(Shift)) {
        GlyphRows g = currentGlyph();
        // The row index passed is c.y less one, while Pos Y below shows c.y unchanged.
        setGlyphBit(g, c.x, c.y - 1, set);
        edited() = true;  // also when the pixel had that state already
        storeCurrentGlyph(g);
        // The width is recomputed after the store, because computedWidth reads the glyph back from
        // the record.
        AnalizeWidthFont();
        DrawFont();
    }
    LPosX->setText(QStringLiteral("Pos X: ") + QString::number(c.x));
    LPosY->setText(QStringLiteral("Pos Y: ") + QString::number(c.y));
}

void FontTab::AnalizeWidthFont() {
    const int w = computedWidth(currentGlyph());
    // The box shows w clamped to 1..N (its handler stores that); the record keeps w.
    edWidth->setValue(w);
    // Written after setValue, whose handler has just stored the clamped value, so this write wins.
    // When setValue changes nothing, no handler runs and only this write happens. For example, if
    // computedWidth gives 9 on the size 8 tab, the box shows 8 and the record holds 9.
    if (std::uint8_t* width = glyphWidthByte(state_, si_, bank(), glyph())) *width = static_cast<std::uint8_t>(w);
}

void FontTab::ImgMouseDown(const MouseState& Shift, int X, int Y) { Img_Action(Shift, X, Y); }

// A move repeats the press action, so a drag with a button held keeps setting or clearing cells.
void FontTab::ImgMouseMove(const MouseState& Shift, int X, int Y) { Img_Action(Shift, X, Y); }

void FontTab::ImgMouseUp() { sgFRepaint(); }

// Redraws the width mark, then stores the box's value as the selected glyph's width; nothing is
// written when glyphWidthByte returns null.
void FontTab::edWidthChange(int value) {
    Img_Siatka();
    if (std::uint8_t* width = glyphWidthByte(state_, si_, bank(), glyph())) *width = static_cast<std::uint8_t>(value);
}

void FontTab::edLineChange(int) { Img_Siatka(); }

// The height is one byte per bank, shared by all 256 glyphs of that bank.
void FontTab::seHeightChange(int value) {
    if (std::uint8_t* sizeY = bankSizeY(state_, si_, bank())) *sizeY = static_cast<std::uint8_t>(value);
}

void FontTab::showHeight() {
    if (const std::uint8_t* sizeY = bankSizeY(state_, si_, bank())) seHeight->setValue(*sizeY);
}

void FontTab::refreshHeights() {
    if (refreshHeightFont_)
        refreshHeightFont_();
    else
        showHeight();
}

// Store, then width, then redraw, because AnalizeWidthFont and DrawFont both read the rotated
// glyph back from the record.
void FontTab::rotate(Rotation r) {
    GlyphRows g = currentGlyph();
    rotateGlyph(g, r);
    storeCurrentGlyph(g);
    AnalizeWidthFont();
    redrawAfterCommand();
}

void FontTab::redrawAfterCommand() {
    DrawFont();
    sgFRepaint();
}

void FontTab::bNegClick() {
    clipUse_ = true;  // Paste now takes whatever the clipboard holds, all clear before any Copy
    GlyphRows g = currentGlyph();
    negateGlyph(g);
    storeCurrentGlyph(g);
    redrawAfterCommand();
}

void FontTab::sbNewClick() {
    // The question comes only when the glyph has been edited; declining it leaves the record and
    // the flag as they were.
    if (edited() && !prompts_.confirm(kClearQuestion)) return;
    // Cleared before storing, so a New or Paste right after asks nothing.
    edited() = false;
    GlyphRows empty;
    empty.n = spec_.n;
    storeCurrentGlyph(empty);
    redrawAfterCommand();
}

void FontTab::sbCopyClick() {
    clipUse_ = true;
    clip_ = currentGlyph();
    sgFRepaint();
}

void FontTab::sbPasteClick() {
    // clipUse_ is set only by Copy and Negative; until one of them runs, Paste reports and stores
    // nothing.
    if (!clipUse_) {
        prompts_.report(QStringLiteral("Clipboard is empty. Nothing to paste."));
        return;
    }
    if (edited() && !prompts_.confirm(kPasteQuestion)) return;
    storeCurrentGlyph(clip_);
    redrawAfterCommand();
}

// ---- bank browser ----

void FontTab::sgFDrawCell(QPainter& p, int ACol, int ARow, const QRect& Rect, bool selected) {
    // Data cells count from 1; position 0 would be a header, which the grid paints itself.
    if (ACol < 1 || ARow < 1) return;
    p.fillRect(Rect, selected ? sgF->palette().highlight().color() : QColor::fromRgb(kBankGridGrey));
    // The thumbnail image is rebuilt only when its width differs from the spec's thumbnail size,
    // and is then reused for every cell.
    if (thumbnail_.width() != spec_.thumbSize)
        thumbnail_ = QImage(spec_.thumbSize, spec_.thumbSize, QImage::Format_RGB32);
    // Rendered afresh on every paint, so the thumbnail always shows the record.
    stretchGlyph(readGlyph(state_, si_, ACol - 1, ARow - 1), thumbnail_, spec_.thumbSize, spec_.thumbSize);
    p.save();
    // Clipped to the cell, so a thumbnail offset by thumbLeft and thumbTop cannot spill into
    // neighbouring cells.
    p.setClipRect(Rect);
    p.drawImage(Rect.left() + spec_.thumbLeft, Rect.top() + spec_.thumbTop, thumbnail_);
    p.restore();
}

void FontTab::sgFSelectCell(int ACol, int ARow) {
    if (ACol < 1 || ARow < 1) return;
    // The bank is stored first, so bank() already names the new bank when checking the radio below
    // runs its handler.
    sel_.EditFontBank[si_] = ACol - 1;
    // A change of the radio runs its handler here, still with the previous glyph.
    if (QAbstractButton* r = rgFontButtons->button(bank())) r->setChecked(true);
    setBankCaption();
    sel_.EditFont[si_] = ARow - 1;
    // The width box takes the record's width before the draw, because Img_Siatka draws the width
    // mark from the box.
    if (const std::uint8_t* width = glyphWidthByte(state_, si_, bank(), glyph())) edWidth->setValue(*width);
    DrawFont();
    sgFRepaint();
    lASCII->setText(glyphCharacter(glyph()));
    if (spec_.bankRefreshesHeights) refreshHeights();
}

bool FontTab::eventFilter(QObject* watched, QEvent* event) {
    if (sgF && watched == sgF->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<const QMouseEvent*>(event);
        const QModelIndex i = sgF->indexAt(e->position().toPoint());
        // Acts only on a left press on the cell that is already current. The filter sees the press
        // before the view moves the current cell. A press that moves it reaches sgFSelectCell
        // through the guard instead, so the two never both run for one click.
        if (e->button() == Qt::LeftButton && i.isValid() && i == sgF->currentIndex())
            sgFSelectCell(i.column() + 1, i.row() + 1);
    }
    // The press is never consumed here, so the view still handles it.
    return QWidget::eventFilter(watched, event);
}

// repaint paints at once instead of queueing an update, so the thumbnails show the records when
// this returns.
void FontTab::sgFRepaint() { sgF->viewport()->repaint(); }

// Only the bank changes. The glyph code stays, so the editor shows the same code in the newly
// chosen bank, and the grid's current cell does not move.
void FontTab::rgFontClick(int itemIndex) {
    sel_.EditFontBank[si_] = itemIndex;
    DrawFont();
    setBankCaption();
    if (spec_.bankRefreshesHeights) refreshHeights();
}

void FontTab::setBankCaption() {
    // Shows bank() as stored, counted from 0, so the radio "Bank 1" gives the caption "Font Editor
    // - bank 0".
    gbFontEditor->setTitle(QStringLiteral("Font Editor - bank ") + QString::number(bank()));
}

// ---- bank files ----

void FontTab::sbOpenFontClick() {
    // Cancelling the file dialog redraws all the same; No to the question and a failed read do not.
    const Result<BankFileEnd> r = files_.OpenFontBank();
    if (r && *r != BankFileEnd::Declined) redrawAfterCommand();
}

void FontTab::sbSaveFontClick() { static_cast<void>(files_.SaveFontBank()); }  // reported by the command

void FontTab::sbLoadAllFontClick() {
    const Result<BankFileEnd> r = files_.OpenAllBanks();
    // A failed read or a declined question leaves the editor and grid as they were.
    if (!r || *r == BankFileEnd::Declined) return;
    DrawFont();
    if (spec_.bankRefreshesHeights) refreshHeights();
    sgFRepaint();
}

void FontTab::sbSaveAllFontClick() { static_cast<void>(files_.SaveAllBanks()); }

// ---- seams ----

void FontTab::setKeyboard(ShowKeyboard show) {
    // An empty callback disables the Keyboard button again; setImportFont does the same for the
    // import button.
    keyboard_ = std::move(show);
    bFont->setEnabled(bool(keyboard_));
}

void FontTab::setImportFont(ImportFont import) {
    importFont_ = std::move(import);
    sbImportFont->setEnabled(bool(importFont_));
}

void FontTab::bFontClick() {
    if (keyboard_) keyboard_();
}

// The import callback receives this tab.
void FontTab::sbImportFontClick() {
    if (importFont_) importFont_(*this);
}

}  // namespace vorn
