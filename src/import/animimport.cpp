/*
 * Turns the frames a dialog picks from a GIF into previews and into an animation slot of the
 * active image. showFrames and StageAnimation both draw frames over the GIF's shared composition.
 * With a progress, each first keeps what those draws will cover, and a PutBackUnlessKept guard
 * restores it on any early return or throw; only a finished run hands that undo to its result.
 * StageAnimation fills a fresh record of the mode's type through packFrames, and CommitAnimation
 * copies it into the active image's slot. ImportAnimation runs the checks, then those two in
 * order.
 */
#include "import/animimport.h"

#include "editors/slotcodec.h"
#include "image/bitmap.h"
#include "image/imagetraits.h"
#include "import/convert.h"
#include "import/sourceview.h"
#include "import/stages.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <type_traits>

namespace vorn {

// Example: frames 10, start 3, koniec 5, moveStart(7) gives start 7, and koniec is raised to 7, so
// count() is 1.
void AnimRange::moveStart(int position) {
    start = std::clamp(position, 1, startMaximum());
    if (koniec < start) koniec = start;
}

// Example: start 6, moveEnd(4) gives koniec 4, and start is lowered to 4.
void AnimRange::moveEnd(int position) {
    koniec = std::clamp(position, 1, endMaximum());
    if (koniec < start) start = koniec;
}

QString dimText(QSize size, int frames) {
    return QStringLiteral("%1 x %2 pixels, %3 frames").arg(size.width()).arg(size.height()).arg(frames);
}

// Range 3..4 counts 2 and passes; 3..3 counts 1 and is refused.
Result<void> okCheck(const AnimRange& range) {
    const int n = range.count();
    if (n < kImportMinFrames)
        return fail(QStringLiteral("Imported frames of animation is too small. Minimum is 2 frames."));
    if (n > kImportMaxFrames)
        return fail(QStringLiteral("Imported frames of animation is too large. Maximum is 50 frames."));
    return {};
}

namespace {

const QString kStopped = QStringLiteral("the work was stopped");

// Puts the composition back as it was before the draws, unless the work got as far as keep(): a
// stop, a failure or a throw on the way leaves it as it was.
class PutBackUnlessKept {
public:
    PutBackUnlessKept(GifAnimation& gif, const std::optional<DrawUndo>& undo) : gif_(gif), undo_(undo) {}
    // Without a kept undo (no progress was given), nothing is put back and the draws stay on the
    // composition.
    ~PutBackUnlessKept() {
        if (!kept_ && undo_) gif_.putBack(*undo_);
    }
    PutBackUnlessKept(const PutBackUnlessKept&) = delete;
    PutBackUnlessKept& operator=(const PutBackUnlessKept&) = delete;
    void keep() { kept_ = true; }

private:
    GifAnimation& gif_;
    // Held by reference: the caller's optional must outlive the guard, and it is moved out only
    // after keep().
    const std::optional<DrawUndo>& undo_;
    bool kept_ = false;
};

// The first refusal wins, so okCheck's message comes before the range, size and crop checks.
Result<void> checkSettings(const GifAnimation& gif, const AnimRange& range, const AnimImportSettings& settings) {
    if (Result<void> checked = okCheck(range); !checked) return checked;
    if (range.start < 1 || range.koniec > gif.frameCount())
        return fail(QStringLiteral("frames %1 to %2 are not all in the GIF").arg(range.start).arg(range.koniec));
    const QSize size = settings.size;
    if (size.width() < 8 || size.width() > 64 || size.height() < 8 || size.height() > 32)
        return fail(
            QStringLiteral("%1 x %2 pixels is not within 8 x 8 to 64 x 32").arg(size.width()).arg(size.height()));
    if (gif.compositionArea(settings.crop).isNull())
        return fail(QStringLiteral("the crop area misses the GIF's screen"));
    return {};
}

Result<void> checkSlot(FlashState& s, int Anim) {
    // If the callback does not run, this refusal stands. Anim is 0-based, and the message shows
    // Anim + 1.
    Result<void> checked = fail(QStringLiteral("the colour mode selects no image"));
    withActiveImage(s, [&](auto& img) {
        checked = Anim >= 0 && Anim < int(std::size(img.anim))
                      ? Result<void>()
                      : Result<void>(fail(QStringLiteral("there is no animation slot %1").arg(Anim + 1)));
    });
    return checked;
}

// iAnimMakeRAW for every chosen frame into a fresh record of the slot's mode. A fresh record
// leaves the frames after the imported ones dark instead of carrying whatever an earlier import
// left in them. False when `progress` says stop.
template <class Slot>
bool packFrames(Slot& staging, GifAnimation& gif, const AnimRange& range, const AnimImportSettings& settings,
                ColorMode mode, const tVornMask& mask, const Progress& progress) {
    // One destination bitmap is reused for every frame; packAnimFrame stores each frame before the
    // next conversion.
    QImage dest = makeBitmap(settings.size.width(), settings.size.height());
    // Each frame's conversion reads the crop area once: its rows report too, so that a large
    // screen is never long without a report.
    const QImage area = gif.compositionArea(settings.crop);
    const int n = range.count();
    for (int i = range.start; i <= range.koniec; ++i) {
        const int f = i - range.start;
        // The range is 1-based and drawFrame takes 0-based frames.
        gif.drawFrame(i - 1);
        // Each frame gets `total` units. Example: n 4, total 100, frame f 2 at done 50 reports 250
        // of 400.
        const Progress rows = progress ? Progress([&](std::int64_t done, std::int64_t total) {
            return progress(std::int64_t(f) * total + done, std::int64_t(n) * total);
        })
                                       : Progress();
        if (!ConvertImportToDest(area, dest, settings.bright, settings.dither, mode, mask, rows)) return false;
        packAnimFrame(staging, dest, f, mask);
        if (!goOn(progress, f + 1, n)) return false;
    }
    // These set after the loop fit u8, because checkSettings limits the size to 64 x 32 and
    // okCheck limits the count to 50.
    staging.sizeX = u8(settings.size.width());
    staging.sizeY = u8(settings.size.height());
    staging.frames = u8(n);
    return true;
}

}  // namespace

Result<FrameView> showFrames(GifAnimation& gif, int first, int last, const FrameViewSettings& settings,
                             const Progress& progress) {
    // After clamping, first > last draws nothing, and the crop area is still taken.
    first = std::max(first, 0);
    last = std::min(last, gif.frameCount() - 1);
    const QImage area = gif.compositionArea(settings.convert.crop);
    if (area.isNull()) return fail(QStringLiteral("the crop area misses the GIF's screen"));
    const std::int64_t drawn = gif.drawBytes(first, last), crop = area.sizeInBytes();
    const bool reduced = area.width() > settings.view.width() || area.height() > settings.view.height();
    // The stage weights are: keeping the undo, drawing, converting the crop, and making the view.
    // A reduced view costs the crop's bytes, otherwise 3 bytes per view pixel.
    Stages steps(progress, {drawn, drawn, crop,
                            reduced ? crop : 3 * std::int64_t(settings.view.width()) * settings.view.height()});
    std::optional<DrawUndo> undo;
    // The undo is kept only when the progress is watched; otherwise the draws are left on the
    // composition.
    if (steps.watched()) {
        if (!goOn(progress, 0, 1)) return fail(kStopped);
        undo = gif.keepUnder(first, last);
        if (!undo) return fail(QStringLiteral("there is not enough memory to keep what the frames cover"));
        if (!steps.done(0)) return fail(kStopped);
    }
    PutBackUnlessKept guard(gif, undo);
    const Progress drawing = steps.step(1);
    std::int64_t done = 0;
    for (int i = first; i <= last; ++i) {
        gif.drawFrame(i);
        done += gif.drawBytes(i, i);
        if (!goOn(drawing, done, drawn)) return fail(kStopped);
    }
    FrameView out;
    out.source = area;
    // Without a colour mode, dest stays null.
    if (settings.mode) {
        const QSize size = settings.convert.size;
        out.dest = makeBitmap(size.width(), size.height());
        if (!ConvertImportToDest(area, out.dest, settings.convert.bright, settings.convert.dither, *settings.mode,
                                 settings.mask, steps.step(2)))
            return fail(kStopped);
    }
    if (!settings.view.isEmpty()) {
        out.view = scaledView(area, settings.view, steps.step(3));
        if (out.view.isNull()) return fail(kStopped);
    }
    // Once keep() is called, the guard leaves the composition drawn, and the caller gets the undo
    // to put it back itself.
    guard.keep();
    out.undo = std::move(undo);
    return out;
}

Result<StagedAnimation> StageAnimation(GifAnimation& gif, const AnimRange& range, const AnimImportSettings& settings,
                                       ColorMode mode, const tVornMask& mask, const Progress& progress) {
    if (Result<void> checked = checkSettings(gif, range, settings); !checked) return fail(checked.error());
    StagedAnimation staged;
    switch (mode) {
    // The order of the variant's alternatives matches ColorMode 0..2, which
    // StagedAnimation::mode() relies on.
    case kModeMono: staged.slot = std::make_unique<sanim>(); break;
    case kModeDual: staged.slot = std::make_unique<sanimdual>(); break;
    case kModeColor: staged.slot = std::make_unique<sanimcolor>(); break;
    default: return fail(QStringLiteral("the colour mode selects no image"));
    }
    // Stoppable work keeps what its draws cover, so that a stop leaves the composition as it was.
    std::optional<DrawUndo> undo;
    if (progress) {
        if (!goOn(progress, 0, range.count())) return fail(kStopped);
        // keepUnder takes the 0-based frames of the 1-based range.
        undo = gif.keepUnder(range.start - 1, range.koniec - 1);
        if (!undo) return fail(QStringLiteral("there is not enough memory to keep what the frames cover"));
    }
    PutBackUnlessKept guard(gif, undo);
    // visit calls packFrames with the concrete record type held in the variant.
    const bool packed = std::visit(
        [&](auto& slot) { return packFrames(*slot, gif, range, settings, mode, mask, progress); }, staged.slot);
    if (!packed) return fail(kStopped);
    guard.keep();
    staged.undo = std::move(undo);
    return staged;
}

Result<void> CommitAnimation(const StagedAnimation& staged, FlashState& s, int Anim) {
    if (Result<void> slot = checkSlot(s, Anim); !slot) return slot;
    // This refusal stands unless the variant holds exactly the record type of the active image's
    // slots.
    Result<void> written = fail(QStringLiteral("the animation was made for another colour mode"));
    withActiveImage(s, [&](auto& img) {
        using Slot = std::remove_cvref_t<decltype(img.anim[0])>;
        const auto* made = std::get_if<std::unique_ptr<Slot>>(&staged.slot);
        if (!made || !*made) return;
        Slot& slot = img.anim[Anim];
        // Copying the whole record would overwrite the slot's rate, so it is saved first and
        // restored afterwards.
        const auto rate = slot.rate;
        slot = **made;
        slot.rate = rate;
        written = Result<void>();
    });
    return written;
}

Result<void> ImportAnimation(GifAnimation& gif, const AnimRange& range, const AnimImportSettings& settings,
                             FlashState& s, int Anim) {
    // The slot is checked before staging, so a bad slot is refused before any frame is drawn.
    if (Result<void> checked = checkSettings(gif, range, settings); !checked) return checked;
    if (Result<void> slot = checkSlot(s, Anim); !slot) return slot;
    // No progress is passed here, so no undo is kept and the draws stay on the composition.
    Result<StagedAnimation> staged = StageAnimation(gif, range, settings, *s.colorMode(), s.VornMask);
    if (!staged) return fail(staged.error());
    return CommitAnimation(*staged, s, Anim);
}

}  // namespace vorn
