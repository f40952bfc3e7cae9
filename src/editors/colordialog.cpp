/*
 * Builds the tool window that offers the LED colours of one colour mode as round swatches and
 * reports the one clicked. The dialog creates all eight swatches once. showModals shows only those
 * in its mode's bit mask, runs exec and then returns a colour. That is the colour of the clicked
 * swatch, which swatchMouseUp records before it closes the dialog, or the starting colour when the
 * window is closed any other way.
 */
#include "editors/colordialog.h"

#include "image/bitmap.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vorn {

namespace {

struct SwatchSpec {
    const char* name;
    const char* accessible;
    TColor color;
};
// TColor keeps red in the low byte and blue in the high byte, as red 0x0000FF and blue 0xFF0000
// show.
constexpr SwatchSpec kSwatches[8] = {
    {"sBlack", "Black", 0x000000},     {"sRed", "Red", 0x0000FF},       {"sGreen", "Green", 0x00FF00},
    {"sBlue", "Blue", 0xFF0000},       {"sYellow", "Yellow", 0x00FFFF}, {"sCyan", "Cyan", 0xFFFF00},
    {"sMagenta", "Magenta", 0xFF00FF}, {"sWhite", "White", 0xFFFFFF},
};

// Visible swatches per mode, bit i for swatch i of kSwatches; black is always shown.
constexpr unsigned kMonoSwatches = 0b00000001;  // black only: white, the lit colour, is not offered
constexpr unsigned kDualSwatches = 0b00010111;  // black, red, green, yellow
constexpr unsigned kColorSwatches = 0b11111111;

}  // namespace

ColorSwatch::ColorSwatch(TColor color, const QString& name, QWidget* parent) : QWidget(parent), color_(color) {
    setAccessibleName(name);
    setFixedSize(65, 57);
}

void ColorSwatch::setColor(TColor c) {
    color_ = c;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(QColor::fromRgb(toQRgb(color_)));
    // The circle's diameter is the smaller side less one, so the pen outline stays inside the
    // widget; on 65 x 57 the diameter is 56, drawn from (4, 0).
    const int d = std::min(width(), height()) - 1;
    p.drawEllipse(QRect((width() - d) / 2, (height() - d) / 2, d, d));
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent*) { emit released(); }

TFormColor::TFormColor(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FormColor"));
    setWindowTitle(QStringLiteral("Color"));

    group = new QGroupBox(QStringLiteral("Please click on any color"), this);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);
    for (int i = 0; i < 8; ++i) {
        auto* s = new ColorSwatch(kSwatches[i].color, QLatin1String(kSwatches[i].accessible), group);
        s->setObjectName(QLatin1String(kSwatches[i].name));
        row->addWidget(s);
        // Each swatch's released signal carries its own pointer into the lambda, so one handler
        // serves all eight swatches.
        connect(s, &ColorSwatch::released, this, [this, s] { swatchMouseUp(s); });
        swatches_[i] = s;
    }
    row->addStretch();  // packed from the left: a hidden swatch leaves no gap
    sBlack = swatches_[0];
    sRed = swatches_[1];
    sGreen = swatches_[2];
    sBlue = swatches_[3];
    sYellow = swatches_[4];
    sCyan = swatches_[5];
    sMagenta = swatches_[6];
    sWhite = swatches_[7];

    PanelDolny = new QWidget(this);
    auto* bottom = new QHBoxLayout(PanelDolny);
    sChoice = new ColorSwatch(0, QStringLiteral("Choice"), PanelDolny);
    lChoiced = new QLabel(QStringLiteral("Choiced"), PanelDolny);
    bottom->addWidget(sChoice);
    bottom->addWidget(lChoiced);
    PanelDolny->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);
    layout->addWidget(PanelDolny);
    resize(528, 91);
}

TColor TFormColor::ShowModalsMono(TColor color) { return showModals(color, kMonoSwatches); }
TColor TFormColor::ShowModalsDual(TColor color) { return showModals(color, kDualSwatches); }
TColor TFormColor::ShowModalsColor(TColor color) { return showModals(color, kColorSwatches); }

TColor TFormColor::showModals(TColor color, unsigned visibleMask) {
    // Every swatch is set either way, so swatches hidden by an earlier call are shown again when
    // needed; with the dual mask 0b00010111, swatches 0, 1, 2 and 4 are visible.
    for (int i = 0; i < 8; ++i) swatches_[i]->setVisible(visibleMask & (1u << i));
    StartColor = color;
    sChoice->setColor(color);
    // Cleared before exec so that closing the window without a click returns StartColor, and not a
    // choice left over from an earlier opening.
    chosen_ = false;
    exec();
    return chosen_ ? ChoiceColor : StartColor;
}

void TFormColor::swatchMouseUp(ColorSwatch* s) {
    ChoiceColor = s->color();
    sChoice->setColor(ChoiceColor);
    chosen_ = true;
    accept();
}

}  // namespace vorn
