/*
 * Builds the glyph-import dialog around a two-row table with one column per glyph code. Both rows
 * are painted by a delegate that calls back into sgDrawCell: row 0 shows a caption and the glyph's
 * sign in its chosen face, and row 1 shows the rendered picture from the model. Every control
 * writes into the FontImportModel member and then redraws. Changes for all glyphs (font choice,
 * adjustments, opening a file) build new settings and pass them through renderAll, which replaces
 * the model's settings and pictures only when rendering succeeds. Changes for one glyph go
 * straight to the model. The ready_ flag is set at the end of the constructor, so change handlers
 * that fire while the controls are being built return early.
 */
#include "fonts/formimportfont.h"

#include "image/bitmap.h"
#include "image/imagefiles.h"
#include "image/safefile.h"
#include "interfaces/prompts.h"
#include "widgets/gridselection.h"
#include "widgets/hintedbutton.h"
#include "widgets/longwork.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vorn {

namespace {

constexpr int kCell = 100;  // grid cells are 100 x 100 pixels
// Pairs of description and pattern separated by '|', handed to both the open and the save prompt
// as FileDialogSpec::filter.
const QString kIfntFilter = QStringLiteral("Import Font file (*.ifnt)|*.ifnt|All files (*.*)|*.*");
const QString kIfntExt = QStringLiteral("*.ifnt");

// Labels of the font-type radio buttons; each label's index is both its button id and the value
// stored in model_.Lang by rgLangsClick.
const char* const kFontTypes[] = {"Standard", "Polish", "Devanagari", "Russian", "Arabic", "Chinese", "Japanese"};

// The adjustment buttons: one for the selected glyph, one for all glyphs, placed on a
// 3 x 5 grid (moves as a cross around the negative button, sizes and widths beside it).
struct AdjustButtonSpec {
    // Object name of the button that adjusts the selected glyph.
    const char* one;
    // Object name of the button that adjusts all glyphs; adjustButton finds buttons by these
    // names.
    const char* all;
    // Passed unchanged to adjustClick when the button is clicked.
    Adjust adjust;
    // UTF-8 label, converted with QString::fromUtf8.
    const char* text;
    // Tooltip base; makeAdjustGroup appends " (all glyphs)" or " (selected glyph)".
    const char* hint;
    // Cell of the button in the group's QGridLayout.
    int row, col;
};
// makeAdjustGroup walks this table once per group, so each of the two groups gets all nine
// buttons.
constexpr AdjustButtonSpec kAdjustButtons[] = {
    {"bFontStepUp", "bAllStepUp", Adjust::StepUp, "\u2191", "Move up", 0, 1},
    {"bFontStepLeft", "bAllStepLeft", Adjust::StepLeft, "\u2190", "Move left", 1, 0},
    {"bFontNeg", "bAllNeg", Adjust::Negative, "\u25D1", "Negative", 1, 1},
    {"bFontStepRight", "bAllStepRight", Adjust::StepRight, "\u2192", "Move right", 1, 2},
    {"bFontStepDown", "bAllStepDown", Adjust::StepDown, "\u2193", "Move down", 2, 1},
    {"bFontUp", "bAllUp", Adjust::FontUp, "A+", "Larger font", 0, 3},
    {"bFontDown", "bAllDown", Adjust::FontDown, "A\u2212", "Smaller font", 2, 3},
    {"bFontSzerszy", "bAllSzersze", Adjust::Wider, "\u2194+", "Wider", 0, 4},
    {"bFontWezszy", "bAllWezsze", Adjust::Narrower, "\u2194\u2212", "Narrower", 2, 4},
};

// Frames of the picture row, outermost first (colours 0xBBGGRR).
constexpr TColor kFrames[4] = {0xEEEEEE, 0xAAAAAA, 0x888888, 0x444444};
// Same order as kFrames, used for the picture cell of the selected column.
constexpr TColor kSelectedFrames[4] = {0x0000EE, 0x0000AA, 0x000088, 0x000044};
// Caption colour of the selected column; the other captions are black.
constexpr TColor kCaptionRed = 0x0000FF;

// Goes through toQRgb so the 0xBBGGRR constants above come out as Qt colours.
QColor colour(TColor c) { return QColor::fromRgb(toQRgb(c)); }

// One-pixel outline lying inside r, because QRect's right() and bottom() are inclusive edges.
void frameRect(QPainter& p, const QRect& r, const QColor& c) {
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
}

// Replaces all default cell painting of the grid with TFormImportFont::sgDrawCell. The grid
// becomes its parent, so the grid must exist before this is constructed.
class ImportCellDelegate final : public QStyledItemDelegate {
public:
    explicit ImportCellDelegate(const TFormImportFont& form) : QStyledItemDelegate(form.sg), form_(form) {}
    // Item data and selection state are ignored; only the column, the row and the cell rectangle
    // decide what is drawn.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        form_.sgDrawCell(*p, i.column(), i.row(), o.rect);
    }

private:
    // Held by reference; the delegate is a child of the grid, which is a child of the form.
    const TFormImportFont& form_;
};

