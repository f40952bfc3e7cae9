/*
 * Gives byte views of the mode images and keeps the saved copies that the unsaved-work checks
 * compare against. Each helper reaches a record through withImage or withActiveImage with a
 * generic lambda, since the three records differ in type. markSaved copies the bytes into
 * lastSaved, and imageChanged compares against them.
 */
#include "image/flashstate.h"

#include <algorithm>
#include <cstring>

namespace vorn {

std::span<std::uint8_t> activeImageBytes(FlashState& s) {
    std::span<std::uint8_t> out;
    // When the mode is invalid, the lambda never runs and the empty span is returned.
    withActiveImage(s, [&](auto& img) { out = recordBytes(img); });
    return out;
}

std::span<const std::uint8_t> activeImageBytes(const FlashState& s) {
    std::span<const std::uint8_t> out;
    withActiveImage(s, [&](const auto& img) { out = recordBytes(img); });
    return out;
}

std::span<const std::uint8_t> imageBytes(const FlashState& s, ColorMode mode) {
    std::span<const std::uint8_t> out;
    withImage(s, mode, [&](const auto& img) { out = recordBytes(img); });
    return out;
}

void FlashState::markSaved(ColorMode mode) {
    const auto bytes = imageBytes(*this, mode);
    if (!bytes.empty()) lastSaved[modeIndex(mode)].assign(bytes.begin(), bytes.end());
}

void FlashState::markActiveSaved() {
    if (const std::optional<ColorMode> mode = colorMode()) markSaved(*mode);
}

void FlashState::markAllSaved() {
    for (ColorMode mode : kColorModes) markSaved(mode);
}

bool FlashState::imageChanged(ColorMode mode) const {
    const auto bytes = imageBytes(*this, mode);
    if (bytes.empty()) return false;
    const std::vector<std::uint8_t>& saved = lastSaved[modeIndex(mode)];
    // An empty saved copy fails the size test, so an image never marked reads as unchanged.
    return saved.size() == bytes.size() && std::memcmp(saved.data(), bytes.data(), bytes.size()) != 0;
}

bool FlashState::activeImageUnsaved() const {
    const std::optional<ColorMode> mode = colorMode();
    // Edited flags count even while the stored mode names no image.
    return anyEdited() || (mode && imageChanged(*mode));
}

bool FlashState::anyImageUnsaved() const {
    return anyEdited() ||
           std::any_of(kColorModes.begin(), kColorModes.end(), [this](ColorMode mode) { return imageChanged(mode); });
}

std::size_t imageSizeOfMode(ColorMode mode) {
    switch (mode) {
    case kModeMono: return sizeof(sflashMono);
    case kModeDual: return sizeof(sflashDual);
    case kModeColor: return sizeof(sflashColor);
    default: return 0;
    }
}

std::size_t replaceLeadingBytes(std::span<std::uint8_t> record, std::span<const std::uint8_t> src) {
    const std::size_t n = std::min(record.size(), src.size());
    // An empty span may carry a null pointer, which memcpy must not be given.
    if (n) std::memcpy(record.data(), src.data(), n);
    return n;
}

}  // namespace vorn
