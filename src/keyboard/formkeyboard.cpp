/*
 * Builds and runs the on-screen keyboard dialog. The constructor lays out the picture widget above
 * a bottom panel and wires its mouse signals and controls. ShowModals copies the stored blank
 * picture into bmpSrc and bmp, draws the caps and marks, runs the dialog and frees both images
 * again. Every change of modifiers, charset or selection goes through fullRedraw: KeyDrawing
 * paints the caps for the current modifier state, then KeyPressed marks the pressed keys, and any
 * hover frame is drawn last, on top. The keyboardinput functions decide what a click or move
 * changes; this code only draws what they report and fills the read-outs.
 */
#include "keyboard/formkeyboard.h"

#include "keyboard/devanagari.h"
#include "keyboard/keyboardpicture.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr QColor kCapColor{0x80, 0x80, 0x80};  // every cap is drawn in this grey
constexpr QColor kDialogGrey{0x80, 0x80, 0x80};

// A size in points on the 96-dpi picture, in pixels.
int pixelsOfPoints(int points) { return (points * 96 + 36) / 72; }

// Caps are drawn smoothed.
void Font2Alias(QFont& f) { f.setStyleStrategy(QFont::PreferAntialias); }

}  // namespace

// The full caption still goes to QCheckBox, so its base size hint and accessible text cover the
// whole text; paintEvent draws the two parts itself.
CaptionCheckBox::CaptionCheckBox(const QString& boldWord, const QString& rest, QWidget* parent)
    : QCheckBox(boldWord + rest, parent), bold_(boldWord), rest_(rest) {}

// The base hint measures the caption in the plain font, but the bold word is wider, so the
// difference is added, plus 2 pixels for the shadow's offset and 1 pixel of height.
QSize CaptionCheckBox::sizeHint() const {
    QFont b = font();
    b.setBold(true);
    const int extra = QFontMetrics(b).horizontalAdvance(bold_) - fontMetrics().horizontalAdvance(bold_);
    return QCheckBox::sizeHint() + QSize(extra + 2, 1);
}

void CaptionCheckBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The style draws only the box; the text is cleared so the caption is not painted twice.
    opt.text.clear();
    style()->drawControl(QStyle::CE_CheckBox, &opt, &p, this);
    const QRect text = style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this);

    QFont b = font();
    b.setBold(true);
    // Baseline that centres the text vertically in the contents rectangle: with height 20, ascent
    // 12 and descent 3 it sits (20 + 12 - 3) / 2 = 14 pixels below the top.
    const int base = text.top() + (text.height() + fontMetrics().ascent() - fontMetrics().descent()) / 2;
    const int boldWidth = QFontMetrics(b).horizontalAdvance(bold_);
    // Draws the bold word and then the rest right after it, both moved by (dx, dy) and in colour
    // c; the plain font is set back after the bold part.
    auto caption = [&](int dx, int dy, const QColor& c) {
        p.setPen(c);
        p.setFont(b);
        p.drawText(text.left() + dx, base + dy, bold_);
        p.setFont(font());
        p.drawText(text.left() + boldWidth + dx, base + dy, rest_);
    };
    caption(1, 1, QColor(0x60, 0x60, 0x60, 0x90));  // shadow
    // The caption proper goes on top of the shadow, one pixel up and left of it; a disabled box
    // uses the palette's placeholder colour.
    caption(0, 0, isEnabled() ? palette().color(QPalette::WindowText) : palette().color(QPalette::PlaceholderText));
}