// Message built from the bare file name and the absolute directory of the saved file.
QString reportText(const QString& path) {
    const QFileInfo fi(path);
    return QStringLiteral("Font saved to file ") + fi.fileName() + QStringLiteral(", localizeed in ") +
           fi.absolutePath();
}

}  // namespace

// The window flags give a dialog that has a title and a close button and stays above other
// windows.
TFormImportFont::TFormImportFont(Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      prompts_(prompts) {
    setObjectName(QStringLiteral("FormImportFont"));
    setWindowTitle(QStringLiteral("Import Fonts"));
    setFixedSize(1117, 518);

    // The grid: one column per glyph code, the caption row above the picture row.
    sg = new QTableWidget(2, kGlyphCodes, this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->setAccessibleName(QStringLiteral("Glyph pictures"));
    sg->horizontalHeader()->hide();
    sg->verticalHeader()->hide();
    // A minimum section size of 1 lets the cells keep their fixed size instead of the header's
    // default minimum.
    sg->horizontalHeader()->setMinimumSectionSize(1);
    sg->horizontalHeader()->setDefaultSectionSize(kCell);
    sg->verticalHeader()->setDefaultSectionSize(kCell);
    sg->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sg->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The bar is always shown because the fixed height set below includes its height.
    sg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling moves by whole columns, so the leftmost visible glyph is never cut.
    sg->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg->setSelectionMode(QAbstractItemView::SingleSelection);
    sg->setItemDelegate(new ImportCellDelegate(*this));
    // Selection goes through canSelect, assigned below, which can refuse an index.
    auto* guard = new GuardedSelectionModel(sg->model(), sg);
    sg->setSelectionModel(guard);
    guard->setCurrentIndex(sg->model()->index(1, 0), QItemSelectionModel::NoUpdate);  // glyph 0, no handler
    // Every attempted selection is checked here: a click on the picture row selects that glyph
    // through sgSelectCell before it is allowed.
    guard->canSelect = [this](const QModelIndex& i) {
        if (i.row() != 1) return false;  // the caption row is fixed
        sgSelectCell(i.column());
        return true;
    };
    // Two cell rows plus the scrollbar, the top and bottom frame and one pixel; with kCell 100
    // that is 201 plus the scrollbar height plus twice the frame width.
    sg->setFixedHeight(2 * kCell + sg->horizontalScrollBar()->sizeHint().height() + 2 * sg->frameWidth() + 1);

    // "Information": the cell size and the font type.
    auto* gbInformation = new QGroupBox(QStringLiteral("Information"));
    auto* infoLayout = new QVBoxLayout(gbInformation);
    auto* gbDimension = new QGroupBox(QStringLiteral("Font dimmension"));
    auto* dimLayout = new QVBoxLayout(gbDimension);
    // Starts at the 16 x 16 size that the header says is rendered at start-up.
    lFontSize = new QLabel(QStringLiteral("16x16"));
    lFontSize->setObjectName(QStringLiteral("lFontSize"));
    dimLayout->addWidget(lFontSize);
    infoLayout->addWidget(gbDimension);
    rgLangs = new QGroupBox(QStringLiteral("Font type"));
    rgLangs->setObjectName(QStringLiteral("rgLangs"));
    auto* langLayout = new QGridLayout(rgLangs);
    langLayout->setContentsMargins(6, 2, 6, 2);
    langLayout->setVerticalSpacing(0);
    rgLangsGroup = new QButtonGroup(this);
    for (int i = 0; i < int(std::size(kFontTypes)); ++i) {
        auto* b = new QRadioButton(QLatin1String(kFontTypes[i]));
        b->setObjectName(QStringLiteral("rgLangs%1").arg(i));
        rgLangsGroup->addButton(b, i);
        // Fills four rows per column: types 0..3 go in column 0 and types 4..6 in column 1.
        langLayout->addWidget(b, i % 4, i / 4);
    }
    // Checked before the connect below, so the initial choice does not run rgLangsClick.
    rgLangsGroup->button(model_.Lang)->setChecked(true);
    // idToggled fires for the button being unchecked as well; only the newly checked id is acted
    // on.
    connect(rgLangsGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) rgLangsClick(id);
    });
    infoLayout->addWidget(rgLangs);
    lFace = new QLabel;
    lFace->setObjectName(QStringLiteral("lFace"));
    lFace->setWordWrap(true);
    infoLayout->addWidget(lFace);

    // "All fonts".
    QGroupBox* gbAll = makeAdjustGroup(QStringLiteral("All fonts"), true);
    bImportFont = new QPushButton(QStringLiteral("Font..."));
    bImportFont->setObjectName(QStringLiteral("bImportFont"));
    bImportFont->setToolTip(QStringLiteral("Choose the font of all glyphs"));
    sbOpenFonts = new QPushButton(QStringLiteral("Open"));
    sbOpenFonts->setObjectName(QStringLiteral("sbOpenFonts"));
    sbSaveFonts = new QPushButton(QStringLiteral("Save"));
    sbSaveFonts->setObjectName(QStringLiteral("sbSaveFonts"));
    auto* allColumn = new QVBoxLayout;
    for (QPushButton* b : {bImportFont, sbOpenFonts, sbSaveFonts}) allColumn->addWidget(b);
    allColumn->addStretch();
    static_cast<QHBoxLayout*>(gbAll->layout())->insertLayout(0, allColumn);
    connect(bImportFont, &QPushButton::clicked, this, &TFormImportFont::bImportFontClick);
    connect(sbOpenFonts, &QPushButton::clicked, this, &TFormImportFont::sbOpenFontsClick);
    connect(sbSaveFonts, &QPushButton::clicked, this, &TFormImportFont::sbSaveFontsClick);

    // "One font edit".
    QGroupBox* gbOne = makeAdjustGroup(QStringLiteral("One font edit"), false);
    SpeedButton3 = new QPushButton(QStringLiteral("Font..."));
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setToolTip(QStringLiteral("Choose the font of the selected glyph"));
    connect(SpeedButton3, &QPushButton::clicked, this, &TFormImportFont::SpeedButton3Click);
    auto* gbSign = new QGroupBox(QStringLiteral("Your sign"));
    auto* signLayout = new QVBoxLayout(gbSign);
    // Starts at "A" before textChanged is connected, so no handler runs for it.
    edSign = new QLineEdit(QStringLiteral("A"));
    edSign->setObjectName(QStringLiteral("edSign"));
    edSign->setAccessibleName(QStringLiteral("Your sign"));
    QFont signFont = edSign->font();
    signFont.setPixelSize(32);
    edSign->setFont(signFont);
    edSign->setFixedWidth(110);
    signLayout->addWidget(edSign);
    connect(edSign, &QLineEdit::textChanged, this, &TFormImportFont::edSignChange);
    auto* oneColumn = new QVBoxLayout;
    oneColumn->addWidget(SpeedButton3);
    oneColumn->addStretch();
    auto* oneLayout = static_cast<QHBoxLayout*>(gbOne->layout());
    oneLayout->insertLayout(0, oneColumn);
    oneLayout->addWidget(gbSign);

    // OK and Cancel.
    auto* gbEnd = new QGroupBox;
    auto* endLayout = new QVBoxLayout(gbEnd);
    bOK = new QPushButton(QStringLiteral("!!! OK !!!"));
    bOK->setObjectName(QStringLiteral("bOK"));
    // Being the default button, it also answers Enter.
    bOK->setDefault(true);
    bOK->setMinimumHeight(48);
    bCancel = new QPushButton(QStringLiteral("Cancel"));
    bCancel->setObjectName(QStringLiteral("bCancel"));
    endLayout->addWidget(bOK);
    endLayout->addWidget(bCancel);
    endLayout->addStretch();
    connect(bOK, &QPushButton::clicked, this, &TFormImportFont::bOKClick);
    connect(bCancel, &QPushButton::clicked, this, &TFormImportFont::bCancelClick);

    auto* gbManager = new QGroupBox(QStringLiteral("Manager"));
    auto* managerLayout = new QHBoxLayout(gbManager);
    managerLayout->addWidget(gbInformation);
    managerLayout->addWidget(gbAll);
    managerLayout->addWidget(gbOne);
    managerLayout->addWidget(gbEnd);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sg);
    // Stretch 1 gives all leftover height to the manager, while the grid keeps its fixed height.
    layout->addWidget(gbManager, 1);

    // Set only after every control exists; showFace then fills the face label for glyph
    // model_.Selected.
    ready_ = true;
    showFace();
}

