// Floyd-Steinberg error diffusion of imported pictures into LED colours.
// The picture is changed in place: each share of an error goes straight into a neighbour's
// bytes and is clamped there, so there is no error buffer and clamped-off error is lost.
#pragma once

#include "image/records.h"

#include <QImage>

#include <cstdint>

namespace vorn {

// Old minus new of each channel of one quantised pixel.
struct TError {
    std::int32_t R;
    std::int32_t G;
    std::int32_t B;
};

// White when 61 x red + 174 x green + 21 x blue >= 32768 (half of the 256 weight), else black.
TColor find_closest_palette_color(TColor Color);
// White when red + green + blue >= 127, else black.
TColor find_closest_palette_colorRGB(TColor Color);
// Per-channel a - b.
TError CalcError(TColor a, TColor b);
// Each channel c becomes c + (e x factor) / 16 (division truncating toward zero), clamped to 0..255.
TColor ApplyError(TColor color, TError err, std::int32_t factor);

// Black-and-white diffusion: decides on luminance, carries each channel's error separately.
void FloydSteinberg(QImage& bmp);
// Diffusion of the channels in Mask (one channel in practice); the others become 0.
void FloydSteinbergRGB(QImage& bmp, TColor Mask);

}  // namespace vorn
