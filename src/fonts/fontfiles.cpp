/*
 * Saves and loads the all-fonts file. A save gathers the active image's four bank arrays into one
 * sfonts record and writes it through a save file. A load spreads a read of exactly that size back
 * over the banks.
 */
#include "fonts/fontfiles.h"

#include "fonts/fontbank.h"
#include "image/safefile.h"

#include <cstring>
#include <memory>

namespace vorn {

Result<void> writeAllFontsFile(const FlashState& s, const QString& path) {
    if (activeImageBytes(s).empty()) return fail(QStringLiteral("no image is active"));
    // Allocated rather than put on the stack: by kFontSizes the four arrays span 393288 bytes.
    const auto all = std::make_unique<sfonts>();
    copyActiveFontsTo(s, *all);
    return writeFileSafely(path, recordBytes(*all));
}

Result<ImageRead> readAllFontsFile(FlashState& s, const QString& path) {
    Result<ImageRead> r = readImageFile(path, kAllFontsFileSize);
    if (r && !r->wrongSize) {
        const auto all = std::make_unique<sfonts>();
        std::memcpy(all.get(), r->bytes.constData(), kAllFontsFileSize);
        copyFontsToActive(*all, s);
        r->bytes.clear();
    }
    return r;
}

}  // namespace vorn
