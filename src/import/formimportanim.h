// The animation import dialog: loads an animated GIF, shows its frames as thumbnails in a
// strip, lets the user choose the first and last frame, preview that range, cut the same area
// out of every frame with the crop box, and choose the frame size, brightness and dithering;
// on OK it writes the whole animation slot it was opened for (size, frame count and frames,
// the slot's rate kept).
//
// The source picture is the crop area of the GIF's composition, lent read-only rather than
// copied. What grows with the screen runs off the window's thread: the load (with frame 0 drawn,
// converted and sized for the view), a strip selection and OK run as long work with progress and
// Cancel, which leaves the dialog, the composition and the slot as they were; a preview step on a
// large crop area or frame runs in the background, one at a time (a tick that comes meanwhile is
// skipped), and Stop drops it.
//
// Who owns the composition: the GIF (GifAnimation) moves into the one work that draws on it and
// comes back when the window's thread hears of that work's end; meanwhile the dialog has no GIF to
// reach, and the source and its view have let go of the pictures lent from it. Only the GIF's
// frames and thumbnails (GifFrames, read-only) stay with the dialog for the strip. Work that ends
// without its draws being kept (cancelled, stopped, failed, or dropped after its end) has them put
// back in one place, when the GIF comes back.
#pragma once

#include "import/animimport.h"
#include "import/importdialog.h"
#include "widgets/longwork.h"

#include <cstdint>
#include <memory>
#include <optional>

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

    ~TFormImportAnim() override;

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

    // The loaded GIF, null before the first load of an opening and while work holds it.
    const GifAnimation* gif() const { return gif_.get(); }
    // The frames of the GIF shown, also while work holds it; null before a load.
    const GifFrames* frames() const { return frames_.get(); }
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

    // A preview step running in the background.
    bool previewRunning() const { return bool(step_); }
    // Waits for that step and shows its frame (nothing when Stop dropped it).
    void finishPreviewStep();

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
    bool cutOut(const QRect& cut) override;
    void beforeSourceRead() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct StepWork;
    // Every opening: no GIF, range 1..1, a black 64 x 32 source.
    void openingState();
    // The bars, their labels, the strip's columns and LDim after the range changed.
    void showRange();
    void setStripGeometry();
    // What a frame step shows, for the bars' settings and the view as they are now.
    FrameViewSettings frameSettings() const;
    // A step's frame as the new source picture (strip selection, preview step).
    void showFramePicture(const FrameView& shown);
    // The GIF and everything shown of it let go: the dialog as it opens, bars kept.
    void dropGif();
    // Ends a preview step in flight (Stop's way: its draws put back) and waits for it.
    void settle();
    // The GIF handed to work off the window's thread (see the top).
    std::unique_ptr<GifAnimation> handOver();
    // The GIF back from such work; its draws (`undo`) are put back unless `keep`.
    void takeBack(std::unique_ptr<GifAnimation> gif, const std::optional<DrawUndo>* undo, bool keep);
    // A load of `path` with `held` bytes held beside it, as long work; nothing when cancelled.
    struct Loaded;
    std::optional<Loaded> loadGif(const QString& path, std::int64_t held);
    // Strip column ACol selected by the user; `previous` is the current column before, which
    // comes back when the selection is cancelled or fails.
    void selectColumn(int ACol, int previousRow, int previousColumn);

    std::shared_ptr<const GifFrames> frames_;
    std::unique_ptr<GifAnimation> gif_;
    std::unique_ptr<Job<StepWork>> step_;
    bool refitAfterWork_ = false;
    int anim_ = -1;         // the slot of this opening
    bool written_ = false;  // OK wrote the slot
    AnimRange range_;
    QSize thumbSize_;
    QImage blackThumb_;  // the strip's one cell before a load
    QRect crop_;
    int stripShown_ = -1;      // the strip column whose frame the source shows, -1 none
    int selectedByMove_ = -1;  // the column the last move of the current column selected
};

}  // namespace vorn
