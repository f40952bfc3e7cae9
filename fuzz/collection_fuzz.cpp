// Fuzz target: any bytes loaded as a logo or animation collection must render and
// export (C text, BMP, GIF) without reading or writing outside the records.
#include "editors/collections.h"
#include "editors/gifexport.h"
#include "editors/logoexport.h"
#include "editors/slotcodec.h"
#include "image/newimage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

using namespace vorn;

namespace {

// The input is the start of a collection file; the rest of the file is zero.
void load(FlashState& s, Collection c, std::span<const std::uint8_t> data) {
    (void)replaceCollection(s, c, data);  // refused unless the size is exact
    static std::vector<std::uint8_t> file(collectionKind(Collection::Anims).modes[0].size, 0);  // the largest
    const std::size_t n = std::min(data.size(), file.size());
    std::copy_n(data.begin(), n, file.begin());
    if (!replaceCollection(s, c, std::span(file).first(collectionKind(c).modes[std::size_t(s.VornColor)].size)))
        std::abort();
    std::fill_n(file.begin(), n, 0);
}

void exercise(FlashState& s, std::span<const std::uint8_t> data) {
    const std::uint8_t pick = data.empty() ? 0 : data[0];
    QImage bmp;
    for (std::int32_t mode = 0; mode < 3; ++mode) {
        s.VornColor = mode;
        load(s, Collection::Logos, data);
        load(s, Collection::Anims, data);
        withActiveImage(s, [&](const auto& img) {
            const int logos = int(std::size(img.logo)), anims = int(std::size(img.anim));
            // The slots the input's first bytes pick: the first, the last and one more.
            for (int nr : {0, logos - 1, pick % logos}) {
                LogoMakeBitmap(s, bmp, nr);
                LogoMakeRAW(s, bmp, nr);
            }
            (void)logoBitmapFile(s, pick % logos);
            // The GIF of one slot at the size and frame count the record holds (a few frames).
            const auto& a = img.anim[pick % anims];
            const QSize screen(std::max(1, int(a.sizeX)), std::max(1, int(a.sizeY)));
            if (!encodeGif(animationFrames(s, pick % anims, std::min(int(a.frames), 4), screen), screen))
                __builtin_trap();  // a screen of 1..255 pixels a side always encodes
        });
    }
    for (int nr : {0, 23, pick % 25}) LogoColor2CLines(s.flashcolor, nr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every input replaces both collections whole; the rest of the state is never written.
    static auto state = [] {
        auto s = FlashState::create();
        resetAllImages(*s);
        return s;
    }();
    exercise(*state, {data, size});
    return 0;
}