// An empty lookup falls back to GetDevanagari, so getDevanagari_ is always callable in KeyCap. The
// key tables and the blank picture are made once here, and stored_ stays the unmarked source for
// every opening.
TFormKeyboard::TFormKeyboard(DevanagariLookup getDevanagari, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      getDevanagari_(getDevanagari ? std::move(getDevanagari) : DevanagariLookup(&GetDevanagari)) {
    setObjectName(QStringLiteral("FormKeyboard"));
    setWindowTitle(QStringLiteral("Keyboard"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kDialogGrey);
    setPalette(pal);
    setAutoFillBackground(true);

    kb = KeyboardSet();
    aSC = KeyboardScanCodeSet(kb);
    // The blank picture is built from the rectangles in kb, so kb is set first.
    stored_ = makeKeyboardPicture(kb);

    Img = new KeyboardPicture(this);
    Img->setObjectName(QStringLiteral("Img"));
    // The picture widget's 336-pixel height plus the 90-pixel panel and its 3-pixel margins above
    // and below add up to the dialog's fixed 432.
    Img->setFixedSize(935, 336);
    // The widget starts with the blank picture; caps appear only once ShowModals draws them.
    Img->picture() = stored_;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Img);
    auto* panelMargins = new QVBoxLayout;
    panelMargins->setContentsMargins(3, 3, 3, 3);
    panelMargins->addWidget(buildBottomPanel());
    layout->addLayout(panelMargins);
    setFixedSize(935, 432);

    connect(Img, &KeyboardPicture::mouseDown, this, &TFormKeyboard::ImgMouseDown);
    connect(Img, &KeyboardPicture::mouseUp, this, &TFormKeyboard::ImgMouseUp);
    connect(Img, &KeyboardPicture::mouseMove, this, &TFormKeyboard::ImgMouseMove);
    connect(btnOK, &QPushButton::clicked, this, &TFormKeyboard::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFormKeyboard::btnCancelClick);
    connect(cbShift, &QCheckBox::clicked, this, &TFormKeyboard::cbShiftClick);
    connect(cbAlt, &QCheckBox::clicked, this, &TFormKeyboard::cbAltClick);
    connect(cbCharset, &QComboBox::currentIndexChanged, this, &TFormKeyboard::cbCharsetChange);
}

QWidget* TFormKeyboard::buildBottomPanel() {
    CurvyPanel1 = new QFrame(this);
    CurvyPanel1->setObjectName(QStringLiteral("CurvyPanel1"));
    CurvyPanel1->setFixedHeight(90);
    CurvyPanel1->setStyleSheet(
        QStringLiteral("QFrame#CurvyPanel1 { background-color: #C0C0C0; border-radius: 12px; }"));

    Label2 = new QLabel(QStringLiteral("Charset"), CurvyPanel1);
    cbCharset = new QComboBox(CurvyPanel1);
    cbCharset->addItems(
        {QStringLiteral("Standard ASCII"), QStringLiteral("Polskie"), QStringLiteral("Devanagari India")});
    // The item indices match the Charset enum because the items are added in that order; Polskie
    // is the one selected first.
    cbCharset->setCurrentIndex(Polskie);
    Label1 = new QLabel(QStringLiteral("Sign"), CurvyPanel1);
    edSign = new QLineEdit(CurvyPanel1);
    Label3 = new QLabel(QStringLiteral("Scan code"), CurvyPanel1);
    edScanCode = new QLineEdit(CurvyPanel1);
    // Both fields are read-outs: disabled so the user cannot edit them, and filled only by
    // ImgMouseUp.
    for (QLineEdit* e : {edSign, edScanCode}) {
        e->setEnabled(false);
        e->setAlignment(Qt::AlignCenter);
        e->setFixedWidth(90);
    }
    cbShift = new CaptionCheckBox(QStringLiteral("Shift"), QStringLiteral(" key"), CurvyPanel1);
    cbAlt = new CaptionCheckBox(QStringLiteral("Alt"), QStringLiteral(" key"), CurvyPanel1);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), CurvyPanel1);
    btnOK = new QPushButton(QStringLiteral("Ok"), CurvyPanel1);
    for (QPushButton* b : {btnCancel, btnOK}) {
        // Neither button becomes the default when it takes focus, so Enter activates neither of
        // them.
        b->setAutoDefault(false);
        b->setMinimumSize(100, 40);
    }

    const std::pair<QWidget*, const char*> names[] = {{Label1, "Label1"},       {Label2, "Label2"},
                                                      {Label3, "Label3"},       {cbCharset, "cbCharset"},
                                                      {edSign, "edSign"},       {edScanCode, "edScanCode"},
                                                      {cbShift, "cbShift"},     {cbAlt, "cbAlt"},
                                                      {btnCancel, "btnCancel"}, {btnOK, "btnOK"}};
    // The object names match the member names, so the widgets can be found with findChild.
    for (auto [w, n] : names) w->setObjectName(QLatin1String(n));
    Label2->setBuddy(cbCharset);
    edSign->setAccessibleName(QStringLiteral("Sign"));
    edScanCode->setAccessibleName(QStringLiteral("Scan code"));

    auto* row = new QHBoxLayout(CurvyPanel1);
    row->setContentsMargins(14, 6, 14, 6);
    row->setSpacing(18);
    // Puts a caption above its field as one column of the row.
    auto column = [row](QLabel* label, QWidget* field) {
        auto* c = new QVBoxLayout;
        c->setSpacing(2);
        c->addWidget(label);
        c->addWidget(field);
        row->addLayout(c);
    };
    column(Label2, cbCharset);
    column(Label1, edSign);
    column(Label3, edScanCode);
    row->addWidget(cbShift);
    row->addWidget(cbAlt);
    // The stretch pushes the two buttons to the right end of the panel.
    row->addStretch();
    row->addWidget(btnCancel);
    row->addWidget(btnOK);
    return CurvyPanel1;
}

