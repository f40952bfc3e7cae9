/*
 * Implements the pixel editor. The tools draw into a working picture img_. A shadow imgb_ holds
 * the background under rubber-band and text previews, copy_ is the copy buffer, and ZoomView
 * paints a zoomed view bitmap. Mouse events on the view go to BigImgMouseDown, Move and Up, which
 * map the pointer to a pixel with BigImgAction and draw for the current tool. Img_Stretch then
 * redraws only the changed cells while the view still matches viewShows_. Finished strokes go onto
 * the undo stack and set the state's edited flag through the twin's member pointer, and a press
 * stops the sync timer until the release.
 */
#include "editors/pixeleditor.h"

#include "image/bitmap.h"
#include "interfaces/prompts.h"
#include "widgets/hintedbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace vorn {

namespace {

// The panel around the view: a resize re-zooms the view.
class EditorPanel : public QWidget {
public:
    EditorPanel(PixelEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {}

protected:
    // Every resize recomputes the zoom and re-renders the whole view, since the zoom factor may
    // change.
    void resizeEvent(QResizeEvent*) override { editor_.panelResize(); }

private:
    PixelEditor& editor_;
};

// This array has the same order as the shift buttons, so button i shifts in kShiftDirs[i].
constexpr ShiftDir kShiftDirs[4] = {ShiftDir::Left, ShiftDir::Right, ShiftDir::Up, ShiftDir::Down};

QToolButton* makeButton(QWidget* parent, const QString& text, const QString& hint, const char* name) {
    QToolButton* b = hintedButton(parent, QLatin1String(name), hint);
    b->setText(text);
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);  // never cut its caption short
    return b;
}

}  // namespace

MouseState stateOf(const QMouseEvent* e) {
    // Only Shift, Control and Alt are kept, so any other modifier bit does not stop exactlyLeft or
    // exactlyRight from matching.
    return {e->buttons(), e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier),
            e->type() == QEvent::MouseButtonDblClick};
}

ZoomView::ZoomView(PixelEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setMouseTracking(true);  // the position labels follow the pointer without a button too
    // paintEvent covers its whole rectangle from the bitmap, so the background need not be cleared
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ZoomView::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // Copies just the exposed rectangle of the view bitmap, at the same position.
    p.drawImage(e->rect().topLeft(), bitmap, e->rect());
}

void ZoomView::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    editor_.BigImgMouseDown(e->button(), stateOf(e), p.x(), p.y());
}

void ZoomView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    editor_.BigImgMouseMove(stateOf(e), p.x(), p.y());
}

void ZoomView::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    editor_.BigImgMouseUp(e->button(), stateOf(e), p.x(), p.y());
}

