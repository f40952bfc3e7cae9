// What the import dialogs' source view paints: the source picture at the view's size. Widget-free,
// so that the picture of a large source can be made off the window's thread.
#pragma once

#include "image/progress.h"

#include <QImage>
#include <QSize>

namespace vorn {

// The picture at `view` size: enlarged pixel for pixel, or reduced by area averaging (so that a
// photo stays recognisable) when the view is narrower or lower than the picture. A reduction
// tells `progress` its rows done; null when it says stop, or when either side has no pixels.
QImage scaledView(const QImage& picture, QSize view, const Progress& progress = {});

}  // namespace vorn
