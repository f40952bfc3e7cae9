// A scroll bar whose value changes repaint where its handle was and is, not the whole bar: the
// rest of it does not depend on the value, and a whole repaint of a wide bar costs far more than
// the step it shows (the style's long lines are blended in many pieces). For bars that move on
// every tick, such as a preview's frame bar.
#pragma once

#include <QScrollBar>
#include <QStyle>

namespace vorn {

class HandleScrollBar : public QScrollBar {
public:
    explicit HandleScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QRect part(QStyle::SubControl sc) const;
    bool atEnd(int v) const { return v == minimum() || v == maximum(); }

    QRect handleShown_;  // the handle as last painted; null before the first paint
    int valueShown_ = 0;
};

}  // namespace vorn
