// Glyph rows and pixels of the four bank records, their per-size constants, and the
// byte copies of banks and bank arrays.
#pragma once

#include "image/flashstate.h"

#include <bit>
#include <cstdint>
#include <span>

namespace vorn {

// One row of glyph g is an N-bit word; bit N-1 is the leftmost pixel (column 0).
template <class Font>
struct FontTraits;
template <>
struct FontTraits<sfont8> {
    using Row = std::uint8_t;
    static constexpr int N = 8, sizeIndex = 0, banks = 8, heightMin = 4, heightMax = 8;
};
template <>
struct FontTraits<sfont16> {
    using Row = std::uint16_t;
    static constexpr int N = 16, sizeIndex = 1, banks = 4, heightMin = 6, heightMax = 16;
};
template <>
struct FontTraits<sfont32> {
    using Row = std::uint32_t;
    static constexpr int N = 32, sizeIndex = 2, banks = 2, heightMin = 8, heightMax = 32;
};
template <>
struct FontTraits<sfont64> {
    using Row = std::uint64_t;
    static constexpr int N = 64, sizeIndex = 3, banks = 2, heightMin = 16, heightMax = 64;
};

// The per-size table shared by every font operation, indexed 0..3 for 8, 16, 32, 64.
struct FontSizeInfo {
    int n;
    int bytesPerGlyph;
    int recordBytes;  // = bank file size
    int banks;
    int arrayBytes;     // = all-banks file size
    int offsetInFonts;  // in sfonts
    int offsetInFlash;  // in sflashMono, sflashDual, sflashColor
    int offsetInZRB;
    int offsetInWLT;
    const char* bankExt;  // ".f08"
    const char* allExt;   // ".afb08"
    int heightMin;
    int heightMax;
};
inline constexpr FontSizeInfo kFontSizes[4] = {
    {8, 8, 3076, 8, 24608, 0, 70410, 397312, 503808, ".f08", ".afb08", 4, 8},
    {16, 32, 9220, 4, 36880, 24608, 95018, 421920, 528416, ".f16", ".afb16", 6, 16},
    {32, 128, 33796, 2, 67592, 61488, 131900, 458800, 565296, ".f32", ".afb32", 8, 32},
    {64, 512, 132104, 2, 264208, 129080, 199496, 526392, 632888, ".f64", ".afb64", 16, 64},
};

template <class Font>
std::uint64_t glyphRow(const Font& f, int g, int y) {
    return f.data[g][y];
}
template <class Font>
void setGlyphRow(Font& f, int g, int y, std::uint64_t row) {
    f.data[g][y] = static_cast<typename FontTraits<Font>::Row>(row);
}
template <class Font>
bool glyphPixel(const Font& f, int g, int x, int y) {
    constexpr int N = FontTraits<Font>::N;
    return (f.data[g][y] >> (N - 1 - x)) & 1u;
}
template <class Font>
void setGlyphPixel(Font& f, int g, int x, int y, bool lit) {
    using Row = typename FontTraits<Font>::Row;
    constexpr int N = FontTraits<Font>::N;
    const Row bit = static_cast<Row>(Row{1} << (N - 1 - x));
    f.data[g][y] = lit ? static_cast<Row>(f.data[g][y] | bit) : static_cast<Row>(f.data[g][y] & ~bit);
}

// Advance width by the glyph editor's rule: the 1-based column of the rightmost lit pixel
// plus one, over all N rows; 1 for an empty glyph, N + 1 for one lit in its last column.
template <class Font>
int glyphWidth(const Font& f, int g) {
    constexpr int N = FontTraits<Font>::N;
    std::uint64_t acc = 0;
    for (int y = 0; y < N; ++y) acc |= f.data[g][y];
    return N + 1 - (acc ? std::countr_zero(acc) : N);
}

// Bank array of one size inside any image layout that holds font8..font64.
template <class Font, class Img>
Font* bankArray(Img& img) {
    if constexpr (std::is_same_v<Font, sfont8>)
        return img.font8;
    else if constexpr (std::is_same_v<Font, sfont16>)
        return img.font16;
    else if constexpr (std::is_same_v<Font, sfont32>)
        return img.font32;
    else
        return img.font64;
}

// Bank array of one size in the active image; nullptr for an invalid colour mode.
template <class Font>
Font* activeBanks(FlashState& s) {
    Font* out = nullptr;
    withActiveImage(s, [&](auto& img) { out = bankArray<Font>(img); });
    return out;
}

// The bank array of one size as bytes, for the all-banks files.
template <class Font>
std::span<std::uint8_t> bankArrayBytes(Font* banks) {
    return {reinterpret_cast<std::uint8_t*>(banks), sizeof(Font) * FontTraits<Font>::banks};
}

// The four bank arrays of the active image to and from the all-fonts layout.
void copyActiveFontsTo(const FlashState& s, sfonts& out);
void copyFontsToActive(const sfonts& in, FlashState& s);

}  // namespace vorn
