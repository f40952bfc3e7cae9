// The crop box of the import dialogs: a selection over the source picture with a drag handle
// on each side, moved and sized by the mouse in picture pixels. Widget-free: a view maps its
// mouse positions with mapToPicture, feeds press, move and release, paints boxStrokes() over
// the picture, and replaces its picture by the area finish() returns.
//
// Both import dialogs use it. The picture dialog ignores the offsets. The GIF dialog calls
// Update_BOX when it opens and after every load (so aRect spans the whole frame while crop
// mode is off), reads aRect's size and offsetX/offsetY as the area it copies out of every
// full frame, and stops its preview timer before each toggle. Messages and label texts are
// the dialogs' own.
#pragma once

#include "image/records.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <optional>
#include <vector>

namespace vorn {

// Left, Top, Right, Bottom in source-picture pixels; Right and Bottom exclusive.
struct BoxRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int width() const { return Right - Left; }
    int height() const { return Bottom - Top; }
    // The handles' hit test: both edges included, so a 7-pixel handle reacts on 8 x 8 pixels.
    bool hits(int x, int y) const { return Left <= x && x <= Right && Top <= y && y <= Bottom; }
    BoxRect grown(int d) const { return {Left - d, Top - d, Right + d, Bottom + d}; }
    BoxRect moved(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    friend bool operator==(const BoxRect&, const BoxRect&) = default;
};

// The box geometry and drag state.
struct tBox {
    BoxRect oRect;   // aRect grown by 1 (middle frame)
    BoxRect ooRect;  // oRect grown by 1 (outer frame)
    BoxRect aRect;   // the selection
    BoxRect SpriteLeft, SpriteRight, SpriteTop, SpriteBottom;
    bool SpriteLeftCatch = false, SpriteRightCatch = false, SpriteTopCatch = false, SpriteBottomCatch = false;
    int LastX = 0, LastY = 0;      // the last mouse position, in picture pixels
    int offsetX = 0, offsetY = 0;  // where the current picture begins in the full one (sum of the cuts)
};

enum class CropCursor { Default, SizeAll, SizeWE, SizeNS };

// One filled rectangle of the box's drawing.
struct BoxStroke {
    BoxRect rect;
    TColor colour;
};

// Box colours (0x00BBGGRR).
constexpr TColor kBoxDark = 0x112233;    // outer and inner frames
constexpr TColor kBoxLight = 0xDDEEFF;   // middle frame, handle outlines
constexpr TColor kBoxHandle = 0x778899;  // handle fill
constexpr TColor kBoxCaught = 0x00FF00;  // fill of a handle being dragged

// Frames and handles around box.aRect; handles are 2 x spriteSize + 1 pixels square, each
// centred on the middle frame's line on its side.
void layoutBox(tBox& box, int spriteSize);
// The drawing of a laid-out box, in painting order: the three frames, the handles, the
// caught handles' fill, the handles' outlines. Frames come as their four one-pixel lines.
std::vector<BoxStroke> boxStrokes(const tBox& box);
// Paints strokes into a picture in its own pixels, clipped to it.
void paintStrokes(QImage& picture, const std::vector<BoxStroke>& strokes);

// A view position to the nearest picture-pixel boundary: the scale view / picture and the
// position over it in single precision, rounded half to even (so with a view four times
// enlarged, view columns 0..2 give 0 and column 3 gives 1).
QPoint mapToPicture(QSize view, QSize picture, QPoint pos);

class CropBox {
public:
    static constexpr int kSpriteSize = 3;
    // The smallest picture that can be cropped, and the narrowest selection.
    static constexpr int kMinWidth = 31;
    static constexpr int kMinHeight = 15;
    static constexpr int kMinSide = 7;

    bool cropEdit() const { return cropEdit_; }
    const tBox& box() const { return Box_; }
    // The size of the picture being cropped (the clean picture's), fixed by start().
    QSize picture() const { return picture_; }

    // Handle size in picture pixels: kSpriteSize for a view that does not reduce the picture;
    // a reducing view makes its handles that many view pixels instead.
    void setSpriteSize(int spriteSize);
    int spriteSize() const { return spriteSize_; }

    // Crop mode off; the selection stays as it is.
    void InitCropPicture() { cropEdit_ = false; }
    // Selection := the whole picture; last position and offsets 0.
    void Update_BOX(QSize picture);

    // Start of the toggle: crop mode on with the selection 4 pixels inside the picture's
    // edges. False, with crop mode off, when the picture is below 31 x 15.
    bool start(QSize picture);
    // End of the toggle: crop mode off; returns the selection, the area to cut out, and moves
    // the offsets by its top-left corner. The selection keeps its values.
    BoxRect finish();

    // Mouse handlers, positions in picture pixels (mapToPicture).
    void press(int mx, int my, bool leftButton);
    void release();
    // A drag with exactly the left button held moves the box or the caught edges; anything
    // else is a hover, which returns the cursor to show. The last position follows either way.
    std::optional<CropCursor> move(int mx, int my, bool exactlyLeft);

private:
    void drag(int sx, int sy);
    CropCursor hover(int mx, int my) const;
    void DrawBox() { layoutBox(Box_, spriteSize_); }

    bool cropEdit_ = false;
    tBox Box_;
    QSize picture_;
    int spriteSize_ = kSpriteSize;
};

}  // namespace vorn
