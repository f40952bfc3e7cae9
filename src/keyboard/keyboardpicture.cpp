/*
 * Draws the on-screen keyboard's blank picture from the key rectangles, then marks single keys on
 * an image: inversion, a light-grey rim, or a three-outline hover frame. copyPicture copies one
 * picture into another and reuses the destination's pixel buffer when the two have the same
 * layout. The outline functions write pixels one at a time instead of going through QPainter.
 * KeyboardPicture only shows the image that callers leave in picture(), and it forwards press,
 * release and move positions as signals.
 */
#include "keyboard/keyboardpicture.h"

#include "image/bitmap.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstring>

namespace vorn {

namespace {

constexpr QColor kBackground{0x80, 0x80, 0x80};  // the dialog's grey around the curved corners
constexpr QColor kBody{0xD6, 0xD6, 0xD6};
constexpr QColor kBodyEdge{0x9A, 0x9A, 0x9A};
constexpr QColor kKeySide{0xC8, 0xC8, 0xC8};
constexpr QColor kKeyEdge{0xA6, 0xA6, 0xA6};
constexpr QColor kLabel{0x50, 0x50, 0x50};

constexpr TColor kFramePen = 0xCECECE;
constexpr TColor kHoverOuterPen = 0x404090;
constexpr TColor kHoverPen = 0x0000F0;

void drawKey(QPainter& p, const tkb& k) {
    // The key face sits on a slightly darker base; both stay inside the key's rectangle.
    const QRectF base(k.sx + 0.5, k.sy + 0.5, k.ex - k.sx - 1, k.ey - k.sy - 1);
    p.setPen(QPen(kKeyEdge, 1));
    p.setBrush(kKeySide);
    p.drawRoundedRect(base, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The bottom inset is two pixels larger than the others, so a strip of kKeySide shows below
    // the white face.
    p.drawRoundedRect(base.adjusted(1.5, 1.5, -1.5, -3.5), 5, 5);
}

void drawKeyWord(QPainter& p, const tkb& k, const QString& word, Qt::Alignment align) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(kLabel);
    // The label box is inset 8 pixels left and right, 4 at the top and 6 at the bottom: a 60 x 50
    // key gives a 44 x 40 box.
    p.drawText(QRect(k.sx + 8, k.sy + 4, k.ex - k.sx - 16, k.ey - k.sy - 10), int(align), word);
}

}  // namespace

QImage makeKeyboardPicture(const KeyRects& kb) {
    QImage img(kPictureWidth, kPictureHeight, kBitmapFormat);
    // The fill must come first: the corners outside the rounded body keep kBackground.
    img.fill(kBackground);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBodyEdge, 2));
    p.setBrush(kBody);
    // The body sits 3 pixels in from the left and right edges, 6 from the top and 4 from the
    // bottom.
    p.drawRoundedRect(QRectF(3, 6, kPictureWidth - 6, kPictureHeight - 10), 26, 26);
    // Keys are drawn after the body and labels after the keys, so the words land on the white
    // faces.
    for (const tkb& k : kb) drawKey(p, k);
    for (int nr : {kLeftShiftKey, kRightShiftKey})
        drawKeyWord(p, keyRect(kb, nr), QStringLiteral("shift"), Qt::AlignLeft | Qt::AlignBottom);
    for (int nr : {kLeftAltKey, kRightAltKey}) drawKeyWord(p, keyRect(kb, nr), QStringLiteral("ALT"), Qt::AlignCenter);
    return img;
}

void copyPicture(QImage& dst, const QImage& src) {
    // memcpy is only done when size, format and stride all match, so both images hold the same
    // number of bytes. Otherwise dst gets a deep copy of its own.
    if (dst.size() != src.size() || dst.format() != src.format() || dst.bytesPerLine() != src.bytesPerLine()) {
        dst = src.copy();
        return;
    }
    // Into the pixels dst already has: no new picture for every redraw.
    std::memcpy(dst.bits(), src.constBits(), static_cast<std::size_t>(src.sizeInBytes()));
}

void invertKey(QImage& img, const tkb& k) {
    // Clipping to the picture means a key partly outside is inverted only where visible; one
    // wholly outside gives an empty column or row range.
    const int x0 = std::max(k.sx, 0), x1 = std::min(k.ex, img.width());
    const int y0 = std::max(k.sy, 0), y1 = std::min(k.ey, img.height());
    if (img.format() != kBitmapFormat || x0 >= x1) return;
    for (int y = y0; y < y1; ++y) {
        uchar* row = img.scanLine(y);
        // Three bytes per pixel are assumed, so bytes 3*x0 up to 3*x1-1 are touched. Each byte v
        // becomes 255-v, so inverting the same key twice restores it.
        for (int i = 3 * x0; i < 3 * x1; ++i) row[i] = static_cast<uchar>(255 - row[i]);
    }
}

