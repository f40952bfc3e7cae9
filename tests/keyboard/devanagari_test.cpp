/*
 * Checks the Devanagari keyboard tables against each other and against the key layout.
 * GetDevanagari gives the cap of a key in each modifier state, ckDev holds one row of caps per
 * character key in key order, and GloskaDevanagariSet builds letter records from cGloska. A
 * further test requires the letter records and the caps to agree, and the last test checks that
 * cZbitki clusters are spelt by the keys of their consonants. The tests share no state; each one
 * reads the tables afresh.
 */
#include "keyboard/devanagari.h"

#include "keyboard/keyboardlayout.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace vorn;

namespace {

// Wraps one UTF-16 unit as a one-character QString, for comparing with looked-up caps.
QString ch(char16_t c) { return QString(QChar(c)); }

}  // namespace

TEST(Devanagari, CapsOfAKeyPerModifierState) {
    struct Case {
        char16_t key;
        std::uint8_t control;
        const char16_t* cap;
    };
    // A cap may begin with a blank (w with Shift), may hold several units (s with Alt), or may be
    // empty (y with Shift and Alt). A key with no cap ('?') and the out-of-range control value 4
    // both give a single blank.
    const Case cases[] = {
        {u't', kNoModifier, u"\u0924"},
        {u't', kShift, u"\u0925"},
        {u't', kAlt, u"\u091F"},
        {u't', kShiftAlt, u"\u0920"},
        {u' ', kNoModifier, u" "},
        {u' ', kShiftAlt, u" "},
        {u'y', kShiftAlt, u""},
        {u'y', kShift, u"\u095F"},
        {u's', kAlt, u"\u0936\u094D\u0930"},
        {u'w', kShift, u" \u0906"},
        {u'1', kShiftAlt, u"\u2026"},
        {u'?', kNoModifier, u" "},
        {u't', 4, u" "},
    };
    // The key is streamed as a char to label a failing case; every key here is ASCII, so the
    // narrowing loses nothing.
    for (const Case& c : cases) EXPECT_EQ(GetDevanagari(c.key, c.control), QString::fromUtf16(c.cap)) << char(c.key);
    // Digit keys give Devanagari digits only with Alt.
    for (int d = 0; d < 10; ++d) {
        // Digit d with Alt must give 0x0966 + d: '3' gives 0x0969, while without Alt the digit
        // stays itself.
        const char16_t key = static_cast<char16_t>(u'0' + d);
        EXPECT_EQ(GetDevanagari(key, kNoModifier), ch(key));
        EXPECT_EQ(GetDevanagari(key, kAlt), ch(static_cast<char16_t>(0x0966 + d)));
    }
}

