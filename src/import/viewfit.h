// Fitting the import dialogs' source view into its group box: the picture is shown at a
// whole-number enlargement, or reduced by a whole-number divisor of at least 2.
#pragma once

#include <QRect>
#include <QSize>

namespace vorn {

// MakeBestView for a picture of `picture` in a box of `box` (outer size): the view's
// geometry inside the box, centred. A picture without pixels is shown at its own size at the
// box's corner.
QRect bestViewRect(QSize picture, QSize box);

}  // namespace vorn
