// The colour chooser of the editors' colour swatches: the LED colours of one colour mode.
#pragma once

#include "image/records.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;

namespace vorn {

// A round colour patch; any mouse button released on it reports it.
class ColorSwatch : public QWidget {
    Q_OBJECT

public:
    ColorSwatch(TColor color, const QString& name, QWidget* parent = nullptr);
    TColor color() const { return color_; }
    void setColor(TColor c);

signals:
    void released();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    TColor color_;
};

class TFormColor : public QDialog {
    Q_OBJECT

public:
    explicit TFormColor(QWidget* parent = nullptr);

    // Each shows the swatches of its mode and returns the colour clicked; the close box
    // returns `color`.
    TColor ShowModalsMono(TColor color);
    TColor ShowModalsDual(TColor color);
    TColor ShowModalsColor(TColor color);

    TColor StartColor = 0;   // the colour the chooser was opened with
    TColor ChoiceColor = 0;  // the colour of the swatch last clicked

    // In display order: black, red, green, blue, yellow, cyan, magenta, white.
    std::array<ColorSwatch*, 8> swatches() const { return swatches_; }
    ColorSwatch* sBlack = nullptr;
    ColorSwatch* sRed = nullptr;
    ColorSwatch* sGreen = nullptr;
    ColorSwatch* sBlue = nullptr;
    ColorSwatch* sYellow = nullptr;
    ColorSwatch* sCyan = nullptr;
    ColorSwatch* sMagenta = nullptr;
    ColorSwatch* sWhite = nullptr;
    QGroupBox* group = nullptr;
    // Hidden panel with the current choice; nothing in it is reachable.
    QWidget* PanelDolny = nullptr;
    ColorSwatch* sChoice = nullptr;
    QLabel* lChoiced = nullptr;

private:
    TColor showModals(TColor color, unsigned visibleMask);
    void swatchMouseUp(ColorSwatch* s);

    std::array<ColorSwatch*, 8> swatches_{};
    bool chosen_ = false;
};

}  // namespace vorn