PixelEditor::PixelEditor(const EditorTwin& twin, FlashState& state, Prompts& prompts, AskText askText, QWidget* parent)
    : QWidget(parent), twin_(twin), state_(state), prompts_(prompts), askText_(std::move(askText)),
      undo_(twin.areaW, twin.areaH) {
    const QString name = QLatin1String(twin.name);
    img_ = makeBitmap(twin.areaW, twin.areaH);
    imgb_ = makeBitmap(twin.areaW, twin.areaH);
    copy_ = makeBitmap(twin.areaW, twin.areaH);  // never cleared: black until the first Copy
    rec_.width = twin.areaW;
    rec_.height = twin.areaH;
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    rec_.Font = {font, 0x000000};
    // The canvas font starts equal to the record's font. The text tool later recolours it for
    // previews.
    canvasFont_ = rec_.Font;

    panel_ = new EditorPanel(*this, this);
    panel_->setObjectName(QStringLiteral("PanelImage"));
    panel_->setAccessibleName(name + QStringLiteral(" picture panel"));
    panel_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    view_ = new ZoomView(*this, panel_);
    view_->setObjectName(QStringLiteral("BigImg"));
    view_->setAccessibleName(name + QStringLiteral(" editor"));
    // Until the first best view, the view is the full area at zoom 1.
    view_->bitmap = makeViewBitmap(rec_.width, rec_.height, 1);
    view_->resize(view_->bitmap.size());

    lPosX = new QLabel(this);
    lPosY = new QLabel(this);
    lPosX->setObjectName(QStringLiteral("lPosX"));
    lPosY->setObjectName(QStringLiteral("lPosY"));
    clearPosition();

    const char* toolNames[5][3] = {{"Pen", "Pen", "btnPen"},
                                   {"Line", "Line", "btnLine"},
                                   {"Rectangle", "Rectangle", "btnSquare"},
                                   {"Fill", "Fill", "btnFill"},
                                   {"Text", "Text (right click: font)", "btnText"}};
    for (int i = 0; i < 5; ++i)
        toolButtons[i] = makeButton(this, QLatin1String(toolNames[i][0]), QLatin1String(toolNames[i][1]),
                                    toolNames[i][2]);
    connect(toolButtons[0], &QToolButton::clicked, this, &PixelEditor::btnPenClick);
    connect(toolButtons[1], &QToolButton::clicked, this, &PixelEditor::btnLineClick);
    connect(toolButtons[2], &QToolButton::clicked, this, &PixelEditor::btnSquareClick);
    connect(toolButtons[3], &QToolButton::clicked, this, &PixelEditor::btnFillClick);
    connect(toolButtons[4], &QToolButton::clicked, this, &PixelEditor::btnTextClick);
    // The filter catches a right-button release on the text button, which opens the font choice.
    toolButtons[4]->installEventFilter(this);
    for (int i = 0; i < 5; ++i) toolButtons[i]->setAutoRaise(i != 0);  // the pen is the design's tool

    btnCofnij = makeButton(this, QStringLiteral("Undo"), QStringLiteral("Undo"), "btnCofnij");
    btnPonow = makeButton(this, QStringLiteral("Redo"), QStringLiteral("Redo"), "btnPonow");
    connect(btnCofnij, &QToolButton::clicked, this, &PixelEditor::btnCofnijClick);
    connect(btnPonow, &QToolButton::clicked, this, &PixelEditor::btnPonowClick);

    const char* shiftNames[4][3] = {{"\u2190", "Shift left", "btnLeft"},
                                    {"\u2192", "Shift right", "btnRight"},
                                    {"\u2191", "Shift up", "btnUp"},
                                    {"\u2193", "Shift down", "btnDown"}};
    for (int i = 0; i < 4; ++i) {
        shiftButtons[i] = makeButton(this, QString::fromUtf8(shiftNames[i][0]), QLatin1String(shiftNames[i][1]),
                                     shiftNames[i][2]);
        const ShiftDir dir = kShiftDirs[i];
        connect(shiftButtons[i], &QToolButton::clicked, this, [this, dir] { shift(dir); });
        // The filter also repeats a shift while the left button is dragged over a shift button,
        // when the twin asks for it.
        shiftButtons[i]->installEventFilter(this);
    }

    btnNew = makeButton(this, QStringLiteral("New"), QStringLiteral("New"), "btnNew");
    btnCopy = makeButton(this, QStringLiteral("Copy"), QStringLiteral("Copy"), "btnCopy");
    btnPaste = makeButton(this, QStringLiteral("Paste"), QStringLiteral("Paste"), "btnPaste");
    connect(btnNew, &QToolButton::clicked, this, &PixelEditor::btnNewClick);
    connect(btnCopy, &QToolButton::clicked, this, &PixelEditor::btnCopyClick);
    connect(btnPaste, &QToolButton::clicked, this, &PixelEditor::btnPasteClick);

    auto* tools = new QHBoxLayout;
    for (QToolButton* b : toolButtons) tools->addWidget(b);
    tools->addSpacing(12);
    tools->addWidget(btnCofnij);
    tools->addWidget(btnPonow);
    tools->addSpacing(12);
    for (QToolButton* b : shiftButtons) tools->addWidget(b);
    tools->addSpacing(12);
    for (QToolButton* b : {btnNew, btnCopy, btnPaste}) tools->addWidget(b);
    tools->addStretch();
    auto* labels = new QHBoxLayout;
    labels->addWidget(lPosX);
    labels->addSpacing(12);
    labels->addWidget(lPosY);
    labels->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(panel_, 1);
    layout->addLayout(labels);

    // The undo and redo buttons start in the state of the empty stack.
    syncUndoButtons();
}

// ---- view ----

void PixelEditor::CreateBigImg() {
    SetBestViewBigImg();
    ClearBigImg();
    BigImg_Grid();
}