TEST(Devanagari, CapRowsFollowTheCharacterKeysAndOnlyOneCellIsEmpty) {
    const KeyRects& kb = KeyboardSet();
    int row = 0;
    // Modifier keys (non-zero control) and the space bar are skipped, so the remaining keys, in
    // key order, must match the ckDev rows one for one, with column 0 holding the key character.
    for (int nr = 1; nr <= kKeyCount; ++nr) {
        if (keyRect(kb, nr).control != 0 || nr == kSpaceKey) continue;
        // The assert stops the loop before ckDev would be indexed past its last row, should the
        // layout have more character keys than the table has rows.
        ASSERT_LT(row, kCkDevRows);
        EXPECT_EQ(ckDev[static_cast<std::size_t>(row)][0], std::u16string(1, keyRect(kb, nr).key)) << nr;
        ++row;
    }
    // With the assert above, this equality shows that the layout and the table have the same
    // number of character keys.
    EXPECT_EQ(row, kCkDevRows);
    // Keys 14-19 spell "qwerty" and the keys before them fill rows 0-12, so row 18 belongs to the
    // y key; its column 4 is the empty Shift+Alt cap seen in the first test.
    for (int r = 0; r < kCkDevRows; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(ckDev[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].empty(), r == 18 && c == 4)
                << r << "," << c;
    // Unlike ckDev, no cell of cGloska may be empty.
    for (const auto& rowCells : cGloska)
        for (std::u16string_view cell : rowCells) EXPECT_FALSE(cell.empty());
}

TEST(Devanagari, GloskaRecordsAreBuiltFromTheLetterTable) {
    const GloskaTable g = GloskaDevanagariSet();
    struct Expect {
        int row;
        char16_t key;
        std::uint8_t control;
        char16_t letter;
    };
    const Expect cases[] = {
        {0, u'a', 1, 0x0905},  {1, u'a', 3, 0x0906},  {13, u'a', 0, 0x093E}, {14, u'a', 2, 0x093E},
        {28, u'f', 0, 0x094D}, {43, u'n', 3, 0x0923}, {58, u's', 2, 0x0936}, {59, u's', 3, 0x0937},
        {62, u'0', 0, 0x0966}, {71, u'9', 0, 0x096F},
    };
    // Each expected row gives the key, the modifier value (1 is Alt, 2 Shift, 3 both) and the
    // single letter that the record must carry; row 58 is s with Shift and row 59 is s with Shift
    // and Alt.
    for (const Expect& e : cases) {
        const tGloska& r = g[static_cast<std::size_t>(e.row)];
        EXPECT_EQ(r.key, e.key) << e.row;
        EXPECT_EQ(r.control, e.control) << e.row;
        EXPECT_EQ(r.devanagari, ch(e.letter)) << e.row;
    }
    // Shift is recorded in control, never by an upper-case key, which the cluster test below
    // relies on when it upper-cases keys itself.
    for (const tGloska& r : g) EXPECT_FALSE(r.key >= u'A' && r.key <= u'Z');
    // Signs (rows 13-28) carry their places; every other row has none.
    for (int i = 0; i < kGloskaRows; ++i) {
        const auto& row = cGloska[static_cast<std::size_t>(i)];
        const bool sign = i >= 13 && i <= 28;
        EXPECT_EQ(row[3], sign ? u"1" : u"0") << i;
        if (!sign) {
            EXPECT_TRUE(row[4] == u"0" && row[5] == u"0") << i;
        }
        EXPECT_EQ(row[6], u"0");
    }
}

TEST(Devanagari, LetterTableAndCapsAgreeExceptDigitsAndNna) {
    // Every letter of the letter table is typed with the same key and modifiers as the
    // caps show (a cap may start with a blank), except the ten digits (plain there, Alt on
    // the caps) and U+0923.
    const GloskaTable g = GloskaDevanagariSet();
    QStringList differ;
    for (const tGloska& r : g)
        if (GetDevanagari(r.key, r.control).trimmed() != r.devanagari) differ << r.devanagari;
    QStringList expected;
    expected << ch(0x0923);
    for (int d = 0; d < 10; ++d) expected << ch(static_cast<char16_t>(0x0966 + d));
    // QStringList equality depends on order: the single odd letter (record 43) must come before
    // the digits, which are records 62-71.
    EXPECT_EQ(differ, expected);
}

TEST(Devanagari, ClusterTableGroupsKeysAndConsonants) {
    // Column 0 holds the whole cluster, columns 1-9 hold the keys that type it one unit per cell,
    // and columns 10-13 hold its consonants one per cell.
    EXPECT_EQ(cZbitki(0, 0), u"\u0915\u094D\u0915");
    EXPECT_EQ(cZbitki(8, 0), u"\u0915\u094D\u0937\u094D\u092E");
    EXPECT_EQ(cZbitki(53, 0), u"\u091C");
    EXPECT_EQ(cZbitki(198, 0), u"\u0937\u094D\u094D\u092F");
    // Joins cells from..to with single blanks and then strips trailing blanks, so empty cells at
    // the end vanish; an empty cell in the middle would leave two blanks in a row.
    auto row = [](int r, int from, int to) {
        std::u16string s;
        for (int c = from; c <= to; ++c) {
            if (c > from) s += u' ';
            s += cZbitki(r, c);
        }
        while (!s.empty() && s.back() == u' ') s.pop_back();
        return s;
    };
    EXPECT_EQ(row(0, 1, 9), u"k f k");
    EXPECT_EQ(row(8, 1, 9), u"k f \u0104 S f m");
    EXPECT_EQ(row(53, 1, 9), u"j f \u0104 n");
    EXPECT_EQ(row(198, 1, 9), u"\u0104 S f \u0104 t f r f y");
    EXPECT_EQ(row(198, 10, 13), u"\u0937 \u091F \u0930 \u092F");
    EXPECT_EQ(row(53, 10, 13), u"\u091C \u091E");

    // First consonant of each group and the group's last row.
    const std::pair<char16_t, int> groups[] = {
        {0x0915, 11},  {0x0916, 13},  {0x0917, 26},  {0x0918, 30},  {0x0919, 39},  {0x091A, 46},
        {0x091B, 48},  {0x091C, 59},  {0x091E, 62},  {0x091F, 66},  {0x0920, 68},  {0x0921, 71},
        {0x0922, 73},  {0x0923, 81},  {0x0924, 101}, {0x0925, 102}, {0x0926, 121}, {0x0927, 126},
        {0x0928, 144}, {0x092A, 152}, {0x092C, 160}, {0x092D, 164}, {0x092E, 171}, {0x092F, 173},
        {0x0932, 180}, {0x0935, 182}, {0x0936, 192}, {0x0937, 208}, {0x0938, 223}, {0x0939, 230},
    };
    // Each consonant's keys, from the letter records: its key, after "Ą" when typed with Alt.
    std::map<char16_t, std::u16string> keysOf;
    // Maps each consonant from 0x0915 to 0x0939 to the keys that type it: Shift upper-cases the
    // key and Alt puts U+0104 in front. Record 59 (s, Shift and Alt) therefore gives 0x0937 the
    // string "ĄS". A letter with several records keeps its last one.
    for (const tGloska& g : GloskaDevanagariSet()) {
        const char16_t c = g.devanagari.at(0).unicode();
        if (c < 0x0915 || c > 0x0939) continue;
        const char16_t key = (g.control & kShift) ? static_cast<char16_t>(g.key - u'a' + u'A') : g.key;
        keysOf[c] = (g.control & kAlt) ? std::u16string{u'\u0104', key} : std::u16string{key};
    }
    // The groups are walked in order, and r carries on from one group to the next, so the groups
    // must cover rows 0 to 230 with no gap or overlap.
    int r = 0, nineKeys = 0, fourConsonants = 0;
    for (auto [first, last] : groups) {
        for (; r <= last; ++r) {
            EXPECT_EQ(cZbitki(r, 10), std::u16string(1, first)) << r;
            EXPECT_EQ(cZbitki(r, 0).front(), first) << r;
            std::u16string expectKeys;
            int consonants = 0;
            // The expected keys join the keys of each consonant with 'f', the key of record 28.
            // Row 198 has four consonants, so it expects Ą S f Ą t f r f y, which fills all nine
            // key columns.
            for (int c = 10; c < kZbitkiColumns && !cZbitki(r, c).empty(); ++c, ++consonants) {
                if (c > 10) expectKeys += u'f';
                expectKeys += keysOf.at(cZbitki(r, c).front());
            }
            std::u16string keys;
            for (int c = 1; c <= 9; ++c) {
                EXPECT_LE(cZbitki(r, c).size(), 1u);
                keys += cZbitki(r, c);
            }
            EXPECT_EQ(keys, expectKeys) << r;
            // Every cluster has at least two consonants.
            EXPECT_GE(consonants, 2) << r;
            nineKeys += !cZbitki(r, 9).empty();
            fourConsonants += consonants == 4;
        }
    }
    EXPECT_EQ(r, kZbitkiRows);
    // Only one row uses key column 9, and exactly two rows have four consonants.
    EXPECT_EQ(nineKeys, 1);
    EXPECT_EQ(fourConsonants, 2);
    EXPECT_EQ(cZbitki(9, 13), u"\u092F");
    // Indices just outside the table on every side, such as row 231 or column 14, give an empty
    // string instead of failing.
    for (auto [rr, c] : {std::pair{-1, 0}, {231, 0}, {0, 14}, {0, -1}}) EXPECT_TRUE(cZbitki(rr, c).empty());
}
