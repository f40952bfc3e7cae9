// Fuzz target: any bytes read as an ".ifnt" settings file must decode, save again and render
// the glyphs they reach, in bounded time and with two-colour pictures, without reading or
// writing outside the records or the pictures.
#include "fonts/fontimport.h"
#include "image/bitmap.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

using namespace vorn;

namespace {

void ensureApplication() {
    if (QGuiApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vorn_fuzz_ifnt";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

void renderChecked(GlyphRenderer& r, const ImportSettings& fonty, int nr, int type, int size) {
    const sfont& f = fonty[std::size_t(nr)];
    const QImage img = r.render(ConvertFont(f), drawnText(fonty, nr, type), f.PosX, f.PosY, f.Negative, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const TColor c = getPixel(img, x, y);
            if (c != 0x000000 && c != 0xFFFFFF) __builtin_trap();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ensureApplication();
    const int type = size ? data[0] % 7 : kTypePolish;
    ImportSettings fonty;
    RefreshLang(fonty, type);
    applyIfntBytes(fonty, {data, size}, type);
    if (ifntBytes(fonty).size() != qsizetype(kIfntFileBytes)) __builtin_trap();

    // The glyphs the input reached: the first, the last and one between.
    const int reached = int(std::min(size, kIfntFileBytes) / kIfntRecordBytes);
    GlyphRenderer r;
    const int cell = 8 << (size % 4);
    for (int nr : {0, reached / 2, reached - 1})
        if (nr >= 0 && nr < kGlyphCodes) renderChecked(r, fonty, nr, type, cell);
    return 0;
}