bool TFormKeyboard::ShowModals() {
    // Rebuilt at each opening: kb and aSC from the tables, bmpSrc as a fresh copy of stored_, and
    // bmp as a buffer of the picture size in the same format, for KeyDrawing.
    kb = KeyboardSet();
    bmp = QImage(kPictureWidth, kPictureHeight, stored_.format());
    bmpSrc = stored_.copy();  // never the shown picture, which still has the last opening's marks
    aSC = KeyboardScanCodeSet(kb);
    // KeyDrawing must come first because it replaces the shown picture, which would wipe the marks
    // KeyPressed draws. The modifier toggles and the selected key carry over from the last
    // opening, so they are drawn again.
    KeyDrawing(input.modifiers());
    KeyPressed();

    // Centred on the dialog's screen, or on the primary screen when screen() gives none.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    // Blocks until btnOKClick, btnCancelClick or the close box closes the dialog.
    exec();

    // Freed so that KeyDrawing and KeyPressed do nothing while the dialog is hidden.
    bmp = QImage();
    bmpSrc = QImage();
    return Keyboard_Close;
}

QFont TFormKeyboard::capFont(int charset) {
    QFont f;
    if (charset == DevanagariIndia) {
        // Any face with Devanagari glyphs may stand in for the first.
        f.setFamilies(
            {QStringLiteral("Kokila"), QStringLiteral("Lohit Devanagari"), QStringLiteral("Noto Sans Devanagari")});
        // Points become pixels on the 96-dpi picture, rounded to the nearest: 20 points give (1920
        // + 36) / 72 = 27 pixels, and 14 points give 19.
        f.setPixelSize(pixelsOfPoints(20));
    } else {
        f.setFamily(QStringLiteral("Arial"));
        f.setPixelSize(pixelsOfPoints(14));
    }
    Font2Alias(f);
    return f;
}

QString TFormKeyboard::KeyCap(int nr, std::uint8_t control) const {
    // Out-of-range numbers give no cap instead of reading outside the tables.
    if (nr < 1 || nr > kKeyCount) return {};
    const tScanCode& sc = keyCodes(aSC, nr);
    // KeyboardScanCodeSet leaves the Shift and Alt rows at zero, so modifier keys get no cap.
    if (sc.key == 0) return {};
    // Standard ASCII shows no caps at all. Devanagari looks the cap up by the key's plain US
    // character, and Polish takes the key's own character for the modifier state, e.g. ą for a
    // with Alt.
    switch (cbCharset->currentIndex()) {
    case DevanagariIndia: return getDevanagari_(sc.key, control);
    case Polskie: {
        const char16_t c = keyCharacter(sc, control);
        return c ? QString(QChar(c)) : QString();
    }
    default: return {};
    }
}

void TFormKeyboard::KeyDrawing(std::uint8_t control) {
    if (bmpSrc.isNull()) return;  // only while the dialog is open
    // Starting again from the blank picture drops the previous caps, marks and hover frame.
    copyPicture(bmp, bmpSrc);
    const int charset = cbCharset->currentIndex();
    // Standard ASCII shows the blank picture unchanged.
    if (charset == Polskie || charset == DevanagariIndia) {
        QPainter p(&bmp);
        p.setFont(capFont(charset));
        p.setPen(kCapColor);
        const QFontMetrics fm = p.fontMetrics();
        for (int nr = 1; nr <= kKeyCount; ++nr) {
            const QString cap = KeyCap(nr, control);
            if (cap.isEmpty()) continue;
            const tkb& k = keyRect(kb, nr);
            // Centres the cap in the key: on key 2 (x 77 to 131), a cap 10 pixels wide starts at
            // 77 + (54 - 10) / 2 = 99. Here y is the top of the text box, so the baseline is y
            // plus the ascent.
            const int x = k.sx + (k.ex - k.sx - fm.horizontalAdvance(cap)) / 2;
            const int y = k.sy + (k.ey - k.sy - fm.height()) / 2;
            p.drawText(QPoint(x, y + fm.ascent()), cap);
        }
    }
    // The shown picture is overwritten, so KeyPressed has to run afterwards to put the marks back.
    copyPicture(Img->picture(), bmp);
    Img->update();
}

