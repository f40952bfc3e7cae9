#include "widgets/handlescrollbar.h"

#include <QPaintEvent>
#include <QStyleOptionSlider>

namespace vorn {

HandleScrollBar::HandleScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

QRect HandleScrollBar::part(QStyle::SubControl sc) const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, this);
}

void HandleScrollBar::sliderChange(SliderChange change) {
    // A bar that fades in and out repaints whole, as does any other change.
    if (change != SliderValueChange || handleShown_.isNull() ||
        style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
        QScrollBar::sliderChange(change);
        return;
    }
    // Styles draw the handle's outline a little beyond its rectangle.
    constexpr int kOutline = 4;
    const QRect handle = part(QStyle::SC_ScrollBarSlider);
    QRegion dirty = QRegion(handleShown_.adjusted(-kOutline, -kOutline, kOutline, kOutline)) +
                    handle.adjusted(-kOutline, -kOutline, kOutline, kOutline);
    // Some styles grey an arrow while the value is at its end.
    if (atEnd(valueShown_) || atEnd(value()))
        dirty += QRegion(part(QStyle::SC_ScrollBarSubLine)) + part(QStyle::SC_ScrollBarAddLine);
    update(dirty);
}

void HandleScrollBar::paintEvent(QPaintEvent* e) {
    QScrollBar::paintEvent(e);
    handleShown_ = part(QStyle::SC_ScrollBarSlider);
    valueShown_ = value();
}

}  // namespace vorn
