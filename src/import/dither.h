// Floyd-Steinberg error diffusion of imported pictures into LED colours.
// The picture is changed in place: each share of an error goes straight into a neighbour's
// bytes and is clamped there, so there is no error buffer and clamped-off error is lost.
#pragma once

#include "image/records.h"

#include <QImage>

#include <algorithm>
#include <cstdint>

namespace vorn {

// Old minus new of each channel of one quantised pixel.
struct TError {
    std::int32_t R;
    std::int32_t G;
    std::int32_t B;
};

// Channel bytes of a colour value 0x00BBGGRR.
inline int redOf(TColor c) { return int(c & 0xFF); }
inline int greenOf(TColor c) { return int((c >> 8) & 0xFF); }
inline int blueOf(TColor c) { return int((c >> 16) & 0xFF); }

// White when 61 x red + 174 x green + 21 x blue >= 32768 (half of the 256 weight), else black.
inline TColor find_closest_palette_color(TColor Color) {
    return 61 * redOf(Color) + 174 * greenOf(Color) + 21 * blueOf(Color) >= 32768 ? 0xFFFFFFu : 0u;
}

// White when red + green + blue >= 127, else black.
inline TColor find_closest_palette_colorRGB(TColor Color) {
    return redOf(Color) + greenOf(Color) + blueOf(Color) >= 127 ? 0xFFFFFFu : 0u;
}

// Per-channel a - b.
inline TError CalcError(TColor a, TColor b) {
    return {redOf(a) - redOf(b), greenOf(a) - greenOf(b), blueOf(a) - blueOf(b)};
}

// Each channel c becomes c + (e x factor) / 16 (division truncating toward zero), clamped to 0..255.
inline TColor ApplyError(TColor color, TError err, std::int32_t factor) {
    auto channel = [factor](int c, std::int32_t e) {
        const std::int64_t v = c + std::int64_t(e) * factor / 16;
        return TColor(std::clamp<std::int64_t>(v, 0, 255));
    };
    return channel(redOf(color), err.R) | (channel(greenOf(color), err.G) << 8) | (channel(blueOf(color), err.B) << 16);
}

// Black-and-white diffusion: decides on luminance, carries each channel's error separately.
void FloydSteinberg(QImage& bmp);
// Diffusion of the channels in Mask (one channel in practice); the others become 0.
void FloydSteinbergRGB(QImage& bmp, TColor Mask);

}  // namespace vorn
