/*
 * Implements the glyph editor's widget-free steps on GlyphRows, where each row is an N-bit word
 * whose bit N-1 is the leftmost pixel, together with access to the bank records of the active
 * image. withFontType turns a size index 0..3 into one of four record types, so each bank accessor
 * is instantiated once per type; bankAt guards the bank index and a missing bank array. The
 * picture helpers accept only 32-bit images and scale by integer nearest-pixel mapping.
 */
#include "fonts/glyphedit.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace vorn {

namespace {

// Calls fn with a std::type_identity of the bank record of size index si.
template <class Fn>
void withFontType(int si, Fn&& fn) {
    // Any other index calls nothing, so callers return their defaults: nullptr, an empty span or
    // an empty glyph.
    switch (si) {
    case 0: fn(std::type_identity<sfont8>{}); break;
    case 1: fn(std::type_identity<sfont16>{}); break;
    case 2: fn(std::type_identity<sfont32>{}); break;
    case 3: fn(std::type_identity<sfont64>{}); break;
    default: break;
    }
}

// nullptr when activeBanks gives none or the bank lies outside 0..banks-1.
template <class Font>
Font* bankAt(FlashState& s, int bank) {
    Font* banks = activeBanks<Font>(s);
    return banks && bank >= 0 && bank < FontTraits<Font>::banks ? banks + bank : nullptr;
}

bool validGlyph(int glyph) { return glyph >= 0 && glyph < 256; }
bool validRows(const GlyphRows& g) { return g.n >= 1 && g.n <= int(g.row.size()); }

// Fills columns [x0, x1) of rows [y0, y1), clipped to the picture.
void fillRect(QImage& pic, int x0, int y0, int x1, int y1, QRgb c) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, pic.width());
    y1 = std::min(y1, pic.height());
    for (int y = y0; y < y1; ++y) {
        auto* line = reinterpret_cast<QRgb*>(pic.scanLine(y));
        // Using std::max(x0, x1) as the end means an empty or inverted range fills nothing.
        std::fill(line + x0, line + std::max(x0, x1), c);
    }
}

}  // namespace

// Up moves row 1 to the top and the old row 0 to the bottom, and Down does the reverse. For n 8,
// Left turns 0b10000001 into (0x102 | 1) & 0xFF = 0x03, and Right turns it into 0x40 | 0x80 =
// 0xC0.
void rotateGlyph(GlyphRows& g, Rotation r) {
    if (!validRows(g)) return;
    const int n = g.n;
    const std::uint64_t mask = rowMask(n);
    auto rows = std::span(g.row).first(static_cast<std::size_t>(n));
    switch (r) {
    case Rotation::Up: std::rotate(rows.begin(), rows.begin() + 1, rows.end()); break;
    case Rotation::Down: std::rotate(rows.begin(), rows.end() - 1, rows.end()); break;
    case Rotation::Left:
        for (auto& w : rows) w = ((w << 1) | (w >> (n - 1))) & mask;
        break;
    case Rotation::Right:
        for (auto& w : rows) w = ((w >> 1) | ((w & 1u) << (n - 1))) & mask;
        break;
    }
}

void negateGlyph(GlyphRows& g) {
    if (!validRows(g)) return;
    const std::uint64_t mask = rowMask(g.n);
    // The mask keeps the complement to N bits, so the unused high bits stay clear.
    for (int y = 0; y < g.n; ++y) g.row[y] = ~g.row[y] & mask;
}

// OR-ing all rows finds every lit column; countr_zero gives the lowest set bit, which is the
// rightmost lit column. For n 8 with bit 5 lowest, k is 5 and the width is 8 + 1 - 5 = 4; an empty
// glyph gives k = n and width 1.
int computedWidth(const GlyphRows& g) {
    if (!validRows(g)) return 0;
    std::uint64_t acc = 0;
    for (int y = 0; y < g.n; ++y) acc |= g.row[y];
    const int k = acc ? std::countr_zero(acc) : g.n;
    return g.n + 1 - k;
}

void setGlyphBit(GlyphRows& g, int x, int y, bool lit) {
    if (x < 1 || x > g.n || y < 0 || y >= g.n) return;
    // Column 1 maps to bit n-1, the leftmost pixel, and column n maps to bit 0.
    const std::uint64_t bit = std::uint64_t{1} << (g.n - x);
    g.row[y] = lit ? g.row[y] | bit : g.row[y] & ~bit;
}

GlyphRows readGlyph(const FlashState& s, int si, int bank, int glyph) {
    GlyphRows g;
    // An invalid size index gives an empty 8-row glyph without reading a bank.
    g.n = si >= 0 && si < 4 ? kFontSizes[si].n : 8;
    withFontType(si, [&](auto t) {
        using Font = typename decltype(t)::type;
        // Read only: the non-const lookup is shared with the writers.
        const Font* f = bankAt<Font>(const_cast<FlashState&>(s), bank);
        if (!f || !validGlyph(glyph)) return;
        for (int y = 0; y < FontTraits<Font>::N; ++y) g.row[y] = glyphRow(*f, glyph, y);
    });
    return g;
}

void writeGlyph(FlashState& s, int si, int bank, int glyph, const GlyphRows& g) {
    withFontType(si, [&](auto t) {
        using Font = typename decltype(t)::type;
        Font* f = bankAt<Font>(s, bank);
        // A glyph whose n differs from the record's N is refused rather than partly written.
        if (!f || !validGlyph(glyph) || g.n != FontTraits<Font>::N) return;
        for (int y = 0; y < FontTraits<Font>::N; ++y) setGlyphRow(*f, glyph, y, g.row[y]);
    });
}

