/*
 * Builds the About dialog in code: a grey top band, a 200-pixel drawn panel with three large
 * centred title lines, a stretching drawn panel holding the word-wrapped lower text, and a black
 * bottom band with the single ok button. Every showing sets the lower text and centres the box on
 * the primary screen. A flag raised only inside the button's handler decides whether a close event
 * is accepted, and reject does nothing, so the button is the one way out.
 */
#include "app/forminfo.h"

#include "app/appinfo.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QScreen>
#include <QVBoxLayout>

namespace vorn {

namespace {

// A panel with a drawn picture behind its labels: a dark field with soft LED-like dots.
class PicturePanel : public QWidget {
public:
    PicturePanel(QColor glow, QWidget* parent) : QWidget(parent), glow_(glow) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // A vertical gradient from dark blue-grey at the top to near black at the bottom fills the
        // whole panel first.
        QLinearGradient bg(0, 0, 0, height());
        bg.setColorAt(0, QColor(0x10, 0x10, 0x18));
        bg.setColorAt(1, QColor(0x02, 0x02, 0x06));
        p.fillRect(rect(), bg);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Dot centres start at 7 pixels and repeat every 14, so each dot of radius 3 sits in its
        // own 14 by 14 cell.
        constexpr int pitch = 14;
        for (int y = pitch / 2; y < height(); y += pitch)
            for (int x = pitch / 2; x < width(); x += pitch) {
                QColor c = glow_;
                // Alpha varies with position between 20 and 59: at x = 7, y = 7 the sum is 49 + 91
                // = 140, 140 % 40 = 20, so alpha is 40.
                c.setAlpha(20 + ((x * 7 + y * 13) % 40));
                p.setBrush(c);
                p.drawEllipse(QPoint(x, y), 3, 3);
            }
    }

private:
    QColor glow_;
};

QWidget* band(int height, QColor color, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setFixedHeight(height);
    // Without auto-fill the palette's Window colour would not be painted behind the band.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    return w;
}

QLabel* label(const QString& text, const QString& family, int pixelSize, bool bold, QColor color, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    // Plain text keeps any text passed in from being read as rich text.
    l->setTextFormat(Qt::PlainText);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

}  // namespace

QString aboutText() {
    return QStringLiteral("Editor of fonts, logos and animations\nfor Vorn LED display controllers\n\n"
                          "www.tesmira.example");
}

TFormInfo::TFormInfo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Informacja"));
    setModal(true);
    setFixedSize(398, 656);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band(55, QColor(0x18, 0x18, 0x18), this));

    auto* top = new PicturePanel(QColor(0x00, 0xC0, 0xFF), this);
    top->setFixedHeight(200);
    auto* topLayout = new QVBoxLayout(top);
    const QString trebuchet = QStringLiteral("Trebuchet MS");
    topLayout->addWidget(label(QStringLiteral("Tesmira"), trebuchet, 40, true, QColor(0x00, 0xFF, 0xFF), top));
    topLayout->addWidget(label(QStringLiteral("Vorn Manager"), trebuchet, 40, true, QColor(0x00, 0xFF, 0x00), top));
    topLayout->addWidget(label(aboutVersionText(), trebuchet, 40, true, QColor(0xFF, 0x00, 0x00), top));
    layout->addWidget(top);

    auto* lower = new PicturePanel(QColor(0xFF, 0x30, 0x30), this);
    auto* lowerLayout = new QVBoxLayout(lower);
    // Created empty; FormShow fills it each time the dialog is shown.
    labelDown = label(QString(), QStringLiteral("Arial Narrow"), 19, false, QColor(0xFF, 0xFF, 0x00), lower);
    labelDown->setObjectName(QStringLiteral("labelDown"));
    labelDown->setWordWrap(true);
    lowerLayout->addWidget(labelDown);
    // Stretch 1 gives this panel all height the fixed parts leave: 656 - 55 - 200 - 53 = 348
    // pixels.
    layout->addWidget(lower, 1);

    QWidget* bottom = band(53, Qt::black, this);
    auto* bottomLayout = new QHBoxLayout(bottom);
    btnWyslij = new QPushButton(QStringLiteral("ok"), bottom);
    btnWyslij->setObjectName(QStringLiteral("btnWyslij"));
    btnWyslij->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; border: 1px solid #668; border-radius: 6px; padding: 6px 28px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #8899bb, stop:0.5 #334466, stop:1 #112233); }"
        "QPushButton:pressed { background: #223355; }"));
    bottomLayout->addStretch();
    bottomLayout->addWidget(btnWyslij);
    bottomLayout->addStretch();
    layout->addWidget(bottom);

    connect(btnWyslij, &QPushButton::clicked, this, &TFormInfo::btnWyslijClick);
}

void TFormInfo::FormShow() { labelDown->setText(aboutText()); }

void TFormInfo::showEvent(QShowEvent* event) {
    FormShow();
    // Without a primary screen the dialog stays where it was placed.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    QDialog::showEvent(event);
}

void TFormInfo::btnWyslijClick() {
    // closing_ is true only while accept() runs, so a close event that arrives during accepting
    // passes, while any other close attempt is ignored.
    closing_ = true;
    accept();
    closing_ = false;
}

void TFormInfo::closeEvent(QCloseEvent* event) {
    if (closing_)
        event->accept();
    else
        event->ignore();
}

// The empty body keeps every reject path from hiding the dialog or setting a result.
void TFormInfo::reject() {}

}  // namespace vorn
