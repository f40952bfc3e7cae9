// The LZW decoder of GIF image data. giflib reads the file's records and hands over the raw
// data sub-blocks; this turns them into palette indices several times faster than giflib's own
// per-pixel decoder, by copying every code's string from where it was written before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorn {

// Bytes the output needs beyond its `count` pixels: strings are copied in whole 16-byte moves.
constexpr std::size_t kGifLzwSlack = 16;

// Decodes the first `count` pixels of an image's LZW data (the sub-blocks' bytes back to back)
// with the image's minimum code size (1..8) into out[0 .. count), count below 2^32; out holds count + kGifLzwSlack
// bytes, and the slack is scribbled on. Codes after the last pixel are not read. False, with out
// partly written, when the data ends, an end code comes early, or a code names no string yet
// (a damaged image).
bool decodeGifLzw(std::span<const std::uint8_t> data, int codeSize, std::uint8_t* out, std::size_t count);

}  // namespace vorn