// Builds nine tool buttons from kAdjustButtons, named from spec.all or spec.one, and returns a box
// whose layout is a QHBoxLayout for the caller to extend.
QGroupBox* TFormImportFont::makeAdjustGroup(const QString& title, bool allGlyphs) {
    auto* box = new QGroupBox(title);
    auto* row = new QHBoxLayout(box);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (const AdjustButtonSpec& spec : kAdjustButtons) {
        const QString hint = QLatin1String(spec.hint) +
                             (allGlyphs ? QStringLiteral(" (all glyphs)") : QStringLiteral(" (selected glyph)"));
        QToolButton* b = hintedButton(box, QLatin1String(allGlyphs ? spec.all : spec.one), hint);
        b->setText(QString::fromUtf8(spec.text));
        b->setFixedSize(36, 32);
        grid->addWidget(b, spec.row, spec.col);
        // The Adjust value and allGlyphs are captured by value, so each button keeps its own
        // action.
        connect(b, &QToolButton::clicked, this, [this, a = spec.adjust, allGlyphs] { adjustClick(a, allGlyphs); });
    }
    auto* column = new QVBoxLayout;
    column->addLayout(grid);
    column->addStretch();
    row->addLayout(column);
    return box;
}

// findChild searches every descendant of the dialog, so both groups' buttons are found; an unknown
// name gives nullptr.
QToolButton* TFormImportFont::adjustButton(const QString& name) const { return findChild<QToolButton*>(name); }

