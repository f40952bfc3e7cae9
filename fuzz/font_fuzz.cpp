// Fuzz target: any bytes read as a bank file, an all-banks file or an all-fonts file
// must leave the glyph editor's steps (width rule, rotations, negative, pictures,
// pointer mapping) inside the banks and the pictures.
#include "fonts/fontbank.h"
#include "fonts/fontfiles.h"
#include "fonts/glyphedit.h"

#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

using namespace vorn;

namespace {

GlyphRows exerciseGlyph(FlashState& s, int si, int bank, int glyph, QImage& thumb) {
    GlyphRows g = readGlyph(s, si, bank, glyph);
    const int w = computedWidth(g);
    if (w < 1 || w > g.n + 1) __builtin_trap();
    for (Rotation r : {Rotation::Up, Rotation::Left, Rotation::Down, Rotation::Right}) rotateGlyph(g, r);
    negateGlyph(g);
    negateGlyph(g);
    if (g != readGlyph(s, si, bank, glyph)) __builtin_trap();  // the round trip is exact
    writeGlyph(s, si, bank, glyph, g);
    applyWidthRule(s, si, bank, glyph);
    stretchGlyph(g, thumb, thumb.width(), thumb.height());
    return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto state = FlashState::create();
    static QImage picture(451, 451, QImage::Format_RGB32);
    static QImage preview(128, 128, QImage::Format_RGB32);
    static QImage thumb(64, 64, QImage::Format_RGB32);
    FlashState& s = *state;
    const std::span<const std::uint8_t> bytes(data, size);

    // The first byte picks the colour mode (any value); only that image's banks are read
    // and written below, and they start from zero for every input.
    s.VornColor = size ? std::int32_t(data[0] % 4) : storedMode(kModeColor);
    for (int si = 0; si < 4; ++si) std::ranges::fill(activeBankArrayBytes(s, si), std::uint8_t{0});

    // The three readers: one bank, all banks of a size, and (at its exact size) all fonts.
    for (int si = 0; si < 4; ++si) {
        const int banks = kFontSizes[si].banks;
        replaceLeadingBytes(activeBankBytes(s, si, size % std::size_t(banks)), bytes);
        replaceLeadingBytes(activeBankArrayBytes(s, si), bytes.subspan(std::min<std::size_t>(size, 1)));
    }
    if (size == kAllFontsFileSize) {
        const auto all = std::make_unique<sfonts>();
        std::memcpy(all.get(), data, kAllFontsFileSize);
        copyFontsToActive(*all, s);
    }

    // The editor on what was read: a few glyphs of every bank, the pointer anywhere.
    for (int si = 0; si < 4; ++si) {
        GlyphRows last;
        for (int bank = 0; bank < kFontSizes[si].banks; ++bank) {
            const std::uint8_t* width = glyphWidthByte(s, si, bank, 0);
            const std::uint8_t* sizeY = bankSizeY(s, si, bank);
            if ((width == nullptr) != (sizeY == nullptr)) __builtin_trap();
            for (int glyph : {0, 65, 255, int(size % 256)}) last = exerciseGlyph(s, si, bank, glyph, thumb);
        }
        if (si == int(size % 4)) {  // the editor picture of one size per input
            stretchGlyph(last, picture, 450, 450);
            reducePicture(picture, preview);
            const int n = kFontSizes[si].n;
            paintGlyphGrid(picture, 451, 451, n, 1, computedWidth(last), size ? data[size - 1] % (n + 2) : 0);
        }
    }
    for (std::size_t i = 0; i + 4 <= std::min<std::size_t>(size, 64); i += 4) {
        const int X = std::int16_t(data[i] | data[i + 1] << 8), Y = std::int16_t(data[i + 2] | data[i + 3] << 8);
        const int n = kFontSizes[i / 4 % 4].n;
        const GlyphCell c = glyphCellAt(X, Y, 451, 451, n);
        if (c.x < 1 || c.x > n || c.y < 1 || c.y > n) __builtin_trap();
    }
    return 0;
}
