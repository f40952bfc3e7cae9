/*
 * Places text by the top-left corner of its box by moving the baseline down by the font ascent,
 * and centres it from the text's advance and the font height.
 */
#include "widgets/celltext.h"

#include <QFontMetrics>
#include <QPainter>

namespace vorn {

void textOutAt(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), text);
}

void textCentred(QPainter& p, const QRect& r, const QString& text) {
    const QFontMetrics fm = p.fontMetrics();
    textOutAt(p, r.left() + (r.width() - fm.horizontalAdvance(text)) / 2, r.top() + (r.height() - fm.height()) / 2,
              text);
}

}  // namespace vorn