std::uint8_t* glyphWidthByte(FlashState& s, int si, int bank, int glyph) {
    std::uint8_t* out = nullptr;
    withFontType(si, [&](auto t) {
        using Font = typename decltype(t)::type;
        // Points into the bank record inside the FlashState, so it is valid only while that record
        // is.
        if (Font* f = bankAt<Font>(s, bank); f && validGlyph(glyph)) out = &f->width[glyph];
    });
    return out;
}

std::uint8_t* bankSizeY(FlashState& s, int si, int bank) {
    std::uint8_t* out = nullptr;
    withFontType(si, [&](auto t) {
        using Font = typename decltype(t)::type;
        if (Font* f = bankAt<Font>(s, bank)) out = &f->sizeY;
    });
    return out;
}

int applyWidthRule(FlashState& s, int si, int bank, int glyph) {
    // Fetched first, so an out-of-range position returns 0 before any read.
    std::uint8_t* width = glyphWidthByte(s, si, bank, glyph);
    if (!width) return 0;
    const int w = computedWidth(readGlyph(s, si, bank, glyph));
    *width = static_cast<std::uint8_t>(w);
    return w;
}

std::span<std::uint8_t> activeBankBytes(FlashState& s, int si, int bank) {
    std::span<std::uint8_t> out;
    withFontType(si, [&](auto t) {
        using Font = typename decltype(t)::type;
        if (Font* f = bankAt<Font>(s, bank)) out = recordBytes(*f);
    });
    return out;
}

std::span<std::uint8_t> activeBankArrayBytes(FlashState& s, int si) {
    std::span<std::uint8_t> out;
    withFontType(si, [&](auto t) {
        using Font = typename decltype(t)::type;
        if (Font* banks = activeBanks<Font>(s)) out = bankArrayBytes(banks);
    });
    return out;
}

// For w 160 and n 8 the cell width is 20: X 45 gives 45 / 20 + 1 = 3, and X 200 gives 11, clamped
// to 8. The max with 1 avoids dividing by zero when the control is narrower than N.
GlyphCell glyphCellAt(int X, int Y, int w, int h, int n) {
    // Integer division truncates toward zero, so a pointer up to one cell before the
    // left or top edge still maps to 1 before the clamp.
    const int cw = std::max(w / n, 1), ch = std::max(h / n, 1);
    return {std::clamp(X / cw + 1, 1, n), std::clamp(Y / ch + 1, 1, n)};
}

void stretchGlyph(const GlyphRows& g, QImage& pic, int w, int h) {
    w = std::min(w, pic.width());
    h = std::min(h, pic.height());
    if (w <= 0 || h <= 0 || pic.depth() != 32 || !validRows(g)) return;
    const int n = g.n;
    // One picture row per glyph row, copied to every picture row that shows it.
    std::array<QRgb, 4096> line;  // wider than any picture the editors use
    // An area wider than the buffer is left undrawn.
    if (w > int(line.size())) return;
    int built = -1;
    for (int dy = 0; dy < h; ++dy) {
        // Glyph row for picture row dy: with h 160 and n 8, picture rows 0..19 show glyph row 0.
        const int sy = dy * n / h;
        // The line buffer is rebuilt only when the glyph row changes, then copied to each picture
        // row that shows it.
        if (sy != built) {
            const std::uint64_t word = g.row[sy];
            // Column dx * n / w of the glyph is tested at bit n - 1 - column.
            for (int dx = 0; dx < w; ++dx) line[dx] = (word >> (n - 1 - dx * n / w)) & 1u ? kGlyphLit : kGlyphUnlit;
            built = sy;
        }
        std::memcpy(pic.scanLine(dy), line.data(), sizeof(QRgb) * static_cast<std::size_t>(w));
    }
}

// Each target pixel takes the source pixel at the proportional position: with source height 160
// and target height 16, target row 3 reads source row 30.
void reducePicture(const QImage& src, QImage& dst) {
    if (src.isNull() || dst.isNull() || src.depth() != 32 || dst.depth() != 32) return;
    const int sw = src.width(), sh = src.height(), dw = dst.width(), dh = dst.height();
    for (int dy = 0; dy < dh; ++dy) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(dy * sh / dh));
        auto* out = reinterpret_cast<QRgb*>(dst.scanLine(dy));
        for (int dx = 0; dx < dw; ++dx) out[dx] = in[dx * sw / dw];
    }
}

// Bars start at multiples of w div N. With w 160, n 8 and thickness 2 they start at 0, 20, ...,
// 160; when the picture is exactly 160 wide, fillRect clips the last vertical bar away.
void paintGlyphGrid(QImage& pic, int w, int h, int n, int thickness, int widthValue, int lineValue) {
    if (pic.isNull() || pic.depth() != 32 || n <= 0) return;
    const int cw = w / n, ch = h / n;
    for (int i = 0; i <= n; ++i)
        fillRect(pic, i * cw, 0, i * cw + thickness, pic.height(), i == widthValue ? kGridMaroon : kGridSilver);
    for (int j = 0; j <= n; ++j)
        fillRect(pic, 0, j * ch, pic.width(), j * ch + thickness, j == lineValue ? kGridGreen : kGridSilver);
}

}  // namespace vorn