void PixelEditor::SetBestViewBigImg() {
    // Dropping viewShows_ forces the next Img_Stretch to render everything, since the zoom and
    // size may change.
    viewShows_ = QImage();
    // Without a bar source, the current record size is kept.
    const QSize bars = bars_ ? bars_() : QSize(rec_.width, rec_.height);
    const int w = bars.width(), h = bars.height();
    const QSize p = panel_->size();
    rec_.Wspolczynnik = bestZoom(p, w, h);
    view_->bitmap = makeViewBitmap(w, h, rec_.Wspolczynnik);
    rec_.width = w;
    rec_.height = h;
    const QSize v = view_->bitmap.size();
    // Centres the view in the panel. For example, a 600 x 400 panel and a 513 x 257 view put the
    // view at (44, 72).
    view_->setGeometry(p.width() / 2 - v.width() / 2, p.height() / 2 - v.height() / 2, v.width(), v.height());
    ClearBigImg();
    BigImg_Grid();
}

namespace {

// The pixels of the top-left w x h area where two pictures of one size and format differ,
// as one rectangle; null when none do.
QRect differingArea(const QImage& a, const QImage& b, int w, int h) {
    w = std::min(w, a.width());
    h = std::min(h, a.height());
    // Bytes per pixel, so that byte offsets divide back into pixel columns.
    const int bytes = a.depth() / 8;
    QRect out;
    for (int y = 0; y < h; ++y) {
        const uchar *p = a.constScanLine(y), *q = b.constScanLine(y);
        const std::size_t n = std::size_t(w) * std::size_t(bytes);
        // A row whose first n bytes match is skipped.
        if (std::memcmp(p, q, n) == 0) continue;
        // Only differing rows reach this line, so both scans stop inside the row. For example,
        // with 4 bytes per pixel, first and last differing bytes 9 and 14 mark pixels 2 and 3 of
        // that row.
        std::size_t first = 0, last = n - 1;
        while (p[first] == q[first]) ++first;
        while (p[last] == q[last]) --last;
        // The union of the per-row spans is the bounding rectangle of all differing pixels.
        out |= QRect(QPoint(int(first) / bytes, y), QPoint(int(last) / bytes, y));
    }
    return out;
}

}  // namespace

void PixelEditor::Img_Stretch() {
    const int w = rec_.width, h = rec_.height, zoom = rec_.Wspolczynnik;
    QImage& view = view_->bitmap;
    // The partial path needs the last shown picture to match img_ in size and format, the view to
    // be one pixel more than zoom times the cells each way, and a zoom of at least 2.
    const bool sameSizes = viewShows_.size() == img_.size() && viewShows_.format() == img_.format() &&
                           view.size() == QSize(zoom * w + 1, zoom * h + 1) && zoom >= 2;
    // It also needs at least 8 bits per pixel, because differingArea works in whole bytes.
    if (!viewShows_.isNull() && sameSizes && img_.depth() >= 8) {
        const QRect cells = differingArea(img_, viewShows_, w, h);
        // When nothing changed, there is no render and no update.
        if (cells.isEmpty()) return;
        renderViewCells(view, img_, w, h, zoom, cells);
        // viewShows_ has img_'s size and format here, so a raw copy of all bytes brings it up to
        // date.
        std::memcpy(viewShows_.bits(), img_.constBits(), std::size_t(img_.sizeInBytes()));
        // Repaints only the changed cells. For example, zoom 4 and cells (2,3) to (5,3) update x
        // from 8 with width 17 and y from 12 with height 5.
        view_->update(
            QRect(cells.left() * zoom, cells.top() * zoom, cells.width() * zoom + 1, cells.height() * zoom + 1));
        return;
    }
    // Otherwise the whole view is re-rendered, and a copy of img_ is kept as what the view now
    // shows.
    renderView(view, img_, w, h, zoom);
    viewShows_ = img_.copy();
    view_->update();
}

void PixelEditor::BigImg_Grid() {
    drawGrid(view_->bitmap, rec_.width, rec_.height, rec_.Wspolczynnik);
    // The grid has painted over the view, so the view no longer matches viewShows_.
    viewShows_ = QImage();
    view_->update();
}

