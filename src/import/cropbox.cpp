/*
 * Holds the crop box's geometry and mouse logic in picture pixels, free of any widget. start()
 * turns crop mode on and sets the selection; press() marks the handles under the pointer; move()
 * either drags, shifting the whole box when no handle is caught or only the caught edges
 * otherwise, or reports a hover cursor. release() clears the catches, and finish() hands back the
 * selection and adds its corner to the offsets. Every change to aRect is followed by DrawBox(), so
 * layoutBox keeps the frames and handles in step with it.
 */
#include "import/cropbox.h"

#include "image/bitmap.h"
#include "image/extended.h"

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

// Far beyond any picture side, so that sums of positions and steps cannot overflow.
constexpr float kPositionBound = float(1 << 29);

// Adds four one-pixel strips along the inside of r (top row, bottom row, left column, right
// column), so the corners are filled twice; a rect with no width or height adds nothing.
void addFrame(std::vector<BoxStroke>& out, const BoxRect& r, TColor c) {
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    out.push_back({{r.Left, r.Top, r.Right, r.Top + 1}, c});
    out.push_back({{r.Left, r.Bottom - 1, r.Right, r.Bottom}, c});
    out.push_back({{r.Left, r.Top, r.Left + 1, r.Bottom}, c});
    out.push_back({{r.Right - 1, r.Top, r.Right, r.Bottom}, c});
}

// The whole box along one axis, wherever the pointer is; a step that would pass the bound is
// dropped whole, so the box keeps one pixel off the picture's edges.
void shiftSpan(int& lo, int& hi, int step, int limit) {
    // Both tests are strict: with lo 3, a step of -3 would reach 0 and is dropped, while -2 moves
    // the box to lo 1.
    const int len = hi - lo;
    if (step < 0 && lo + step > 0) {
        lo += step;
        hi = lo + len;
    }
    if (step > 0 && limit > hi + step) {
        hi += step;
        lo = hi - len;
    }
}

// Caught edges along one axis reach the picture's edges and keep the selection at least
// kMinSide pixels.
void dragEdges(int& lo, int& hi, int step, int limit, bool loCaught, bool hiCaught) {
    if (step == 0) return;
    // lo is clamped to 0 first, then to hi - kMinSide, so the minimum side wins: with lo 2, hi 10
    // and step +5, lo becomes min(7, 3) = 3. hi is then checked against the already moved lo.
    if (loCaught) lo = std::min(std::max(lo + step, 0), hi - CropBox::kMinSide);
    if (hiCaught) hi = std::max(std::min(hi + step, limit), lo + CropBox::kMinSide);
}

int mapAxis(int viewLen, int pictureLen, int pos) {
    if (pictureLen <= 0) return 0;
    // A zero or NaN scale fails the check below. The quotient is clamped before the int conversion
    // so that it cannot overflow; a tie such as 1.5 rounds to 2.
    const float scale = storedQuotient<float>(viewLen, pictureLen);
    if (!(scale > 0)) return 0;  // a view shrunk to nothing
    const float r = storedQuotient<float>(pos, scale);
    return int(std::nearbyint(std::clamp(r, -kPositionBound, kPositionBound)));
}

}  // namespace

void layoutBox(tBox& box, int spriteSize) {
    const BoxRect& a = box.aRect;
    // With spriteSize 3 and aRect.Left 10, left is 6, so SpriteLeft covers 6..12, centred on
    // column 9, the middle frame's. SpriteRight moved by aW + 1 is centred on the middle frame's
    // right column in the same way.
    box.oRect = a.grown(1);
    box.ooRect = box.oRect.grown(1);
    const int aW = a.width(), aH = a.height(), side = 2 * spriteSize + 1;
    const int left = a.Left - 1 - spriteSize, top = a.Top - 1 - spriteSize;
    box.SpriteLeft = {left, a.Top + aH / 2 - spriteSize, left + side, a.Top + aH / 2 - spriteSize + side};
    box.SpriteTop = {a.Left + aW / 2 - spriteSize, top, a.Left + aW / 2 - spriteSize + side, top + side};
    box.SpriteRight = box.SpriteLeft.moved(aW + 1, 0);
    box.SpriteBottom = box.SpriteTop.moved(0, aH + 1);
}

std::vector<BoxStroke> boxStrokes(const tBox& box) {
    // Later strokes cover earlier ones, so the handles' outlines stay visible over the caught
    // fill.
    std::vector<BoxStroke> out;
    addFrame(out, box.ooRect, kBoxDark);
    addFrame(out, box.oRect, kBoxLight);
    addFrame(out, box.aRect, kBoxDark);
    const BoxRect sprites[] = {box.SpriteLeft, box.SpriteTop, box.SpriteRight, box.SpriteBottom};
    for (const BoxRect& s : sprites) out.push_back({s, kBoxHandle});
    const std::pair<const BoxRect*, bool> caught[] = {{&box.SpriteLeft, box.SpriteLeftCatch},
                                                      {&box.SpriteRight, box.SpriteRightCatch},
                                                      {&box.SpriteTop, box.SpriteTopCatch},
                                                      {&box.SpriteBottom, box.SpriteBottomCatch}};
    for (const auto& [s, on] : caught)
        if (on) out.push_back({*s, kBoxCaught});
    for (const BoxRect& s : sprites) addFrame(out, s, kBoxLight);
    return out;
}

