#include "image/flashstate.h"

#include <algorithm>
#include <cstring>

namespace vorn {

std::span<std::uint8_t> activeImageBytes(FlashState& s) {
    std::span<std::uint8_t> out;
    withActiveImage(s, [&](auto& img) { out = recordBytes(img); });
    return out;
}

std::span<const std::uint8_t> activeImageBytes(const FlashState& s) {
    std::span<const std::uint8_t> out;
    withActiveImage(s, [&](const auto& img) { out = recordBytes(img); });
    return out;
}

std::size_t imageSizeOfMode(std::int32_t mode) {
    switch (mode) {
    case kModeMono: return sizeof(sflashMono);
    case kModeDual: return sizeof(sflashDual);
    case kModeColor: return sizeof(sflashColor);
    default: return 0;
    }
}

std::size_t replaceLeadingBytes(std::span<std::uint8_t> record, std::span<const std::uint8_t> src) {
    const std::size_t n = std::min(record.size(), src.size());
    if (n) std::memcpy(record.data(), src.data(), n);
    return n;
}

}  // namespace vorn
