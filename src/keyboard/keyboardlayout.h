// The 52 keys of the on-screen keyboard: their rectangles in the keyboard picture, the
// characters each produces per modifier state, the USB HID usage IDs and the hit test.
#pragma once

#include <array>
#include <cstdint>

namespace vorn {

// Modifier state: 2 x Shift + Alt (0 none, 1 Alt, 2 Shift, 3 both).
constexpr std::uint8_t kNoModifier = 0, kAlt = 1, kShift = 2, kShiftAlt = 3;

constexpr int kKeyCount = 52;
constexpr char16_t kShiftKeyChar = u'\x02', kAltKeyChar = u'\x01';  // `key` of the modifier keys
constexpr int kPictureWidth = 933, kPictureHeight = 341;

// Key numbers (1-based) of the modifier keys and the space bar.
constexpr int kLeftShiftKey = 38, kRightShiftKey = 49, kLeftAltKey = 50, kSpaceKey = 51, kRightAltKey = 52;

// One key's rectangle in picture pixels; `key` is its plain US character, U+0002 for a
// Shift key and U+0001 for an Alt key; `control` 2 for Shift, 1 for Alt, else 0.
struct tkb {
    std::int32_t sx, sy, ex, ey;
    char16_t key;
    std::uint8_t control;
};

// The characters of one key per modifier state; U+0000 where it has none. `Code` is the
// key's usage ID on the USB HID Keyboard/Keypad page.
struct tScanCode {
    char16_t ident, key, keyS, keyA, keyAS;
    std::uint8_t Code;
};

// Both tables are indexed by key number - 1.
using KeyRects = std::array<tkb, kKeyCount>;
using KeyCodes = std::array<tScanCode, kKeyCount>;

// The rectangle table; the rectangles follow the picture and are not uniform.
const KeyRects& KeyboardSet();
// Every key's characters in the US layout with the Polish letters on Alt, and its usage ID.
KeyCodes KeyboardScanCodeSet(const KeyRects& kb);

inline const tkb& keyRect(const KeyRects& kb, int nr) { return kb[static_cast<std::size_t>(nr - 1)]; }
inline const tScanCode& keyCodes(const KeyCodes& aSC, int nr) { return aSC[static_cast<std::size_t>(nr - 1)]; }

// The character a key shows in modifier state `control` (0..3); U+0000 for none.
char16_t keyCharacter(const tScanCode& sc, std::uint8_t control);

// Usage ID of the first key (in key order) that produces `key` in any state; 0 if none.
// The modifier state takes no part.
std::uint8_t ScanCode(const KeyCodes& aSC, char16_t key, std::uint8_t Control);

// Number (1..52) of the first key whose rectangle strictly contains (x, y); 0 on an
// edge, between keys or outside.
int hitKey(const KeyRects& kb, int x, int y);

}  // namespace vorn
