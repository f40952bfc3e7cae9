// Small 24-bit test pictures written and read as colour values 0x00BBGGRR, row by row.
#pragma once

#include "image/bitmap.h"

#include <vector>

namespace vorn::test {

// Colours follow the 0x00BBGGRR order, so red is the low byte: kRed is 0x0000FF and kYellow adds
// green to red.
constexpr TColor kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0x0000FF, kGreen = 0x00FF00, kYellow = 0x00FFFF;
// Repeats v in all three channels: grey(0x80) is 0x80 * 0x010101 = 0x808080.
constexpr TColor grey(int v) { return TColor(v) * 0x010101u; }
// Red goes to the low byte: rgb(1, 2, 3) gives 0x030201.
constexpr TColor rgb(int r, int g, int b) { return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16); }

inline QImage picture(int w, int h, const std::vector<TColor>& pixels) {
    QImage img = makeBitmap(w, h);
    // Pixel i goes to column i % w and row i / w, so pixels must hold at least w * h values.
    for (int i = 0; i < w * h; ++i) setPixel(img, i % w, i / w, pixels[std::size_t(i)]);
    return img;
}

inline QImage uniform(int w, int h, TColor c) { return picture(w, h, std::vector<TColor>(std::size_t(w * h), c)); }

// Reads row by row in the same order picture() fills, so the result lines up with the vector that
// built the picture.
inline std::vector<TColor> pixelsOf(const QImage& img) {
    std::vector<TColor> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) out.push_back(getPixel(img, x, y));
    return out;
}

}  // namespace vorn::test