// There are three ways out without a change: Cancel during the long work, a render error (reported
// through prompts_), or a stopped render. model_.take receives the settings, pictures and size
// only on full success.
bool TFormImportFont::renderAll(ImportSettings settings, int size) {
    const int lang = model_.Lang;
    // Before the dialog shows, the progress belongs over the window that opens it.
    QWidget* over = isVisible() ? this : parentWidget();
    // The language is read into a local first, so the rendering work uses that value rather than
    // reading model_.
    auto worked = runLongWork(over, QStringLiteral("Rendering the glyphs..."),
                              [&](const Progress& progress) { return renderGlyphs(settings, lang, size, progress); });
    if (!worked) return false;  // cancelled: the settings stay as they were
    Result<std::optional<GlyphPictures>>& rendered = *worked;
    if (!rendered) {
        prompts_.error(QStringLiteral("The glyphs cannot be rendered: %1.").arg(rendered.error()));
        return false;
    }
    std::optional<GlyphPictures>& pictures = *rendered;
    if (!pictures) return false;  // stopped
    model_.take(std::move(settings), std::move(*pictures), size);
    return true;
}

// Clears both flags, centres the dialog and runs its modal loop. Closing from the title bar
// rejects and leaves ToImportFont false, so only bOKClick makes this return true.
bool TFormImportFont::showRendered() {
    model_.ImportFont = false;
    model_.ToImportFont = false;
    // rect() starts at (0, 0), so this puts the dialog's centre on the screen's centre. For an
    // available area of 1920 x 1040 the centre is (959, 519); the dialog's centre is (558, 258),
    // so the dialog moves to (401, 261).
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    exec();
    return model_.ToImportFont;
}

// repaint draws at once, unlike update, so the grid shows the new state before the handler
// returns.
void TFormImportFont::repaintGrid() { sg->viewport()->repaint(); }

void TFormImportFont::refreshView() {
    showFace();
    repaintGrid();
}

