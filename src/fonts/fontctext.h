// A font bank as C source text: glyph widths and rows as constant arrays, each row a chain
// of X and _ marks that three macros turn into its value. The generator's own state and
// its copies of the banks live here; the "Generator" dialog shows the text and copies it.
#pragma once

#include "image/flashstate.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace vorn {

// The 64-bit value with only `bit` set, for 0..63; 0 for any other value.
std::uint64_t Maska64(int bit);

// Cell size and 0-based bank of an Import/Export > FontNxN > bank menu item.
struct FontExportTarget {
    int FontSize = 8;
    int FontSelect = 0;
};

// Decodes a menu item's tag by ranges: below 100 size 8, 161..169 size 16, 321..329 size 32,
// 641..649 size 64, with the bank counted from the range's first tag. Any other tag, and a
// tag naming a bank the size does not have, gives size 8, bank 0.
FontExportTarget decodeExpFntTag(int tag);

// The text of glyph codes from..end (0 <= from <= end <= 255) of one bank; `bankNumber`
// (counted from 1) goes into the names. Lines end with '\n'.
QString ToTextFont(const sfont8& f, int bankNumber, int from, int end);
QString ToTextFont(const sfont16& f, int bankNumber, int from, int end);
QString ToTextFont(const sfont32& f, int bankNumber, int from, int end);
QString ToTextFont(const sfont64& f, int bankNumber, int from, int end);

// The generator's copies: every bank of the active image, then the chosen one.
struct FontGeneratorCopies {
    sfonts Fonty;
    sfont8 Font8;
    sfont16 Font16;
    sfont32 Font32;
    sfont64 Font64;
};

// The export's state for the whole run: size and bank set by the menu, the code range by
// the range radio (kept between showings).
class FontGenerator {
public:
    FontGenerator();
    ~FontGenerator();
    FontGenerator(const FontGenerator&) = delete;
    FontGenerator& operator=(const FontGenerator&) = delete;

    int FontSize = 8;
    int FontSelect = 0;
    int FontFrom = 0;
    int FontEnd = 255;

    // Range radio: item 0 all 256 codes, 1 codes 0..127, 2 codes 32..127.
    void rgPrzedzialClick(int item);

    // Copies the active image's banks, then the chosen bank, and writes that bank's text.
    // A size or bank that does not exist is taken as size 8, bank 0.
    QString FontToText(const FlashState& s);

    const FontGeneratorCopies& copies() const { return *copies_; }

private:
    std::unique_ptr<FontGeneratorCopies> copies_;
};

}  // namespace vorn
