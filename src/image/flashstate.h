// The editor's whole mutable model: the three mode images, the customer-edition
// records, the colour mode, the dual masks, the unsaved-edit flags and what each image
// was when last loaded or saved.
#pragma once

#include "image/records.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace vorn {

// Which of the three images is active. The state keeps it as the int32 it is stored as
// (VornColor), which may hold any value; code that dispatches on the mode takes a ColorMode,
// and colorModeOf is the one way from the stored value to it.
enum class ColorMode : std::int32_t { Mono = 0, Dual = 1, Color = 2 };
inline constexpr ColorMode kModeMono = ColorMode::Mono;
inline constexpr ColorMode kModeDual = ColorMode::Dual;
inline constexpr ColorMode kModeColor = ColorMode::Color;
inline constexpr std::array<ColorMode, 3> kColorModes{kModeMono, kModeDual, kModeColor};

// The mode a stored value names; nothing for a value outside 0..2.
constexpr std::optional<ColorMode> colorModeOf(std::int32_t stored) {
    if (stored < 0 || stored > 2) return std::nullopt;
    return static_cast<ColorMode>(stored);
}
constexpr std::int32_t storedMode(ColorMode m) { return static_cast<std::int32_t>(m); }
// The index of a mode in tables of three, one per mode.
constexpr std::size_t modeIndex(ColorMode m) { return static_cast<std::size_t>(m); }

struct FlashState {
    sflashMono flashMono;
    sflashDual flashDual;
    sflashColor flashcolor;
    sflashMonoZRB flashMonoZRB;
    sflashColorWLT flashColorWLT;
    std::int32_t VornColor;  // the colour mode as stored: read it through colorMode()
    tVornMask VornMask;
    bool EditLogo;
    bool EditAnim;
    bool EditedFont8;
    bool EditedFont16;
    bool EditedFont32;
    bool EditedFont64;
    // While above zero, the editors' record sync timers write nothing into the images
    // (held from an image's replacement to the end of the editor refresh).
    int syncHolds;
    // Each mode's image as it was last loaded, saved or written to a stick; empty until
    // first marked. Many commands change an image without an edited flag (imports, bank
    // files, glyph commands): they show up as a difference from this copy.
    std::array<std::vector<std::uint8_t>, 3> lastSaved;

    // Every byte zero, as before the first reset. The records are megabytes, so
    // the state always lives on the heap.
    static std::unique_ptr<FlashState> create() { return std::make_unique<FlashState>(); }

    void clearEditedFlags() {
        EditLogo = EditAnim = false;
        EditedFont8 = EditedFont16 = EditedFont32 = EditedFont64 = false;
    }
    bool anyEdited() const {
        return EditLogo || EditAnim || EditedFont8 || EditedFont16 || EditedFont32 || EditedFont64;
    }

    // The colour mode; nothing while the stored value names none.
    std::optional<ColorMode> colorMode() const { return colorModeOf(VornColor); }
    void setColorMode(ColorMode m) { VornColor = storedMode(m); }

    // The image of `mode` as it is now becomes its last saved copy.
    void markSaved(ColorMode mode);
    void markActiveSaved();
    void markAllSaved();
    // The image of `mode` differs from its last saved copy (false before the first mark).
    bool imageChanged(ColorMode mode) const;
    // Unsaved work, after the editors were flushed: an edited flag, or a changed image.
    // The active image is what Open Flash replaces and Save Flash writes; closing and New
    // lose all three.
    bool activeImageUnsaved() const;
    bool anyImageUnsaved() const;
};

// Holds the record sync for the lifetime of the guard.
class SyncHold {
public:
    explicit SyncHold(FlashState& s) : s_(s) { ++s_.syncHolds; }
    ~SyncHold() { --s_.syncHolds; }
    SyncHold(const SyncHold&) = delete;
    SyncHold& operator=(const SyncHold&) = delete;

private:
    FlashState& s_;
};

// Calls fn with the image record of `mode`; false (and no call) for a value outside the modes.
template <class State, class Fn>
bool withImage(State& s, ColorMode mode, Fn&& fn) {
    switch (mode) {
    case kModeMono: fn(s.flashMono); return true;
    case kModeDual: fn(s.flashDual); return true;
    case kModeColor: fn(s.flashcolor); return true;
    default: return false;
    }
}

// Calls fn with the image record that the colour mode selects; false (and no call)
// while the stored mode names none.
template <class State, class Fn>
bool withActiveImage(State& s, Fn&& fn) {
    const std::optional<ColorMode> mode = s.colorMode();
    return mode && withImage(s, *mode, std::forward<Fn>(fn));
}

// Byte view of any record.
template <class T>
std::span<std::uint8_t, sizeof(T)> recordBytes(T& r) {
    return std::span<std::uint8_t, sizeof(T)>(reinterpret_cast<std::uint8_t*>(&r), sizeof(T));
}
template <class T>
std::span<const std::uint8_t, sizeof(T)> recordBytes(const T& r) {
    return std::span<const std::uint8_t, sizeof(T)>(reinterpret_cast<const std::uint8_t*>(&r), sizeof(T));
}

// The active image as bytes (empty for an invalid mode).
std::span<std::uint8_t> activeImageBytes(FlashState& s);
std::span<const std::uint8_t> activeImageBytes(const FlashState& s);
// The image of `mode` as bytes (empty for a value outside the modes).
std::span<const std::uint8_t> imageBytes(const FlashState& s, ColorMode mode);
std::size_t imageSizeOfMode(ColorMode mode);  // 0 for a value outside the modes

// Replaces the leading bytes of a record with src: a shorter source leaves the rest,
// a longer one is cut. Returns the number of bytes copied.
std::size_t replaceLeadingBytes(std::span<std::uint8_t> record, std::span<const std::uint8_t> src);

}  // namespace vorn
