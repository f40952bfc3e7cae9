// Codecs between the logo and animation slots of the active image and 24-bit pictures.
// Each dispatches on the colour mode and does nothing while the stored mode names none,
// for an unknown slot or frame.
#pragma once

#include "image/flashstate.h"

#include <QImage>

namespace vorn {

// Renders logo slot nr into bmp, which becomes sizeX x sizeY (clamped to 128 x 64).
void LogoMakeBitmap(const FlashState& s, QImage& bmp, int nr);
// Packs the 128 x 64 area of bmp into logo slot nr; pixels outside bmp pack as lit.
void LogoMakeRAW(FlashState& s, const QImage& bmp, int nr);
// Renders frame `frame` of animation slot nr into bmp (sizeX x sizeY, clamped to 64 x 32).
void AnimMakeBitmap(const FlashState& s, QImage& bmp, int nr, int frame);
// Packs the 64 x 32 area of bmp into frame `frame` of animation slot nr.
void AnimMakeRAW(FlashState& s, const QImage& bmp, int nr, int frame);

// Packs the 64 x 32 area of bmp into frame `frame` (0..49) of an animation record of the mode
// its type belongs to, a slot or a staging copy; the header bytes are not touched.
void packAnimFrame(sanim& rec, const QImage& bmp, int frame, const tVornMask& mask);
void packAnimFrame(sanimdual& rec, const QImage& bmp, int frame, const tVornMask& mask);
void packAnimFrame(sanimcolor& rec, const QImage& bmp, int frame, const tVornMask& mask);

// Per-mode colour of each plane when rendering, and the mask that lights it when packing.
struct PlaneColours {
    int planes;
    TColor render[3];
    TColor pack[3];
};
PlaneColours planeColoursOf(ColorMode mode, const tVornMask& mask);

}  // namespace vorn