void PixelEditor::ClearBigImg() {
    view_->bitmap.fill(Qt::black);
    viewShows_ = QImage();
}

void PixelEditor::panelResize() {
    SetBestViewBigImg();
    Img_Stretch();
}

void PixelEditor::clearPosition() {
    lPosX->setText(QStringLiteral("Pos X: ?"));
    lPosY->setText(QStringLiteral("Pox Y: ?"));
}

QPoint PixelEditor::BigImgAction(int X, int Y, int Status) {
    // Status 0 sets the start point and any other value the end point. The labels are 1-based, so
    // pixel 0 reads 1.
    const QPoint p = mapPointer(X, Y, rec_.Wspolczynnik);
    if (Status == 0) {
        rec_.dgSX = p.x();
        rec_.dgSY = p.y();
    } else {
        rec_.dgEX = p.x();
        rec_.dgEY = p.y();
    }
    lPosX->setText(QStringLiteral("Pos X:") + QString::number(p.x() + 1));
    lPosY->setText(QStringLiteral("Pos Y:") + QString::number(p.y() + 1));
    return p;
}

// ---- tools ----

void PixelEditor::restore() { copyArea(img_, imgb_, twin_.areaW, twin_.areaH); }

// twin_.edited is a member pointer into FlashState, so each twin sets its own flag.
void PixelEditor::markEdited() { state_.*(twin_.edited) = true; }

QPoint PixelEditor::centredText(QPoint at) const {
    // Half the text's extent is subtracted, so the text's centre lands on the pointer. A 40 x 12
    // extent at (64, 32) draws from (44, 26).
    const QSize ext = textExtent(canvasFont_.font, rec_.Text);
    return {at.x() - ext.width() / 2, at.y() - ext.height() / 2};
}

void PixelEditor::paint(QPoint p, TColor colour) {
    setPixel(img_, p.x(), p.y(), colour);
    Img_Stretch();
}

void PixelEditor::rubberBand(TColor pen) {
    // Restoring the shadow first erases the previous move's line or rectangle, so only the latest
    // one shows.
    restore();
    if (rec_.func == ToolLine) {
        lineTo(img_, rec_.dgSX, rec_.dgSY, rec_.dgEX, rec_.dgEY, pen);
    } else {
        const Corners c = normaliseCorners({rec_.dgSX, rec_.dgSY}, {rec_.dgEX, rec_.dgEY});
        rectangleOutline(img_, c.x1, c.y1, c.x2, c.y2, pen);
    }
    Img_Stretch();
}

void PixelEditor::textAt(QPoint pointer, TColor colour) {
    const QPoint at = centredText(pointer);
    restore();
    // The colour goes into the canvas font, which keeps it after the text is drawn.
    canvasFont_.color = colour;
    textOut(img_, at.x(), at.y(), rec_.Text, canvasFont_.font, canvasFont_.color);
    Img_Stretch();
}

void PixelEditor::BigImgMouseDown(Qt::MouseButton Button, const MouseState& Shift, int X, int Y) {
    if (syncTimer_) syncTimer_->stop();  // no record write while a stroke is in progress
    // Only the left and right buttons draw. The middle button still moves the start point but
    // changes nothing.
    const bool lr = Button == Qt::LeftButton || Button == Qt::RightButton;
    const TColor colour = colourOf(Button);
    switch (rec_.func) {
    case ToolPen: {
        const QPoint s = BigImgAction(X, Y, 0);
        if (lr) paint(s, colour);
        break;
    }
    case ToolLine:
    case ToolSquare: {
        const QPoint s = BigImgAction(X, Y, 0);
        if (lr) {
            setPixel(img_, s.x(), s.y(), colour);
            // The shadow takes the picture with the start pixel set, and moves then draw over this
            // copy.
            copyArea(imgb_, img_, twin_.areaW, twin_.areaH);  // the rubber band's background
            Img_Stretch();
        }
        break;
    }
    // Fill acts on release only, and the press just records the position.
    case ToolFill: BigImgAction(X, Y, 0); break;
    case ToolText:
        BigImgAction(X, Y, 0);
        // A plain press removes the text preview and resets the canvas colour. Moves then redraw
        // the preview.
        if (exactlyLeft(Shift) || exactlyRight(Shift)) {
            restore();  // takes the preview away
            canvasFont_.color = defColor;
        }
        break;
    // With no tool chosen, nothing is marked edited.
    default: return;
    }
    if (lr) markEdited();
}

