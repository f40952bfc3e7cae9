/*
 * Computes the centred view rectangle: a whole-number enlargement when the box is larger on both
 * sides, otherwise a whole-number divisor of at least 2.
 */
#include "import/viewfit.h"

#include <algorithm>

namespace vorn {

QRect bestViewRect(QSize picture, QSize box) {
    const int xi = picture.width(), yi = picture.height();
    if (xi <= 0 || yi <= 0) return {0, 0, std::max(xi, 0), std::max(yi, 0)};
    const int xd = box.width(), yd = box.height();
    int w = 0, h = 0;
    if (xd > xi && yd > yi) {
        const int s = std::min(xd / xi, yd / yi);
        w = s * xi;
        h = s * yi;
    } else {
        // A side that only just fits still halves the view.
        const int s = std::max(xi / std::max(xd, 1), yi / std::max(yd, 1)) + 1;
        // For example, a 100x50 picture in a 100x80 box gives s = max(1, 0) + 1 = 2, so the view
        // is 50x25.
        w = xi / s;
        h = yi / s;
    }
    return {(xd - w) / 2, (yd - h) / 2, w, h};
}

}  // namespace vorn
