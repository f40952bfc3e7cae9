// The animation import dialog: loads an animated GIF, shows its frames as thumbnails in a
// strip, lets the user choose the first and last frame, preview that range, cut the same area
// out of every frame with the crop box, and choose the frame size, brightness and dithering;
// on OK it writes the whole animation slot it was opened for (size, frame count and frames,
// the slot's rate kept).
#pragma once

#include "import/animimport.h"
#include "import/importdialog.h"

#include <memory>

class QPainter;
class QTableWidget;
class QTimer;
class QToolButton;

namespace vorn {

class TFormImportAnim : public ImportDialog {
    Q_OBJECT

public:
    // The filter of the animation open dialog.
    static const QString kAnimationFilter;
    static constexpr int kPreviewInterval = 40;  // ms: at most 25 frames a second

    // The slot is written into the image that `hooks` hand out.
    TFormImportAnim(EditorHooks& hooks, Prompts& prompts, QWidget* parent = nullptr);

    // Shows the dialog for animation slot `Anim` (0-based) of the active image; true after OK,
    // and then the dialog has written the whole slot. Cancel or the close box leave it as it was.
    bool ShowModals(int Anim);

    // Handlers.
    void btnImportPictureClick();
    void sbStartChange(int position);
    void sbEndChange(int position);
    // Shows the frame of strip column ACol (frames 0..it composed) as the source.
    void sgFramesAnimSelectCell(int ACol);
    void btnPlayClick();
    void btnStopClick();
    void TimerTimer();
    void btnOKClick();

    // The loaded GIF, null before the first load of an opening.
    const GifAnimation* gif() const { return gif_.get(); }
    const AnimRange& range() const { return range_; }
    // The size of the thumbnails (64 x 32 before a load).
    QSize thumbSize() const { return thumbSize_; }
    // The area of every full frame that is imported: the cuts' offsets and the last cut's size.
    QRect cropArea() const { return crop_; }
    // What strip column c shows: the 1-based frame number and its thumbnail.
    int stripFrame(int c) const { return range_.frameOfColumn(c); }
    QImage stripThumbnail(int c) const;
    // Paints strip cell (ACol, ARow): the frame number above the frame's thumbnail.
    void drawFrameCell(QPainter& p, int ACol, int ARow, const QRect& Rect, bool current) const;

    int klatka = 0;  // 0-based frame of the next preview step

    QLabel* lStart = nullptr;
    QLabel* lEnd = nullptr;
    QScrollBar* sbStart = nullptr;
    QScrollBar* sbEnd = nullptr;
    QToolButton* btnPlay = nullptr;
    QToolButton* btnStop = nullptr;
    QTableWidget* sgFramesAnim = nullptr;
    QTimer* Timer = nullptr;

protected:
    void showDimensions(int width, int height) override;
    void stopPreview() override;
    void cropCut(const QRect& cut) override;

private:
    // Every opening: no GIF, range 1..1, a black 64 x 32 source.
    void openingState();
    // The bars, their labels, the strip's columns and LDim after the range changed.
    void showRange();
    void setStripGeometry();
    // A new source picture cut from the composition (strip selection, preview step).
    void showFramePicture(QImage picture);

    std::unique_ptr<GifAnimation> gif_;
    AnimRange range_;
    QSize thumbSize_;
    QImage blackThumb_;  // the strip's one cell before a load
    QRect crop_;
    int stripShown_ = -1;  // the strip column whose frame the source shows, -1 none
};

}  // namespace vorn