void paintStrokes(QImage& picture, const std::vector<BoxStroke>& strokes) {
    for (const BoxStroke& s : strokes) {
        // Each stroke is clipped on its own; one lying wholly outside the picture gives empty
        // loops.
        const int x0 = std::max(s.rect.Left, 0), x1 = std::min(s.rect.Right, picture.width());
        const int y0 = std::max(s.rect.Top, 0), y1 = std::min(s.rect.Bottom, picture.height());
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) setPixel(picture, x, y, s.colour);
    }
}

QPoint mapToPicture(QSize view, QSize picture, QPoint pos) {
    return {mapAxis(view.width(), picture.width(), pos.x()), mapAxis(view.height(), picture.height(), pos.y())};
}

void CropBox::setSpriteSize(int spriteSize) {
    // Relayout happens only in crop mode; otherwise the next start() lays the box out.
    spriteSize_ = std::max(spriteSize, kSpriteSize);
    if (cropEdit_) DrawBox();
}

void CropBox::Update_BOX(QSize picture) {
    // Crop mode, the catches and the layout are left as they are.
    Box_.aRect = {0, 0, picture.width(), picture.height()};
    Box_.LastX = Box_.LastY = 0;
    Box_.offsetX = Box_.offsetY = 0;
}

bool CropBox::start(QSize picture) {
    // picture_ is recorded even when the picture is too small. At the 31 x 15 minimum, the 4-pixel
    // inset leaves 23 x 7, exactly kMinSide high.
    cropEdit_ = true;
    picture_ = picture;
    if (picture.height() < kMinHeight || picture.width() < kMinWidth) {
        cropEdit_ = false;
        return false;
    }
    // Clears catches left over from an earlier session.
    Box_.SpriteLeftCatch = Box_.SpriteRightCatch = Box_.SpriteTopCatch = Box_.SpriteBottomCatch = false;
    Box_.aRect = {4, 4, picture.width() - 4, picture.height() - 4};
    DrawBox();
    return true;
}

BoxRect CropBox::finish() {
    cropEdit_ = false;
    // The offsets add up over successive cuts, so after two crops they still locate the current
    // picture in the first one.
    Box_.offsetX += Box_.aRect.Left;
    Box_.offsetY += Box_.aRect.Top;
    return Box_.aRect;
}

void CropBox::press(int mx, int my, bool leftButton) {
    if (!cropEdit_ || !leftButton) return;
    // Overlapping handles of a small box are caught together.
    if (Box_.SpriteLeft.hits(mx, my)) Box_.SpriteLeftCatch = true;
    if (Box_.SpriteRight.hits(mx, my)) Box_.SpriteRightCatch = true;
    if (Box_.SpriteTop.hits(mx, my)) Box_.SpriteTopCatch = true;
    if (Box_.SpriteBottom.hits(mx, my)) Box_.SpriteBottomCatch = true;
    DrawBox();
}

void CropBox::release() {
    if (!cropEdit_) return;
    Box_.SpriteLeftCatch = Box_.SpriteRightCatch = Box_.SpriteTopCatch = Box_.SpriteBottomCatch = false;
    DrawBox();
}

std::optional<CropCursor> CropBox::move(int mx, int my, bool exactlyLeft) {
    std::optional<CropCursor> cursor;
    if (cropEdit_) {
        // The drag step is the difference from the previous move's position. LastX and LastY are
        // updated outside crop mode too, so a later drag starts from a current base.
        if (exactlyLeft) {
            drag(mx - Box_.LastX, my - Box_.LastY);
            DrawBox();
        } else {
            cursor = hover(mx, my);
        }
    }
    Box_.LastX = mx;
    Box_.LastY = my;
    return cursor;
}

void CropBox::drag(int sx, int sy) {
    BoxRect& a = Box_.aRect;
    const tBox& b = Box_;
    // With no handle caught, dragEdges below does nothing, since both of its flags are false.
    if (!(b.SpriteLeftCatch || b.SpriteRightCatch || b.SpriteTopCatch || b.SpriteBottomCatch)) {
        shiftSpan(a.Left, a.Right, sx, picture_.width());
        shiftSpan(a.Top, a.Bottom, sy, picture_.height());
    }
    dragEdges(a.Left, a.Right, sx, picture_.width(), b.SpriteLeftCatch, b.SpriteRightCatch);
    dragEdges(a.Top, a.Bottom, sy, picture_.height(), b.SpriteTopCatch, b.SpriteBottomCatch);
}

CropCursor CropBox::hover(int mx, int my) const {
    CropCursor c = CropCursor::Default;
    // Later tests win: a handle beats the inside, and top or bottom beats left or right where they
    // overlap.
    if (Box_.aRect.hits(mx, my)) c = CropCursor::SizeAll;
    if (Box_.SpriteLeft.hits(mx, my) || Box_.SpriteRight.hits(mx, my)) c = CropCursor::SizeWE;
    if (Box_.SpriteTop.hits(mx, my) || Box_.SpriteBottom.hits(mx, my)) c = CropCursor::SizeNS;
    return c;
}

}  // namespace vorn
