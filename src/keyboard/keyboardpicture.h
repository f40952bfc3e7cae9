// The keyboard picture of the on-screen keyboard: the blank picture drawn to match the
// key rectangles, the marks drawn onto it, and the control that shows it (`Img`).
#pragma once

#include "image/records.h"
#include "keyboard/keyboardlayout.h"

#include <QImage>
#include <QWidget>

namespace vorn {

// The blank 933 x 341 picture: a light-grey keyboard with curved corners and 52 white
// keys, each inside its rectangle, "shift" and "ALT" on the modifier keys.
QImage makeKeyboardPicture(const KeyRects& kb);

// Copies the whole of `src` into `dst`, reusing dst's pixels when it has the same size and format.
void copyPicture(QImage& dst, const QImage& src);
// Inverts every channel of the key's rectangle (columns sx..ex-1, rows sy..ey-1).
void invertKey(QImage& img, const tkb& k);
// A one-pixel rounded outline with a 12 x 12 corner ellipse inside columns l..r-1 and
// rows t..b-1; pixels outside the picture are skipped.
void roundRectOutline(QImage& img, int l, int t, int r, int b, TColor pen);
// The light-grey rim of a pressed key: seven outlines one to three pixels around it.
void drawKeyFrames(QImage& img, const tkb& k);
// The frame of the key under the pointer: dark red, red on the key's edge, dark red.
void drawHoverFrame(QImage& img, const tkb& k);

// Shows a keyboard picture one pixel in from the left and two rows up, as the centred
// picture sits in the control; reports the mouse in the control's own coordinates.
class KeyboardPicture : public QWidget {
    Q_OBJECT

public:
    explicit KeyboardPicture(QWidget* parent = nullptr);

    // The displayed picture; callers draw on it and then call update().
    QImage& picture() { return picture_; }
    const QImage& picture() const { return picture_; }
    static constexpr QPoint kPictureOffset{1, -2};

signals:
    void mouseDown(int x, int y);
    void mouseUp(int x, int y);
    void mouseMove(int x, int y);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QImage picture_;
};

}  // namespace vorn
