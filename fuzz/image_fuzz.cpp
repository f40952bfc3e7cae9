// Fuzz target: any bytes read into the image records (image files, the ZRB file) must
// render, pack and convert without reading or writing outside the records.
#include "editors/slotcodec.h"
#include "image/edition.h"
#include "image/imagetraits.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace vorn;

namespace {

void exercise(FlashState& s, std::span<const std::uint8_t> data) {
    replaceLeadingBytes(recordBytes(s.flashMonoZRB), data);
    CopyZRBToVorn(s);
    replaceLeadingBytes(recordBytes(s.flashDual), data);
    replaceLeadingBytes(recordBytes(s.flashcolor), data);
    QImage bmp;
    for (std::int32_t mode = 0; mode < 3; ++mode) {
        s.VornColor = mode;
        for (int nr = 0; nr < kLogoListRows[mode]; ++nr) {
            LogoMakeBitmap(s, bmp, nr);
            LogoMakeRAW(s, bmp, nr);
        }
        for (int nr = 0; nr < 30; ++nr) {
            AnimMakeBitmap(s, bmp, nr, nr % 50);
            AnimMakeRAW(s, bmp, nr, nr % 50);
        }
    }
    CopyToVornZRB(s, false);
    CopyToVornWLT(s, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto state = FlashState::create();
    exercise(*state, {data, size});
    return 0;
}