void roundRectOutline(QImage& img, int l, int t, int r, int b, TColor pen) {
    const int w = r - l, h = b - t;
    if (w < 2 || h < 2) return;
    // Drawn pixel by pixel: a painter's stroke costs far more than these few hundred pixels.
    const int rx = std::min(6, w / 2), ry = std::min(6, h / 2);
    auto inside = [rx, ry](int dx, int dy) {  // (dx, dy) counted from the corner of the box
        // Tests the pixel's centre against an ellipse centred at (rx, ry), scaled so the ellipse
        // has radius 1.
        const double x = (dx + 0.5 - rx) / rx, y = (dy + 0.5 - ry) / ry;
        return x * x + y * y <= 1.0;
    };
    // The straight runs stop rx columns (or ry rows) short of each end; the corner loop fills the
    // rest.
    for (int x = l + rx; x < r - rx; ++x) {
        setPixel(img, x, t, pen);
        setPixel(img, x, b - 1, pen);
    }
    for (int y = t + ry; y < b - ry; ++y) {
        setPixel(img, l, y, pen);
        setPixel(img, r - 1, y, pen);
    }
    for (int dy = 0; dy < ry; ++dy)
        for (int dx = 0; dx < rx; ++dx) {
            if (!inside(dx, dy)) continue;
            // A pixel inside the ellipse is kept only if its left or upper neighbour is outside.
            // With rx = ry = 6: (0,0) is outside; (0,5) is drawn; (1,5) is skipped because both
            // (0,5) and (1,4) are inside.
            if (dx > 0 && dy > 0 && inside(dx - 1, dy) && inside(dx, dy - 1)) continue;  // not on the rim
            // Each corner pixel is mirrored into all four corners.
            setPixel(img, l + dx, t + dy, pen);
            setPixel(img, r - 1 - dx, t + dy, pen);
            setPixel(img, l + dx, b - 1 - dy, pen);
            setPixel(img, r - 1 - dx, b - 1 - dy, pen);
        }
}

void drawKeyFrames(QImage& img, const tkb& k) {
    struct Grow {
        int a, b, c, d;
    };
    // a, b, c and d are how far the left, top, right and bottom edges move outward. For a key
    // 10,20,60,70, {1,1,2,2} gives the outline 9,19,62,72.
    constexpr Grow kFrames[7] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {1, 1, 2, 2},
                                 {2, 2, 1, 1}, {1, 2, 1, 2}, {2, 1, 2, 1}};
    for (const Grow& g : kFrames) roundRectOutline(img, k.sx - g.a, k.sy - g.b, k.ex + g.c, k.ey + g.d, kFramePen);
}

void drawHoverFrame(QImage& img, const tkb& k) {
    // The three outlines lie one pixel inside the key's edge, on it, and one pixel outside it; the
    // inner and outer ones use kHoverOuterPen.
    roundRectOutline(img, k.sx + 1, k.sy + 1, k.ex - 1, k.ey - 1, kHoverOuterPen);
    roundRectOutline(img, k.sx, k.sy, k.ex, k.ey, kHoverPen);
    roundRectOutline(img, k.sx - 1, k.sy - 1, k.ex + 1, k.ey + 1, kHoverOuterPen);
}

KeyboardPicture::KeyboardPicture(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Keyboard"));
    setAccessibleDescription(QStringLiteral("Click a key to see its character and scan code"));
    setCursor(Qt::PointingHandCursor);
    // Move signals are sent even while no button is held.
    setMouseTracking(true);
    // paintEvent covers the whole rectangle itself, so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void KeyboardPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    // With a null picture only the window colour is painted.
    if (!picture_.isNull()) p.drawImage(kPictureOffset, picture_);
}

void KeyboardPicture::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // The position is in widget coordinates and is not shifted by kPictureOffset.
    emit mouseDown(pos.x(), pos.y());
}

void KeyboardPicture::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    emit mouseUp(pos.x(), pos.y());
}

void KeyboardPicture::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    emit mouseMove(pos.x(), pos.y());
}

}  // namespace vorn
