// Devanagari tables: the key caps of the on-screen keyboard (`ckDev`), the letters, signs
// and digits with the keys that type them (`cGloska`, and `Gloska` built from it) and the
// consonant clusters with their keys (`cZbitki`). Constant for the whole run.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <string_view>

namespace vorn {

// Key caps: one row per character key in key order. Column 0 is the key's plain US
// character, columns 1-4 the cap for no modifier, Shift, Alt, Shift with Alt.
constexpr int kCkDevRows = 47;
extern const std::array<std::array<std::u16string_view, 5>, kCkDevRows> ckDev;

// Letters (72 rows). Columns: 0 the letter, sign or digit; 1 "1" when typed with Alt;
// 2 the Latin key (a capital for Shift); 3 "1" for a dependent sign; 4 its horizontal and
// 5 its vertical place against the consonant (-1, 0, 1); 6 always "0".
constexpr int kGloskaRows = 72;
extern const std::array<std::array<std::u16string_view, 7>, kGloskaRows> cGloska;

// Clusters (231 rows by 14 columns). Column 0 the cluster's text, 1-9 the keys that type
// it one per cell ("f" the virama key, "Ą" before a key pressed with Alt), 10-13 its
// consonants; the rest of a row is empty. Rows are grouped by their first consonant.
constexpr int kZbitkiRows = 231, kZbitkiColumns = 14;
std::u16string_view cZbitki(int row, int column);

// The cap of the key whose plain US character is `key` in modifier state `Control`
// (0 none, 1 Alt, 2 Shift, 3 both): " " for a key without a row.
QString GetDevanagari(char16_t key, std::uint8_t Control);

struct tGloska {
    char16_t key = 0;          // always lower case
    std::uint8_t control = 0;  // 1 Alt, 2 Shift, 3 both
    QString devanagari;
};
using GloskaTable = std::array<tGloska, kGloskaRows>;

// One record per row of cGloska.
GloskaTable GloskaDevanagariSet();

}  // namespace vorn
