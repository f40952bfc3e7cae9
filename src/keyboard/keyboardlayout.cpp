/*
 * Holds the fixed key rectangles of the keyboard picture and derives each key's characters and
 * usage ID from them. KeyboardScanCodeSet fills one tScanCode per rectangle, using the US shift
 * pairs, the Polish Alt letters and the usage rules here. keyCharacter and ScanCode then read that
 * table, and hitKey maps picture coordinates back to a key number.
 */
#include "keyboard/keyboardlayout.h"

#include <utility>

namespace vorn {

namespace {

// In picture pixels: the number row (1-13), q row (14-26), a row (27-37), z row between the
// Shift keys (38-49), then left Alt, space and right Alt (50-52).
constexpr KeyRects kKeyRects = {{
    {14, 24, 69, 77, u'`', 0},                    // 1
    {77, 24, 131, 77, u'1', 0},                   // 2
    {140, 24, 194, 77, u'2', 0},                  // 3
    {202, 24, 257, 77, u'3', 0},                  // 4
    {265, 24, 320, 77, u'4', 0},                  // 5
    {328, 24, 382, 77, u'5', 0},                  // 6
    {391, 24, 445, 77, u'6', 0},                  // 7
    {454, 24, 508, 77, u'7', 0},                  // 8
    {517, 24, 571, 77, u'8', 0},                  // 9
    {580, 24, 633, 77, u'9', 0},                  // 10
    {643, 24, 696, 77, u'0', 0},                  // 11
    {705, 24, 759, 77, u'-', 0},                  // 12
    {767, 24, 822, 77, u'=', 0},                  // 13
    {109, 85, 163, 138, u'q', 0},                 // 14
    {172, 86, 225, 138, u'w', 0},                 // 15
    {234, 85, 288, 138, u'e', 0},                 // 16
    {297, 85, 351, 138, u'r', 0},                 // 17
    {359, 85, 414, 138, u't', 0},                 // 18
    {423, 85, 477, 138, u'y', 0},                 // 19
    {486, 85, 539, 138, u'u', 0},                 // 20
    {549, 85, 602, 138, u'i', 0},                 // 21
    {612, 85, 665, 138, u'o', 0},                 // 22
    {675, 85, 728, 138, u'p', 0},                 // 23
    {738, 85, 790, 138, u'[', 0},                 // 24
    {801, 85, 853, 138, u']', 0},                 // 25
    {862, 85, 916, 138, u'\\', 0},                // 26
    {124, 146, 178, 199, u'a', 0},                // 27
    {187, 146, 241, 199, u's', 0},                // 28
    {250, 146, 304, 199, u'd', 0},                // 29
    {313, 146, 367, 199, u'f', 0},                // 30
    {376, 146, 429, 199, u'g', 0},                // 31
    {439, 146, 492, 199, u'h', 0},                // 32
    {502, 146, 555, 199, u'j', 0},                // 33
    {565, 146, 618, 199, u'k', 0},                // 34
    {628, 146, 680, 199, u'l', 0},                // 35
    {691, 146, 743, 199, u';', 0},                // 36
    {752, 146, 806, 199, u'\'', 0},               // 37
    {14, 208, 147, 260, kShiftKeyChar, kShift},   // 38
    {156, 208, 210, 260, u'z', 0},                // 39
    {218, 208, 272, 260, u'x', 0},                // 40
    {281, 208, 335, 260, u'c', 0},                // 41
    {344, 208, 398, 260, u'v', 0},                // 42
    {407, 208, 461, 260, u'b', 0},                // 43
    {470, 208, 523, 260, u'n', 0},                // 44
    {533, 208, 586, 260, u'm', 0},                // 45
    {596, 208, 647, 260, u',', 0},                // 46
    {659, 208, 712, 260, u'.', 0},                // 47
    {722, 208, 774, 260, u'/', 0},                // 48
    {783, 208, 916, 260, kShiftKeyChar, kShift},  // 49
    {86, 269, 210, 329, kAltKeyChar, kAlt},       // 50
    {218, 269, 650, 330, u' ', 0},                // 51
    {658, 269, 782, 328, kAltKeyChar, kAlt},      // 52
}};

// US layout: each non-letter character key with its shifted character.
constexpr std::pair<char16_t, char16_t> kShifted[] = {
    {u'`', u'~'}, {u'1', u'!'},  {u'2', u'@'}, {u'3', u'#'},  {u'4', u'$'}, {u'5', u'%'}, {u'6', u'^'},
    {u'7', u'&'}, {u'8', u'*'},  {u'9', u'('}, {u'0', u')'},  {u'-', u'_'}, {u'=', u'+'}, {u'[', u'{'},
    {u']', u'}'}, {u'\\', u'|'}, {u';', u':'}, {u'\'', u'"'}, {u',', u'<'}, {u'.', u'>'}, {u'/', u'?'},
};

// The Polish letters typed with Alt (small) and with Shift and Alt (capital).
struct PolishLetter {
    // key is the plain US letter; small comes with Alt, and capital with Shift and Alt.
    char16_t key, small, capital;
};
// Key x carries ź and key z carries ż; the other letters carry their own accented forms.
constexpr PolishLetter kPolish[] = {
    {u'a', u'\u0105', u'\u0104'}, {u'c', u'\u0107', u'\u0106'}, {u'e', u'\u0119', u'\u0118'},
    {u'l', u'\u0142', u'\u0141'}, {u'n', u'\u0144', u'\u0143'}, {u'o', u'\u00F3', u'\u00D3'},
    {u's', u'\u015B', u'\u015A'}, {u'x', u'\u017A', u'\u0179'}, {u'z', u'\u017C', u'\u017B'},
};

// USB HID Keyboard/Keypad usage IDs of the characters that are not letters or digits.
constexpr std::pair<char16_t, std::uint8_t> kUsage[] = {
    {u' ', 44}, {u'-', 45},  {u'=', 46}, {u'[', 47}, {u']', 48}, {u'\\', 49},
    {u';', 51}, {u'\'', 52}, {u'`', 53}, {u',', 54}, {u'.', 55}, {u'/', 56},
};

// Letters map to capitals, e.g. q to Q, and other keys go through the table, e.g. 5 to %. Anything
// else, the space bar included, gives 0.
char16_t shiftedUs(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - u'a' + u'A');
    for (auto [plain, shifted] : kShifted)
        if (plain == c) return shifted;
    return 0;
}

// Letters count up from 4 for a, so g gives 4 + 6 = 10. The digits 1 to 9 give 30 to 38, and 0
// gives 39. Other characters come from kUsage, with 0 for an unknown one.
std::uint8_t usageId(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<std::uint8_t>(4 + (c - u'a'));
    if (c >= u'1' && c <= u'9') return static_cast<std::uint8_t>(30 + (c - u'1'));
    if (c == u'0') return 39;
    for (auto [ch, id] : kUsage)
        if (ch == c) return id;
    return 0;
}

}  // namespace

