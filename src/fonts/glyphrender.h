// LED rendering of the import's glyph pictures: the rendering font of a glyph's settings
// and the black-and-white picture drawn with it, two colours whatever fonts the machine has.
#pragma once

#include "fonts/importsettings.h"

#include <QFont>
#include <QImage>
#include <QString>

namespace vorn {

// Largest text height and average width in pixels: settings from a file may ask for any
// 32-bit size, and nothing beyond this can change a 64 x 64 picture but the time it takes.
constexpr int kMaxTextPixels = 1024;

struct LedFont {
    QFont font;          // pixel size set, no antialiasing
    int ascent = 0;      // from the top of the text to its baseline, in pixels
    qreal scaleX = 1.0;  // horizontal scale that gives the requested average character width
};

// The rendering font of one glyph's settings. The size in points becomes a character height
// of round(points x 96 / 72) pixels; SizeY is added to the negative height (a positive sum
// is a cell height, zero the default height); a non-zero SizeX is the average character
// width in pixels, realised as a horizontal scale so the glyph stays two-coloured.
LedFont ConvertFont(const sfont& f);

class GlyphRenderer {
public:
    // Draws `text` with its top-left corner at (x, y) into a size x size 24-bit picture holding
    // only black (ink) and white, inverted when `negative`; an empty picture for size < 1.
    QImage render(const LedFont& f, const QString& text, int x, int y, bool negative, int size);

private:
    QImage scratch_;  // greys of the drawn text before they are cut to two colours
};

}  // namespace vorn