void PixelEditor::BigImgMouseMove(const MouseState& Shift, int X, int Y) {
    // Moves read the held buttons, and only one unmodified button draws. Exactly left picks
    // fcolor, and anything else picks bcolor.
    const bool left = exactlyLeft(Shift);
    const bool lr = left || exactlyRight(Shift);
    const TColor colour = left ? rec_.fcolor : rec_.bcolor;
    switch (rec_.func) {
    case ToolPen: {
        const QPoint s = BigImgAction(X, Y, 0);
        if (lr) paint(s, colour);
        break;
    }
    case ToolLine:
    case ToolSquare:
        // Moves update only the end point, so the press's start point stays.
        BigImgAction(X, Y, 1);
        if (lr) rubberBand(colour);
        break;
    case ToolFill: BigImgAction(X, Y, 0); break;
    case ToolText: {
        const QPoint s = BigImgAction(X, Y, 0);
        if (lr) {
            // The dragging button's colour goes into the record's font, while the preview itself
            // is drawn in defColor.
            rec_.Font.color = colour;
            canvasFont_ = rec_.Font;
            textAt(s, defColor);
        }
        break;
    }
    default: break;
    }
}

void PixelEditor::BigImgMouseUp(Qt::MouseButton Button, const MouseState&, int X, int Y) {
    if (syncTimer_ && !syncTimer_->isActive()) syncTimer_->start();  // start() would restart a running timer
    const bool lr = Button == Qt::LeftButton || Button == Qt::RightButton;
    const TColor colour = colourOf(Button);
    const int tool = rec_.func;
    switch (tool) {
    case ToolPen: {
        const QPoint e = BigImgAction(X, Y, 2);
        // The start point also moves to the release pixel.
        rec_.dgSX = e.x();
        rec_.dgSY = e.y();
        if (lr) {
            AddUndo();  // before the final redraw: it holds the picture as the last move left it
            paint(e, colour);
        }
        break;
    }
    case ToolLine:
    case ToolSquare:
        // Any nonzero Status sets the end point, so both tools end at the release pixel.
        BigImgAction(X, Y, tool == ToolLine ? 2 : 1);
        if (lr) {
            AddUndo();
            rubberBand(colour);
        }
        break;
    case ToolFill: {
        const QPoint s = BigImgAction(X, Y, 0);
        if (lr) {
            // Fill is drawn and redrawn before its undo state, unlike the pen and the shapes.
            GoFill(s.x(), s.y(), colour);
            Img_Stretch();
            AddUndo();
        }
        break;
    }
    case ToolText:
        // The text is placed in the record font's colour, which the last drag set. Any button
        // release places it, but only left or right marks it for undo.
        textAt(BigImgAction(X, Y, 0), rec_.Font.color);
        rec_.func = ToolNone;  // one placement; the text button keeps its look
        if (lr) AddUndo();
        break;
    default: return;
    }
    if (lr) markEdited();
}

void PixelEditor::GoFill(int x, int y, TColor Color) { floodFillSurface(img_, x, y, Color); }

void PixelEditor::chooseTool(int func) {
    // Button i is tool i + 1, so only the chosen button loses its auto-raise look. A func that
    // matches no button raises them all.
    for (int i = 0; i < 5; ++i) toolButtons[i]->setAutoRaise(i + 1 != func);
    rec_.func = func;
    // -1 marks that there is no start or end point yet.
    rec_.dgSX = rec_.dgSY = rec_.dgEX = rec_.dgEY = -1;
}

void PixelEditor::btnTextClick() {
    chooseTool(ToolText);
    // The shadow is taken before the dialog opens.
    copyArea(imgb_, img_, twin_.areaW, twin_.areaH);  // background of the previews
    QString text;
    // With no text callback or on cancel, no tool is active, although the text button keeps its
    // chosen look.
    if (!askText_ || !askText_(rec_.Font, text)) {
        rec_.func = ToolNone;
        return;
    }
    rec_.Text = text;
    canvasFont_ = rec_.Font;
    canvasFont_.color = defColor;
    restore();
    // The first preview sits at (0, 0) in defColor until the pointer moves it.
    textOut(img_, 0, 0, rec_.Text, canvasFont_.font, canvasFont_.color);
    Img_Stretch();  // the preview stays until the next button-down on the view
}

