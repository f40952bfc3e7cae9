// The font of the text tool: a face, size and style plus the colour the text is drawn in.
#pragma once

#include "image/records.h"

#include <QFont>

#include <cmath>

namespace vorn {

struct TextFont {
    QFont font;
    TColor color = 0x000000;
};

// Size in points as the font dialogs report it; a font set in pixels converts at 96 dpi,
// rounding halves up (11 pixels give 8 points).
inline int fontPointSize(const QFont& f) {
    if (f.pointSize() > 0) return f.pointSize();
    if (f.pointSizeF() > 0) return int(std::lround(f.pointSizeF()));
    if (f.pixelSize() > 0) return (f.pixelSize() * 72 + 48) / 96;
    return 0;
}

}  // namespace vorn