// Row 0 draws the caption and the glyph's sign in its own face; any other row draws the picture
// inside four frames, red ones when the column is selected.
void TFormImportFont::sgDrawCell(QPainter& p, int col, int row, const QRect& r) const {
    if (col < 0 || col >= kGlyphCodes) return;
    const sfont& f = model_.Fonty[std::size_t(col)];
    const bool selected = col == model_.Selected;
    const int w = r.width(), h = r.height();
    p.save();
    if (row == 0) {
        p.fillRect(r, palette().button());
        p.setPen(colour(selected ? kCaptionRed : 0x000000));
        QFont caption(QStringLiteral("Arial Narrow"));
        caption.setPointSize(9);
        p.setFont(caption);
        // Decimal code, two-digit upper-case hex and the character itself: column 65 gives Nr: 65
        // $41 "A", and column 10 gives $0A.
        const QString title = QStringLiteral("Nr: %1 $%2 \"%3\"")
                                  .arg(col)
                                  .arg(QString::number(col, 16).toUpper().rightJustified(2, u'0'))
                                  .arg(QChar(char16_t(col)));
        const QFontMetrics cm(caption);
        // Centred across the cell, with the baseline one ascent below the top so the text starts
        // at the top edge.
        p.drawText(r.left() + (w - cm.horizontalAdvance(title)) / 2, r.top() + cm.ascent(), title);

        QFont big = chooserFont(f);
        // The sign's size follows the cell width: w 100 gives 100 / 2.2 = 45.45, rounded to 45
        // points.
        big.setPointSize(int(std::nearbyint(w / 2.2)));
        p.setFont(big);
        const QFontMetrics bm(big);
        // Centred both ways: x is the cell middle minus half the advance, y is the middle minus
        // half the font height, and the text is drawn at baseline y + ascent.
        const int x = r.left() + w / 2 - bm.horizontalAdvance(f.FontSign) / 2;
        const int y = r.top() + h / 2 - bm.height() / 2;
        p.drawText(x, y + bm.ascent(), f.FontSign);
    } else {
        p.fillRect(r, Qt::white);
        const TColor* frames = selected ? kSelectedFrames : kFrames;
        // Frame i is inset by i pixels, so frames[0] is the outermost and frames[3] the innermost.
        for (int i = 0; i < 4; ++i) frameRect(p, r.adjusted(i, i, -i, -i), colour(frames[i]));
        // Centred box 8 pixels smaller than the cell: w 100 gives left + 50 - 46 = left + 4 and a
        // width of 92, just inside the four frames.
        const QRect target(r.left() + w / 2 - (w - 8) / 2, r.top() + h / 2 - (h - 8) / 2, w - 8, h - 8);
        // Smoothing is off, so each picture pixel is scaled up as a sharp block.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(target, model_.FontBmps[std::size_t(col)]);
    }
    p.restore();
}

// Selected is changed before the sign box is filled, so anything the text change triggers sees the
// newly selected glyph.
void TFormImportFont::sgSelectCell(int col) {
    model_.Selected = col;
    edSign->setText(model_.Fonty[std::size_t(col)].FontSign);  // runs edSignChange when the text changes
    refreshView();
}

void TFormImportFont::edSignChange(const QString& text) {
    // Runs nothing while the constructor is building controls; the grid is redrawn only when
    // model_.setSign returns true.
    if (!ready_ || !model_.setSign(text)) return;
    repaintGrid();
}

void TFormImportFont::rgLangsClick(int index) {
    model_.Lang = index;
    model_.RefreshLang();  // the pictures stay until each glyph is rendered again
    refreshView();
}

// The confirm appears only while ImportFont is set, which happens after a font choice; saving or
// opening a file clears it.
void TFormImportFont::bImportFontClick() {
    if (model_.ImportFont &&
        !prompts_.confirm(QStringLiteral("You already import fonts. Do you want really import new font?")))
        return;
    runFontChooser(true);  // starts from what the chooser last showed
}

// Seeds the chooser with the selected glyph's own font and charset before running it for that
// glyph alone.
void TFormImportFont::SpeedButton3Click() {
    const sfont& f = model_.Fonty[std::size_t(model_.Selected)];
    model_.FontDialogFont = chooserFont(f);
    model_.FontDialogCharset = f.FontCharset;
    runFontChooser(false);
}

