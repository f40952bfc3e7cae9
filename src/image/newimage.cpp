/*
 * Puts one mode record back to new-image defaults: effects named "Empty", playlists zeroed, logo
 * and animation planes blanked at fixed sizes, every font bank given the default key tables, and
 * the header bytes set. resetRecord serves all three record types through ImageTraits. resetImage
 * picks the record by mode and then switches the state to that mode, so resetAllImages ends in
 * colour.
 */
#include "image/newimage.h"

#include "image/imagetraits.h"
#include "image/keytables.h"

#include <algorithm>
#include <cstring>

namespace vorn {
namespace {

template <class Font>
void resetBanks(Font* banks, int count, u8 n) {
    for (int b = 0; b < count; ++b) {
        Font& f = banks[b];
        f.language = 0;
        f.sizeX = n;
        f.sizeY = n;
        std::memset(f.width, 0, sizeof f.width);
        std::memset(f.data, 0, sizeof f.data);
        // Both tables hold 256 entries, the length of key and control.
        std::copy(DefaultPolishKey.begin(), DefaultPolishKey.end(), f.key);
        std::copy(ControlPolishKey.begin(), ControlPolishKey.end(), f.control);
    }
}

template <class Img>
void resetRecord(Img& img) {
    using T = ImageTraits<Img>;
    for (seffect& e : img.effect) {
        std::memset(&e, 0, offsetof(seffect, text));  // the 14 byte fields
        static constexpr char kEmpty[] = "Empty";
        e.text[0] = 5;
        std::memcpy(e.text + 1, kEmpty, 5);
    }
    for (splaylist& p : img.playlist) p = splaylist{};
    // The bound is logoSlotsReset, not the array size: dual clears 24 of its 40 slots.
    for (int i = 0; i < T::logoSlotsReset; ++i) {
        auto& logo = img.logo[i];
        logo.sizeX = 128;
        logo.sizeY = 64;
        for (u8* plane : planesOf(logo)) std::memset(plane, 0, kLogoPlaneBytes);
    }
    for (auto& anim : img.anim) {
        anim.sizeX = 64;
        anim.sizeY = 32;
        anim.rate = 25;
        anim.frames = 1;
        // All 50 frames are cleared, 12800 bytes per plane, although frames is set to 1.
        for (u8* plane : planesOf(anim)) std::memset(plane, 0, kAnimPlaneBytes);
    }
    resetBanks(img.font8, 8, 8);
    resetBanks(img.font16, 4, 16);
    resetBanks(img.font32, 2, 32);
    resetBanks(img.font64, 2, 64);
    img.LedX = 32;
    img.LedY = 16;
    img.version = 1;
    img.subvers = 0;
    img.firmware = 1;
    img.subfirmware = 0;
    img.language = 0;
    img.Color = static_cast<u8>(storedMode(T::mode));
}

}  // namespace

void resetImage(FlashState& s, ColorMode mode) {
    switch (mode) {
    case kModeMono: resetRecord(s.flashMono); break;
    case kModeDual:
        resetRecord(s.flashDual);
        // Colour 1 is red and colour 2 is green in 0x00BBGGRR, with the Red and Green flags set
        // and Blue clear.
        s.VornMask = tVornMask{0x0000FF, 0x00FF00, true, true, false};
        break;
    case kModeColor: resetRecord(s.flashcolor); break;
    }
    s.setColorMode(mode);
}

void resetAllImages(FlashState& s) {
    resetImage(s, kModeMono);
    resetImage(s, kModeDual);
    resetImage(s, kModeColor);
}

}  // namespace vorn
