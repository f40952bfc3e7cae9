// The new-image reset of one mode record (the editors follow it up through
// EditorHooks::MakeNewFlash).
#pragma once

#include "image/flashstate.h"

namespace vorn {

// Resets the record of `mode` to the new-image defaults, sets VornMask for the dual
// record and VornColor to `mode`. Leaves the header byte `empty`, pad bytes, the text
// bytes after "Empty", dual logo slots 24..39 and the other two images alone.
void resetImage(FlashState& s, ColorMode mode);

// The three resets in the order start-up and New use: mono, dual, colour (ends in colour mode).
void resetAllImages(FlashState& s);

}  // namespace vorn
