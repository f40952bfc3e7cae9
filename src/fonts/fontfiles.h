// The all-fonts file: the four bank arrays of an image back to back, recognised by its
// exact size. (Bank and all-banks files are the records raw; see imagefiles.h.)
#pragma once

#include "image/flashstate.h"
#include "image/imagefiles.h"
#include "image/result.h"

#include <QString>

#include <cstddef>

namespace vorn {

inline constexpr std::size_t kAllFontsFileSize = sizeof(sfonts);

// Writes every bank of the active image as an all-fonts file, through a save file.
Result<void> writeAllFontsFile(const FlashState& s, const QString& path);

// Reads an all-fonts file over the banks of the active image. Only a file of exactly
// kAllFontsFileSize bytes is taken; a file of another size and a failed read change
// nothing. The returned bytes are not kept.
Result<ImageRead> readAllFontsFile(FlashState& s, const QString& path);

}  // namespace vorn
