// The editor's whole mutable model: the three mode images, the customer-edition
// records, the colour mode, the dual masks, the unsaved-edit flags and what each image
// was when last loaded or saved.
#pragma once

#include "image/records.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vorn {

enum ColorMode : std::int32_t { kModeMono = 0, kModeDual = 1, kModeColor = 2 };

struct FlashState {
    sflashMono flashMono;
    sflashDual flashDual;
    sflashColor flashcolor;
    sflashMonoZRB flashMonoZRB;
    sflashColorWLT flashColorWLT;
    std::int32_t VornColor;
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

    // The image of `mode` as it is now becomes its last saved copy.
    void markSaved(std::int32_t mode);
    void markAllSaved();
    // The image of `mode` differs from its last saved copy (false before the first mark).
    bool imageChanged(std::int32_t mode) const;
    // Unsaved work, after the editors were flushed: an edited flag, or a changed image.
    // The active image is what Open Flash replaces and Save Flash writes; closing and New
    // lose all three.
    bool activeImageUnsaved() const { return anyEdited() || imageChanged(VornColor); }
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

// Calls fn with the image record that the colour mode selects; false (and no call)
// for a mode outside 0..2.
template <class State, class Fn>
bool withActiveImage(State& s, Fn&& fn) {
    switch (s.VornColor) {
    case kModeMono: fn(s.flashMono); return true;
    case kModeDual: fn(s.flashDual); return true;
    case kModeColor: fn(s.flashcolor); return true;
    default: return false;
    }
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
// The image of `mode` as bytes (empty for an invalid mode).
std::span<const std::uint8_t> imageBytes(const FlashState& s, std::int32_t mode);
std::size_t imageSizeOfMode(std::int32_t mode);  // 0 for an invalid mode

// Replaces the leading bytes of a record with src: a shorter source leaves the rest,
// a longer one is cut. Returns the number of bytes copied.
std::size_t replaceLeadingBytes(std::span<std::uint8_t> record, std::span<const std::uint8_t> src);

}  // namespace vorn
