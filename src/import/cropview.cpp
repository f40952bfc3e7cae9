/*
 * Shows a picture scaled to the widget and, in crop mode, paints a CropBox over it. Mouse
 * positions are mapped to picture pixels and fed to the box, and each move in crop mode emits the
 * selection's size. The scaled view is kept in cache_: setPicture and setTransparentColour drop
 * it, and scaledPicture rebuilds it when its size no longer matches the widget. letGoOfPicture
 * keeps only the view and frees the full picture, which takeBackPicture later restores.
 * updateSpriteSize has to follow any change of widget or picture size.
 */
#include "import/cropview.h"

#include "editors/pixeleditor.h"
#include "image/bitmap.h"
#include "import/sourceview.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorn {
namespace {

constexpr QRgb kTransparentRgb = 0xFF563412;  // the transparent colour 0x123456 as QRgb

Qt::CursorShape shapeOf(CropCursor c) {
    switch (c) {
    case CropCursor::SizeAll: return Qt::SizeAllCursor;
    case CropCursor::SizeWE: return Qt::SizeHorCursor;
    case CropCursor::SizeNS: return Qt::SizeVerCursor;
    case CropCursor::Default: break;
    }
    return Qt::ArrowCursor;
}

// The 64-bit product cannot overflow before the division, which truncates; from must not be zero,
// which paintBox ensures by returning for an empty picture. For example, scaled(10, 200, 400) is
// 5.
int scaled(int v, int to, int from) { return int(std::int64_t(v) * to / from); }

}  // namespace

CropView::CropView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImageImport"));
    setAccessibleName(QStringLiteral("Source picture"));
    setToolTip(QStringLiteral("Select by mouse a picture fragment to copy"));
    setMouseTracking(true);  // hovering sets the cursor in crop mode
}

// The cache is dropped so the next paint rescales; the handle size follows the new picture width.
void CropView::setPicture(const QImage& picture) {
    picture_ = picture;
    pictureSize_ = picture.size();
    cache_ = QImage();
    updateSpriteSize();
    update();
}

// A ready view is set after setPicture cleared the cache, and it is used only while its size
// equals the widget's.
void CropView::setPicture(const QImage& picture, const QImage& view) {
    setPicture(picture);
    cache_ = view;
}

void CropView::letGoOfPicture() {
    // The view is built while the picture still exists. Afterwards scaledPicture returns the cache
    // as it is, even when the widget's size differs.
    scaledPicture();
    picture_ = QImage();
}

void CropView::takeBackPicture(const QImage& picture) {
    // The view is copied first because setPicture clears cache_.
    QImage view = cache_;
    const bool same = picture.size() == pictureSize_;
    setPicture(picture);
    if (same) cache_ = std::move(view);  // remade at the next paint if the view was resized meanwhile
}

void CropView::setTransparentColour(bool on) {
    transparent_ = on;
    cache_ = QImage();
    update();
}

bool CropView::startCrop() {
    updateSpriteSize();  // a hidden view is resized without resize events
    // pictureSize_ is used rather than picture_, so cropping also works after letGoOfPicture.
    const bool started = crop_.start(pictureSize_);
    update();
    return started;
}

BoxRect CropView::finishCrop() {
    const BoxRect cut = crop_.finish();
    unsetCursor();
    update();
    return cut;
}

void CropView::InitCropPicture() {
    crop_.InitCropPicture();
    unsetCursor();
    update();
}

QPoint CropView::toPicture(int X, int Y) const { return mapToPicture(size(), pictureSize_, {X, Y}); }

void CropView::ImageImportMouseDown(Qt::MouseButton Button, const MouseState&, int X, int Y) {
    if (!crop_.cropEdit()) return;
    const QPoint m = toPicture(X, Y);
    crop_.press(m.x(), m.y(), Button == Qt::LeftButton);
    update();
}

// move() runs outside crop mode too, so the last position follows the pointer; it returns no
// cursor there, so the cursor stays.
void CropView::ImageImportMouseMove(const MouseState& Shift, int X, int Y) {
    const QPoint m = toPicture(X, Y);
    const bool cropping = crop_.cropEdit();
    if (const auto cursor = crop_.move(m.x(), m.y(), exactlyLeft(Shift))) setCursor(shapeOf(*cursor));
    if (!cropping) return;
    update();
    const BoxRect& a = crop_.box().aRect;
    emit selectionSized(a.width(), a.height());
}