// Returns a reference to the one constant table; the dialog copies it into its kb.
const KeyRects& KeyboardSet() { return kKeyRects; }

KeyCodes KeyboardScanCodeSet(const KeyRects& kb) {
    // Zero-initialised, so the Shift and Alt rows stay all zero; KeyCap relies on their zero key
    // to give them no cap.
    KeyCodes aSC{};
    for (int i = 0; i < kKeyCount; ++i) {
        const tkb& k = kb[static_cast<std::size_t>(i)];
        tScanCode& sc = aSC[static_cast<std::size_t>(i)];
        if (k.control != 0) continue;  // Shift and Alt keys: no characters, no usage ID
        sc.ident = sc.key = k.key;
        sc.Code = usageId(k.key);
        // The space bar types a space in every state and has no shifted pair, so it is filled here
        // and skips the lookups below.
        if (k.key == u' ') {
            sc.keyS = sc.keyA = sc.keyAS = u' ';
            continue;
        }
        // keyA and keyAS stay 0 for keys without a Polish letter, so Alt shows no cap on them.
        sc.keyS = shiftedUs(k.key);
        for (const PolishLetter& p : kPolish)
            if (p.key == k.key) {
                sc.keyA = p.small;
                sc.keyAS = p.capital;
            }
    }
    return aSC;
}

char16_t keyCharacter(const tScanCode& sc, std::uint8_t control) {
    // Control values above 3 have no character.
    switch (control) {
    case kNoModifier: return sc.key;
    case kAlt: return sc.keyA;
    case kShift: return sc.keyS;
    case kShiftAlt: return sc.keyAS;
    default: return 0;
    }
}

std::uint8_t ScanCode(const KeyCodes& aSC, char16_t key, std::uint8_t) {
    // Searches every state of each key, so a shifted or Polish character finds its key: % gives
    // the code of key 5, 30 + 4 = 34. Only the first match in key order counts.
    for (const tScanCode& sc : aSC)
        if (sc.ident == key || sc.key == key || sc.keyA == key || sc.keyS == key || sc.keyAS == key) return sc.Code;
    return 0;
}

int hitKey(const KeyRects& kb, int x, int y) {
    for (int i = 0; i < kKeyCount; ++i) {
        const tkb& k = kb[static_cast<std::size_t>(i)];
        // The bounds are strict: x = 77, the shared edge of keys 1 and 2, hits neither and gives
        // 0.
        if (k.sx < x && x < k.ex && k.sy < y && y < k.ey) return i + 1;
    }
    return 0;
}

}  // namespace vorn
