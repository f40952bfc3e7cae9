/*
 * Copies the four bank arrays (8, 4, 2 and 2 banks of sizes 8 to 64) between the active image
 * layout and the all-fonts layout, either way; without a valid colour mode neither copy runs.
 */
#include "fonts/fontbank.h"

#include <algorithm>

namespace vorn {

void copyActiveFontsTo(const FlashState& s, sfonts& out) {
    withActiveImage(s, [&](const auto& img) {
        std::copy_n(img.font8, 8, out.font8);
        std::copy_n(img.font16, 4, out.font16);
        std::copy_n(img.font32, 2, out.font32);
        std::copy_n(img.font64, 2, out.font64);
    });
}

void copyFontsToActive(const sfonts& in, FlashState& s) {
    withActiveImage(s, [&](auto& img) {
        std::copy_n(in.font8, 8, img.font8);
        std::copy_n(in.font16, 4, img.font16);
        std::copy_n(in.font32, 2, img.font32);
        std::copy_n(in.font64, 2, img.font64);
    });
}

}  // namespace vorn
