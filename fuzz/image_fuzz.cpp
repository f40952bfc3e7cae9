// Fuzz target: image and ZRB records holding any bytes (as read from image files, the
// ZRB file and the stick) must render, pack and convert without reading or writing
// outside the records. The input chooses the record, where its bytes land, and which
// logo slot and animation frame go through the codecs.
#include "editors/slotcodec.h"
#include "image/edition.h"
#include "image/imagetraits.h"
#include "image/newimage.h"
#include "fuzzinput.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto state = FlashState::create();
    FlashState& s = *state;
    resetAllImages(s);  // every input starts from the images of a fresh start

    fuzz::Input in(data, size);
    const int record = in.range(0, 3);  // mono, dual, colour, or the ZRB layout
    const std::span<std::uint8_t> bytes = record == 3 ? std::span<std::uint8_t>(recordBytes(s.flashMonoZRB)) : ([&] {
        s.VornColor = record;
        return activeImageBytes(s);
    })();
    // A few patches at chosen offsets reach the slots deep inside a megabyte record.
    for (int patches = in.range(1, 4); patches > 0; --patches) {
        const std::size_t at = in.u32() % bytes.size();
        replaceLeadingBytes(bytes.subspan(at), in.take(in.range(1, 512)));
    }
    if (record == 3) {
        CopyZRBToVorn(s);
        s.setColorMode(kModeMono);
    }

    const int logo = in.range(-1, 64);
    const int anim = in.range(-1, 30);
    const int frame = in.range(-1, 50);
    QImage bmp;
    LogoMakeBitmap(s, bmp, logo);
    if (in.flag()) bmp = QImage();  // packing from an empty picture lights everything
    LogoMakeRAW(s, bmp, logo);
    AnimMakeBitmap(s, bmp, anim, frame);
    AnimMakeRAW(s, bmp, anim, frame);

    if (s.colorMode() == kModeMono) CopyToVornZRB(s, in.flag());
    if (s.colorMode() == kModeColor) CopyToVornWLT(s, in.flag());
    return 0;
}
