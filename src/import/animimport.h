// The widget-free part of the animation import dialog: the chosen frame range with the rules of
// its two bars, the strip and preview arithmetic, the OK check, and the writing of the whole
// animation slot from the chosen frames.
//
// How the dialog uses it. Its state: an optional GifAnimation, an AnimRange, the crop rectangle
// in full-frame pixels ((offsetX, offsetY) and aRect's size), the source and destination pictures.
//  - Opening: no GIF; AnimRange{} (1 frame, range 1..1); thumbnail size 64 x 32 and one black
//    strip cell; the source a black 64 x 32 picture, crop (0, 0, 64, 32).
//  - Load, for a ".gif" name: LoadGIF(path). A refusal: readErrorText(path, error), nothing else
//    changes. Else show `notice` if any; keep the GIF; range := AnimRange::whole(frameCount());
//    crop := (0, 0, screen size); source := showFrames(frame 0); sbStart 1..startMaximum() at 1,
//    sbEnd 1..endMaximum() at koniec; strip: count() columns thumbSize().width() + 6 wide, row 1
//    thumbSize().height() + 6 high; LDim := dimText(thumbSize(), count()); convert.
//  - sbStart/sbEnd moved: moveStart/moveEnd with the bar's position, then show start and koniec
//    on both bars and labels (without running the handlers again), strip columns := count(),
//    LDim := dimText(thumbSize(), count()).
//  - Strip column c: the number frameOfColumn(c) over thumbnail(frameOfColumn(c) - 1); selecting
//    it (with a GIF): source := showFrames(0 .. frameOfColumn(c) - 1), convert.
//  - Play, when a GIF is loaded and canPlay(frameCount()): klatka := firstPreviewFrame(); every
//    40 ms source := showFrames(klatka), convert, klatka := nextPreviewFrame(klatka).
//  - A cut of the crop box: crop := (offsetX + aRect.left, offsetY + aRect.top, aRect's size);
//    LDim while cropping and after: dimText(the selection's size, count()).
//  - OK: okCheck(range)'s refusal is shown and the dialog stays. Else, with a GIF:
//    StageAnimation(gif, range, {crop, bars, brightness, dithering}, mode, mask), then
//    CommitAnimation(staged, state, Anim), and the dialog closes.
// The dialog's source is always the crop area of the composition, lent (compositionArea): what
// the last draw left there.
#pragma once

#include "image/flashstate.h"
#include "image/result.h"
#include "import/gifanimation.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace vorn {

constexpr int kImportMinFrames = 2;
constexpr int kImportMaxFrames = 50;

// The chosen frames, 1-based (`start`, `koniec`), of a GIF of `frames` frames.
struct AnimRange {
    int frames = 1;
    int start = 1;
    int koniec = 1;

    // After a load: every frame chosen.
    static AnimRange whole(int frames) { return {frames, 1, frames}; }
    int count() const { return koniec - start + 1; }
    // The bars' ranges: the first frame runs 1..frames-1, the last 1..frames (at least 1 each).
    int startMaximum() const { return frames > 1 ? frames - 1 : 1; }
    int endMaximum() const { return frames > 1 ? frames : 1; }
    // sbStartChange: the first frame moves, a last frame before it follows it.
    void moveStart(int position);
    // sbEndChange: the last frame moves, a first frame after it follows it.
    void moveEnd(int position);
    // The 1-based frame number strip column c stands for.
    int frameOfColumn(int c) const { return start + c; }
    // Preview: 0-based frames, looping over the chosen range.
    int firstPreviewFrame() const { return start - 1; }
    int nextPreviewFrame(int klatka) const { return klatka + 1 > koniec - 1 ? start - 1 : klatka + 1; }
};

// Play runs only for a GIF of at least two frames, whatever the range.
inline bool canPlay(int frames) { return frames >= 2; }

// "W x H pixels, n frames".
QString dimText(QSize size, int frames);

// OK's check: refuses a range of fewer than 2 or more than 50 frames with the message to show.
Result<void> okCheck(const AnimRange& range);

// What the dialog hands to the import.
struct AnimImportSettings {
    QRect crop;        // the area of every full frame that is imported: (offsetX, offsetY) and aRect's size
    QSize size;        // sbWidth x sbHeight, 8..64 x 8..32
    int bright = 100;  // sbBright, percent
    bool dither = true;
};

// What the dialog shows after frames are drawn: the crop area of the composition, converted, and
// sized for the source view.
struct FrameView {
    QImage source;  // the crop area, lent (it shows later draws)
    QImage dest;    // converted to the settings' size; null without a colour mode
    QImage view;    // scaledView of the source; null for an empty view
    // With a progress: what the draws covered, so that a caller that drops the result after all
    // can put the composition back.
    std::optional<DrawUndo> undo;
};
struct FrameViewSettings {
    AnimImportSettings convert;  // crop, size, brightness, dithering
    std::optional<ColorMode> mode;
    tVornMask mask;
    QSize view;
};

// Draws frames first..last in turn (none when first > last; frames outside the GIF are left
// out), then takes the crop area, converts it and sizes it for the view. With a `progress`, what
// the draws will cover is kept first, and when it says stop the composition is put back as it was
// and the result is an error (a throw on the way puts it back too). Refused when the crop area
// misses the screen, or when there is no memory to keep what the draws cover.
Result<FrameView> showFrames(GifAnimation& gif, int first, int last, const FrameViewSettings& settings,
                             const Progress& progress = {});

// A whole animation slot of one colour mode made from frames of a GIF, not yet written anywhere:
// the record of mode `index()` (0 mono, 1 dual, 2 colour).
struct StagedAnimation {
    std::variant<std::unique_ptr<sanim>, std::unique_ptr<sanimdual>, std::unique_ptr<sanimcolor>> slot;
    std::optional<DrawUndo> undo;  // with a progress: what the draws covered (see FrameView)
    ColorMode mode() const { return static_cast<ColorMode>(slot.index()); }
};

// The slot that frames start..koniec of the GIF make in `mode`: each frame drawn over the
// composition as earlier draws left it, cut to the crop area (its part on the logical screen),
// converted to `size` (brightness, dithering) and packed; sizeX, sizeY = size, frames = count,
// frames count..49 dark. `progress` hears of the frames done; when it says stop, the draws are
// undone (the composition is as it was) and the result is an error (a throw on the way undoes
// them too). Refused for a mode outside 0..2, a range that okCheck refuses (with its message) or
// that leaves the GIF, a size outside 8..64 x 8..32 or a crop area that misses the logical screen.
Result<StagedAnimation> StageAnimation(GifAnimation& gif, const AnimRange& range, const AnimImportSettings& settings,
                                       ColorMode mode, const tVornMask& mask, const Progress& progress = {});

// Replaces animation slot `Anim` of the active image with the staged one, keeping the slot's
// rate. Refused, with the image untouched, when the active mode is not the staged one or the slot
// is outside the mode's list.
Result<void> CommitAnimation(const StagedAnimation& staged, FlashState& s, int Anim);

// StageAnimation in the active mode, then CommitAnimation: writes animation slot `Anim` of the
// active image. Refused, with the slot untouched, for the reasons of both.
Result<void> ImportAnimation(GifAnimation& gif, const AnimRange& range, const AnimImportSettings& settings,
                             FlashState& s, int Anim);

}  // namespace vorn
