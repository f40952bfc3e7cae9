// The current glyph and bank of each cell size: chosen in the bank browser or by the
// system-font import, read by every font operation.
#pragma once

#include <array>

namespace vorn {

struct FontSelection {
    // Indexed by the size index of kFontSizes (0..3 for 8, 16, 32, 64).
    std::array<int, 4> EditFont{};      // glyph code 0..255
    std::array<int, 4> EditFontBank{};  // bank, 0-based, below the size's bank count
};

}  // namespace vorn