void CropView::ImageImportMouseUp(Qt::MouseButton, const MouseState&, int, int) {
    if (!crop_.cropEdit()) return;
    crop_.release();
    update();
}

void CropView::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    ImageImportMouseDown(e->button(), stateOf(e), p.x(), p.y());
}

void CropView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    ImageImportMouseMove(stateOf(e), p.x(), p.y());
}

void CropView::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    ImageImportMouseUp(e->button(), stateOf(e), p.x(), p.y());
}

void CropView::resizeEvent(QResizeEvent*) {
    // Only a mismatched cache is dropped; the next paint rebuilds it.
    if (cache_.size() != size()) cache_ = QImage();
    updateSpriteSize();
}

// A reduced view keeps its handles about seven view pixels wide, so they can still be caught.
void CropView::updateSpriteSize() {
    const int vw = width(), pw = pictureSize_.width();
    // The divisor is picture width over view width, rounded half up: 400 over 150 gives (400 + 75)
    // / 150 = 3, so handles are 9 picture pixels. A zero or not smaller view gives 1.
    const int divisor = vw > 0 && vw < pw ? (pw + vw / 2) / vw : 1;
    crop_.setSpriteSize(CropBox::kSpriteSize * divisor);
}

QImage CropView::viewOf(const QImage& picture, QSize size, bool transparent, const Progress& progress) {
    // After conversion to ARGB32 each pixel compares as a QRgb, and a match becomes 0, fully
    // transparent.
    QImage view = scaledView(picture, size, progress);
    if (transparent && !view.isNull()) {
        view = view.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < view.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(view.scanLine(y));
            for (int x = 0; x < view.width(); ++x)
                if (row[x] == kTransparentRgb) row[x] = 0;
        }
    }
    return view;
}

const QImage& CropView::scaledPicture() const {
    // A zero-sized widget or a null picture returns the cache unchanged, possibly empty or stale.
    if (cache_.size() == size() || width() <= 0 || height() <= 0 || picture_.isNull()) return cache_;
    cache_ = viewOf(picture_, size(), transparent_);
    return cache_;
}

// An enlarged view shows the box as drawn in picture pixels, each one a block of view pixels;
// a reduced view draws the box around the reduced selection in view pixels, so that its
// one-pixel frames and its handles do not vanish.
void CropView::paintBox(QPainter& p) const {
    const QSize pic = crop_.picture();
    if (pic.isEmpty()) return;
    // Both sides must be at least the picture's; a view reduced on one axis only counts as reduced
    // and draws the whole box in view pixels.
    const bool enlarged = width() >= pic.width() && height() >= pic.height();
    tBox box = crop_.box();
    if (!enlarged) {
        BoxRect& a = box.aRect;
        a = {scaled(a.Left, width(), pic.width()), scaled(a.Top, height(), pic.height()),
             scaled(a.Right, width(), pic.width()), scaled(a.Bottom, height(), pic.height())};
        layoutBox(box, CropBox::kSpriteSize);
    }
    for (const BoxStroke& s : boxStrokes(box)) {
        BoxRect r = s.rect;
        if (enlarged)
            r = {scaled(r.Left, width(), pic.width()), scaled(r.Top, height(), pic.height()),
                 scaled(r.Right, width(), pic.width()), scaled(r.Bottom, height(), pic.height())};
        // Right and Bottom are exclusive, so width() and height() give the filled extent.
        p.fillRect(QRect(r.Left, r.Top, r.width(), r.height()), QColor::fromRgb(toQRgb(s.colour)));
    }
}

void CropView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, scaledPicture());
    if (crop_.cropEdit()) paintBox(p);
}

QImage CropView::rendered() const {
    // The transparent fill keeps the view's transparent pixels transparent in the result; the
    // painting matches paintEvent.
    QImage out(size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(0, 0, scaledPicture());
    if (crop_.cropEdit()) paintBox(p);
    return out;
}

}  // namespace vorn
