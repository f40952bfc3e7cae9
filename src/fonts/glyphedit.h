// Widget-free steps of the glyph editor: a glyph's rows of any cell size, the four
// rotations, the negative, the width rule, the pointer-to-cell mapping, and the
// pictures of the editor (glyph stretched, grid bars, preview, bank-grid thumbnails).
#pragma once

#include "fonts/fontbank.h"
#include "image/flashstate.h"

#include <QImage>

#include <array>
#include <cstdint>

namespace vorn {

// The edited flag of each size index.
inline constexpr bool FlashState::*kEditedFont[4] = {&FlashState::EditedFont8, &FlashState::EditedFont16,
                                                     &FlashState::EditedFont32, &FlashState::EditedFont64};

// The N rows of one glyph as N-bit words, row 0 on top; bit N-1 is the leftmost pixel.
// The operations below do nothing (or give 0) for an N outside 1..64.
struct GlyphRows {
    int n = 8;
    std::array<std::uint64_t, 64> row{};

    bool operator==(const GlyphRows&) const = default;
};

constexpr std::uint64_t rowMask(int n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

enum class Rotation { Up, Down, Left, Right };
// One pixel in the given direction; what leaves one edge comes back at the other.
void rotateGlyph(GlyphRows& g, Rotation r);
// Every row replaced by its N-bit complement.
void negateGlyph(GlyphRows& g);
// Advance width by the rule: the column of the rightmost lit pixel (1-based) plus one,
// over all N rows; 1 for an empty glyph, N + 1 for one lit in its last column.
int computedWidth(const GlyphRows& g);
// Pixel at 1-based column x of row y (0-based) lit or cleared.
void setGlyphBit(GlyphRows& g, int x, int y, bool lit);

// Glyph `glyph` of bank `bank` of size index `si` in the active image. Out of range (or
// an invalid colour mode) a read gives an empty glyph and a write does nothing.
GlyphRows readGlyph(const FlashState& s, int si, int bank, int glyph);
void writeGlyph(FlashState& s, int si, int bank, int glyph, const GlyphRows& g);
// The glyph's width byte and the bank's sizeY byte; nullptr out of range.
std::uint8_t* glyphWidthByte(FlashState& s, int si, int bank, int glyph);
std::uint8_t* bankSizeY(FlashState& s, int si, int bank);
// Computes the width of the stored glyph, stores it and returns it (0 out of range).
int applyWidthRule(FlashState& s, int si, int bank, int glyph);

// One bank record, or the whole bank array of a size, of the active image as bytes;
// empty out of range.
std::span<std::uint8_t> activeBankBytes(FlashState& s, int si, int bank);
std::span<std::uint8_t> activeBankArrayBytes(FlashState& s, int si);

// 1-based column and row under the pointer at (X, Y) of a control of w x h pixels: the
// cell is the control's size div N, and both values are held to 1..N, so a pointer
// beyond any edge edits the nearest column or row.
struct GlyphCell {
    int x, y;
};
GlyphCell glyphCellAt(int X, int Y, int w, int h, int n);

// ---- pictures (Format_RGB32; black is lit, white unlit) ----

constexpr QRgb kGlyphLit = 0xFF000000u;
constexpr QRgb kGlyphUnlit = 0xFFFFFFFFu;
constexpr QRgb kGridSilver = 0xFFC0C0C0u;
constexpr QRgb kGridMaroon = 0xFF800000u;  // the Width bar (and its label)
constexpr QRgb kGridGreen = 0xFF008000u;   // the Line bar (and its label)

// The glyph stretched over the w x h area at the picture's top-left; pixel (dx, dy) shows
// glyph pixel (dx * N / w, dy * N / h). Whatever lies outside the area stays.
void stretchGlyph(const GlyphRows& g, QImage& pic, int w, int h);
// `src` reduced onto the whole of `dst` (nearest pixel).
void reducePicture(const QImage& src, QImage& dst);
// Grid bars of size N over the picture: N + 1 vertical bars of `thickness` pixels every
// (w div N) pixels, maroon where the bar's index equals `widthValue`, else silver; then
// N + 1 horizontal bars every (h div N), green at `lineValue`. w, h: the control's size.
void paintGlyphGrid(QImage& pic, int w, int h, int n, int thickness, int widthValue, int lineValue);

}  // namespace vorn
