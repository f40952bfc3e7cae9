#include "fonts/fontfiles.h"

#include "fonts/fontbank.h"
#include "image/safefile.h"

#include <cstring>
#include <memory>

namespace vorn {

QString writeAllFontsFile(const FlashState& s, const QString& path) {
    if (activeImageBytes(s).empty()) return QStringLiteral("no image is active");
    const auto all = std::make_unique<sfonts>();
    copyActiveFontsTo(s, *all);
    return writeFileSafely(path, recordBytes(*all));
}

ImageRead readAllFontsFile(FlashState& s, const QString& path) {
    ImageRead r = readImageFile(path, kAllFontsFileSize);
    if (r.status == ImageRead::Ok) {
        const auto all = std::make_unique<sfonts>();
        std::memcpy(all.get(), r.bytes.constData(), kAllFontsFileSize);
        copyFontsToActive(*all, s);
        r.bytes.clear();
    }
    return r;
}

}  // namespace vorn