// For all glyphs the new settings go through renderAll, and a cancelled or failed render returns
// before FontDialogFont or ImportFont change. For one glyph the model is changed directly.
// ImportFont marks edits that the confirm prompts warn about.
void TFormImportFont::runFontChooser(bool allGlyphs) {
    QFont chosen = model_.FontDialogFont;
    if (!prompts_.chooseFont(chosen)) return;
    if (allGlyphs) {
        if (!renderAll(model_.withFontAll(chosen, model_.FontDialogCharset), model_.FontSize)) return;
    } else {
        model_.setFontOne(chosen, model_.FontDialogCharset);
    }
    model_.FontDialogFont = chosen;
    model_.ImportFont = true;
    refreshView();
}

// All glyphs are re-rendered through renderAll, which may be cancelled with nothing changed; one
// glyph is adjusted in place.
void TFormImportFont::adjustClick(Adjust a, bool allGlyphs) {
    if (allGlyphs) {
        if (!renderAll(model_.adjustedAll(a), model_.FontSize)) return;
    } else {
        model_.adjustOne(a);
    }
    refreshView();
}

// When the prompt returns no path, the current settings are rendered again unchanged. Otherwise
// the file's head is read and applied over a copy of the settings using the current language.
void TFormImportFont::sbOpenFontsClick() {
    if (model_.ImportFont &&
        !prompts_.confirm(QStringLiteral("You already have a edited font. Do you want really to load font?")))
        return;
    FileDialogSpec spec;
    spec.filter = kIfntFilter;
    spec.defaultExt = kIfntExt;
    spec.proposedName = lastOpenName_;
    const QString path = prompts_.openFile(spec);
    ImportSettings settings = model_.Fonty;
    if (!path.isEmpty()) {
        // A failed read still remembers the path, so the next open proposes it again.
        const Result<QByteArray> read = readFileHead(path, kIfntFileBytes);
        if (!read) {
            lastOpenName_ = path;
            prompts_.error(readErrorText(path, read.error()));
            return;
        }
        applyIfntBytes(settings, {reinterpret_cast<const std::uint8_t*>(read->constData()), std::size_t(read->size())},
                       model_.Lang);
    }
    // When rendering is cancelled, lastOpenName_ and ImportFont keep their old values.
    if (!renderAll(std::move(settings), model_.FontSize)) return;
    if (!path.isEmpty()) {
        lastOpenName_ = path;
        model_.ImportFont = false;
    }
    refreshView();
}

// The first save proposes "font16", later saves the last path; the dialog starts in the home
// directory and is told not to confirm overwriting.
void TFormImportFont::sbSaveFontsClick() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Save Font");
    spec.filter = kIfntFilter;
    spec.defaultExt = kIfntExt;
    spec.proposedName = lastSaveName_.isEmpty() ? QStringLiteral("font16") : lastSaveName_;
    spec.startDir = QDir::homePath();
    spec.confirmOverwrite = false;
    const QString path = prompts_.saveFile(spec);
    if (path.isEmpty()) return;
    // Remembered before writing, so even a failed write is proposed next time.
    lastSaveName_ = path;
    const QByteArray bytes = ifntBytes(model_.Fonty);
    const Result<void> written = writeFileSafely(path, bytes);
    if (!written) {
        prompts_.error(writeErrorText(path, written.error()));
        return;
    }
    // Cleared only after a successful write, so the next import or open does not ask for
    // confirmation.
    model_.ImportFont = false;
    prompts_.report(reportText(path));
}

void TFormImportFont::bOKClick() {
    model_.ToImportFont = true;
    accept();
}

void TFormImportFont::bCancelClick() {
    model_.ToImportFont = false;
    reject();
}

// Compares the face name asked for with the family that QFontInfo reports for the converted font.
// When they match ignoring case the label reads "Face: family"; otherwise it reads "Face: asked,
// drawn as family", with "-" for an empty name.
void TFormImportFont::showFace() {
    if (!ready_) return;
    const sfont& f = model_.Fonty[std::size_t(model_.Selected)];
    const QString asked = faceNameText(f.FontName);
    const QString drawn = QFontInfo(model_.ConvertFont(model_.Selected).font).family();
    lFace->setText(
        asked.compare(drawn, Qt::CaseInsensitive) == 0
            ? QStringLiteral("Face: %1").arg(drawn)
            : QStringLiteral("Face: %1, drawn as %2").arg(asked.isEmpty() ? QStringLiteral("-") : asked, drawn));
}

}  // namespace vorn