void TFormKeyboard::KeyPressed() {
    if (bmpSrc.isNull()) return;  // only while the dialog is open, right after KeyDrawing
    QImage& pic = Img->picture();
    // Marks go onto the shown picture itself. Inverting a key twice would restore it, so this runs
    // once after each KeyDrawing.
    auto mark = [&](std::initializer_list<int> inverted, std::initializer_list<int> framed) {
        for (int nr : inverted) invertKey(pic, keyRect(kb, nr));
        for (int nr : framed) drawKeyFrames(pic, keyRect(kb, nr));
    };
    // Both Alt keys, or both Shift keys, are marked together, whichever one was clicked.
    if (input.AltPress) mark({kLeftAltKey, kRightAltKey}, {kLeftAltKey, kRightAltKey});
    if (input.ShiftPress) mark({kRightShiftKey, kLeftShiftKey}, {kLeftShiftKey, kRightShiftKey});
    // Key_Press keeps the selected key unmarked until a character key has first been selected.
    if (input.Key_Press && input.KeyNr >= 1 && input.KeyNr <= kKeyCount) mark({input.KeyNr}, {input.KeyNr});
    Img->update();
}

void TFormKeyboard::fullRedraw() {
    // input.modifiers() is 2 x Shift + Alt, e.g. 3 with both toggles on.
    KeyDrawing(input.modifiers());
    KeyPressed();
}

void TFormKeyboard::syncCheckBoxes() {
    // Set from code: the click handlers do not run.
    cbShift->setChecked(input.ShiftPress);
    cbAlt->setChecked(input.AltPress);
}

void TFormKeyboard::btnOKClick() {
    // close() ends the exec in ShowModals, which then returns this flag.
    Keyboard_Close = true;
    close();
}

void TFormKeyboard::btnCancelClick() {
    Keyboard_Close = false;
    close();
}

void TFormKeyboard::cbShiftClick() {
    // Here the check box is the source; the marks on the picture follow from input.
    input.ShiftPress = cbShift->isChecked();
    fullRedraw();
}

void TFormKeyboard::cbAltClick() {
    input.AltPress = cbAlt->isChecked();
    fullRedraw();
}

void TFormKeyboard::cbCharsetChange() { fullRedraw(); }

void TFormKeyboard::ImgMouseDown(int x, int y) {
    // A hit may have toggled Shift or Alt, so the check boxes are updated after the redraw.
    if (!keyboardMouseDown(input, kb, x, y)) return;
    fullRedraw();
    syncCheckBoxes();
}

void TFormKeyboard::ImgMouseUp(int x, int y) {
    if (!keyboardMouseUp(input, kb, x, y)) return;
    fullRedraw();
    // Releasing on Shift or Alt leaves KeyNr unchanged, so the read-outs show the last selected
    // key again. keyboardMouseUp keeps KeyNr within 1..52, so keyRect is always valid here.
    const char16_t key = keyRect(kb, input.KeyNr).key;
    // The sign is the key's plain US character; its scan code is the usage ID whatever modifiers
    // are on, e.g. 4 for a.
    edSign->setText(QString(QChar(key)));
    edScanCode->setText(QString::number(ScanCode(aSC, key, input.modifiers())));
}

void TFormKeyboard::ImgMouseMove(int x, int y) {
    const HoverResult r = keyboardMouseMove(input, kb, x, y);
    if (r.step == HoverStep::None) return;
    fullRedraw();
    // RemoveFrame needs only the redraw; DrawFrame draws the frame over the fresh picture.
    if (r.step == HoverStep::DrawFrame) {
        drawHoverFrame(Img->picture(), keyRect(kb, r.key));
        Img->update();
        syncCheckBoxes();
    }
}

}  // namespace vorn