void PixelEditor::btnTextMouseUp(Qt::MouseButton Button) {
    if (Button == Qt::RightButton)
        prompts_.chooseFont(rec_.Font.font);
    else if (Button == Qt::LeftButton)
        btnTextClick();
}

bool PixelEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == toolButtons[4] && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        btnTextMouseUp(Qt::RightButton);
        // Returning true stops any further handling of that release.
        return true;
    }
    // The check runs per move event, so each mouse move over a shift button with only the left
    // button held shifts once.
    if (twin_.repeatShifts && event->type() == QEvent::MouseMove &&
        exactlyLeft(stateOf(static_cast<QMouseEvent*>(event)))) {
        for (int i = 0; i < 4; ++i)
            if (watched == shiftButtons[i]) shift(kShiftDirs[i]);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- undo ----

void PixelEditor::syncUndoButtons() {
    btnCofnij->setEnabled(undo_.undoEnabled());
    btnPonow->setEnabled(undo_.redoEnabled());
}

void PixelEditor::ClearUndo() {
    undo_.clear();
    // Makes the picture at the reset restorable; a cleared stack always has room. The buttons
    // are set once, so that they do not flicker off and on.
    if (twin_.baseSnapshot) undo_.add(img_);
    syncUndoButtons();
}

void PixelEditor::RestartUndo() {
    // Clearing and then adding makes the current picture the stack's first entry.
    undo_.clear();
    AddUndo();
}

int PixelEditor::AddUndo() {
    const bool stored = undo_.add(img_);
    syncUndoButtons();
    // add returns false when the stack had no room, and the twin's overflow message is then shown.
    if (!stored) prompts_.report(QLatin1String(twin_.overflowMessage));
    return undo_.pos();
}

int PixelEditor::GetUndo() {
    const bool restored = undo_.undo(img_);
    syncUndoButtons();
    // A failed undo is reported only when the twin has a message for it.
    if (!restored && twin_.undoBelowMessage) prompts_.report(QLatin1String(twin_.undoBelowMessage));
    return undo_.pos();
}

int PixelEditor::GetRedo() {
    undo_.redo(img_);
    syncUndoButtons();
    return undo_.pos();
}

void PixelEditor::btnCofnijClick() {
    GetUndo();
    // The redraw after undo or redo picks up only the cells that differ.
    Img_Stretch();
}

void PixelEditor::btnPonowClick() {
    GetRedo();
    Img_Stretch();
}

// ---- whole-picture commands ----

void PixelEditor::shift(ShiftDir dir) {
    // Neither the edited flag nor the record sync: the running timer carries it over.
    shiftPicture(img_, dir, rec_.width, rec_.height);
    Img_Stretch();
    // The shifted picture goes onto the undo stack after the redraw.
    AddUndo();
}

void PixelEditor::btnNewClick() {
    // The question is asked only when there are unsaved edits, and declining keeps the picture.
    if (state_.*(twin_.edited) && !prompts_.ask(QLatin1String(twin_.newQuestion))) return;
    ClearPicture();
    // The cleared picture counts as unedited and gets no undo entry.
    state_.*(twin_.edited) = false;
    Img_Stretch();
}

void PixelEditor::ClearPicture() {
    // The background swatch's colour, which the tab keeps in bcolor.
    fillPicture(img_, rec_.bcolor);
    // A fresh picture of the working size, filled with the same colour, becomes the shadow.
    QImage area = makeBitmap(img_.width(), img_.height());
    fillPicture(area, rec_.bcolor);
    copyArea(imgb_, area, area.width(), area.height());
}

// copy_ takes the whole area, including pixels beyond the current bars' size.
void PixelEditor::btnCopyClick() { copyArea(copy_, img_, twin_.areaW, twin_.areaH); }

void PixelEditor::btnPasteClick() {
    // Paste covers the whole area and adds its undo state before the redraw.
    copyArea(img_, copy_, twin_.areaW, twin_.areaH);
    AddUndo();
    Img_Stretch();
}

}  // namespace vorn
