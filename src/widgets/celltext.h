// Text placed in grid cells the way the editors' lists and strips show it.
#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace vorn {

// Text with its box's top-left at (x, y), in the painter's font.
void textOutAt(QPainter& p, int x, int y, const QString& text);
// Text centred in the cell with the painter's font (halves rounded toward zero).
void textCentred(QPainter& p, const QRect& r, const QString& text);

}  // namespace vorn
