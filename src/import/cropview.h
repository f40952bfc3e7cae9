// The source view of the import dialogs (their ImageImport): the source picture stretched to
// the view's size, with the crop box over it while crop mode is on. The box logic is CropBox;
// this widget maps the mouse, paints and sets the cursor.
//
// A dialog places and sizes the view (bestViewRect), hands it every new source picture with
// setPicture, and runs its crop button as: startCrop() (false: show the dialog's too-small
// message), then finishCrop(), after which the dialog cuts the returned area out of its
// picture and shows the result. selectionSized fires after every mouse move in crop mode, for
// the dialog's size label. The picture dialog shows the transparent colour see-through
// (setTransparentColour); the GIF dialog leaves it off.
#pragma once

#include "image/progress.h"
#include "import/cropbox.h"

#include <QImage>
#include <QWidget>

namespace vorn {

struct MouseState;

// What the view makes of a picture takes at most this many bytes a pixel of the view (32-bit when
// drawn see-through).
constexpr int kViewBytesPerPixel = 4;

class CropView : public QWidget {
    Q_OBJECT

public:
    explicit CropView(QWidget* parent = nullptr);

    // The picture shown (shared, not copied). Crop mode is not changed.
    void setPicture(const QImage& picture);
    // The same with what it shows at `view`'s size, made beforehand (viewOf, off the window's
    // thread): a picture of many megabytes is then not read again here.
    void setPicture(const QImage& picture, const QImage& view);
    // What the view shows of `picture` at `size`, as paintEvent draws it; null when `progress`
    // says stop.
    static QImage viewOf(const QImage& picture, QSize size, bool transparent, const Progress& progress = {});
    // The bytes of what it keeps beside the picture: at most kViewBytesPerPixel a pixel of the view.
    qint64 viewBytes() const { return cache_.sizeInBytes(); }
    // Lets go of the picture, for an owner that is about to let another thread draw into its
    // memory: what the view shows of it is made first (at the view's size), and the view goes on
    // painting that and mapping the mouse for a picture of the same size until it gets one again.
    void letGoOfPicture();
    // The picture back after letGoOfPicture, showing what it showed then: what the view made of it
    // is kept.
    void takeBackPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // Pixels of exactly the transparent colour 0x123456 show what lies behind the view.
    void setTransparentColour(bool on);

    const CropBox& crop() const { return crop_; }
    CropBox& crop() { return crop_; }

    // Crop toggle: crop mode on over the current picture; false when it is too small.
    bool startCrop();
    // Crop toggle: crop mode off; the selection to cut out of the picture.
    BoxRect finishCrop();
    // Crop mode off, the box gone from the view.
    void InitCropPicture();

    // Mouse handlers, positions in view pixels.
    void ImageImportMouseDown(Qt::MouseButton Button, const MouseState& Shift, int X, int Y);
    void ImageImportMouseMove(const MouseState& Shift, int X, int Y);
    void ImageImportMouseUp(Qt::MouseButton Button, const MouseState& Shift, int X, int Y);

    // What the view shows, picture and box, at the view's size (for tests and snapshots).
    QImage rendered() const;

signals:
    void selectionSized(int width, int height);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPoint toPicture(int X, int Y) const;
    void updateSpriteSize();
    void paintBox(QPainter& p) const;
    const QImage& scaledPicture() const;

    QImage picture_;
    QSize pictureSize_;  // picture_'s, also while the view has let go of it
    bool transparent_ = false;
    CropBox crop_;
    mutable QImage cache_;  // the picture at the view's size, rebuilt when either changes
};

}  // namespace vorn
