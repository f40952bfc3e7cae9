#include "import/animimport.h"

#include "editors/slotcodec.h"
#include "image/bitmap.h"
#include "image/imagetraits.h"
#include "import/convert.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <type_traits>

namespace vorn {

void AnimRange::moveStart(int position) {
    start = std::clamp(position, 1, startMaximum());
    if (koniec < start) koniec = start;
}

void AnimRange::moveEnd(int position) {
    koniec = std::clamp(position, 1, endMaximum());
    if (koniec < start) start = koniec;
}

QString dimText(QSize size, int frames) {
    return QStringLiteral("%1 x %2 pixels, %3 frames").arg(size.width()).arg(size.height()).arg(frames);
}

Result<void> okCheck(const AnimRange& range) {
    const int n = range.count();
    if (n < kImportMinFrames)
        return fail(QStringLiteral("Imported frames of animation is too small. Minimum is 2 frames."));
    if (n > kImportMaxFrames)
        return fail(QStringLiteral("Imported frames of animation is too large. Maximum is 50 frames."));
    return {};
}

namespace {

// iAnimMakeRAW for every chosen frame into a fresh staging record of the slot's mode, which then
// replaces the slot. A fresh record leaves the frames after the imported ones dark instead of
// carrying whatever an earlier import left in them.
template <class Slot>
void writeSlot(Slot& slot, GifAnimation& gif, const AnimRange& range, const AnimImportSettings& settings,
               ColorMode mode, const tVornMask& mask) {
    auto staging = std::make_unique<Slot>();
    QImage dest = makeBitmap(settings.size.width(), settings.size.height());
    for (int i = range.start; i <= range.koniec; ++i) {
        gif.drawFrame(i - 1);
        ConvertImportToDest(gif.compositionArea(settings.crop), dest, settings.bright, settings.dither, mode, mask);
        packAnimFrame(*staging, dest, i - range.start, mask);
    }
    staging->sizeX = u8(settings.size.width());
    staging->sizeY = u8(settings.size.height());
    staging->frames = u8(range.count());
    staging->rate = slot.rate;
    slot = *staging;
}

}  // namespace

Result<void> ImportAnimation(GifAnimation& gif, const AnimRange& range, const AnimImportSettings& settings,
                             FlashState& s, int Anim) {
    if (Result<void> checked = okCheck(range); !checked) return checked;
    if (range.start < 1 || range.koniec > gif.frameCount())
        return fail(QStringLiteral("frames %1 to %2 are not all in the GIF").arg(range.start).arg(range.koniec));
    const QSize size = settings.size;
    if (size.width() < 8 || size.width() > 64 || size.height() < 8 || size.height() > 32)
        return fail(
            QStringLiteral("%1 x %2 pixels is not within 8 x 8 to 64 x 32").arg(size.width()).arg(size.height()));
    if (gif.compositionArea(settings.crop).isNull())
        return fail(QStringLiteral("the crop area misses the GIF's screen"));
    Result<void> written = fail(QStringLiteral("the colour mode selects no image"));
    withActiveImage(s, [&](auto& img) {
        if (Anim < 0 || Anim >= int(std::size(img.anim))) {
            written = fail(QStringLiteral("there is no animation slot %1").arg(Anim + 1));
            return;
        }
        writeSlot(img.anim[Anim], gif, range, settings, ImageTraits<std::remove_cvref_t<decltype(img)>>::mode,
                  s.VornMask);
        written = Result<void>();
    });
    return written;
}

}  // namespace vorn
