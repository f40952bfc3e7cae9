/*
 * Checks the fixed key layout from KeyboardSet, the character and usage-id table that
 * KeyboardScanCodeSet builds from it, and the mouse rules of KeyboardInput without any widget. The
 * layout is built once at namespace scope and shared by every test. keyboardMouseDown toggles
 * modifiers or selects a key, keyboardMouseUp moves the selection to the key under the release,
 * and keyboardMouseMove reports whether a hover frame has to be drawn, removed or left alone.
 */
#include "keyboard/keyboardlayout.h"

#include "keyboard/keyboardinput.h"

#include <QPoint>

#include <gtest/gtest.h>

#include <string>

using namespace vorn;

namespace {

// Built once at static initialisation and only read afterwards.
const KeyRects& kb = KeyboardSet();

QPoint centre(int nr) {
    const tkb& k = keyRect(kb, nr);
    return {(k.sx + k.ex) / 2, (k.sy + k.ey) / 2};
}

// Concatenates the plain characters of keys first to last, both ends included.
std::u16string plainKeys(int first, int last) {
    std::u16string s;
    for (int nr = first; nr <= last; ++nr) s += keyRect(kb, nr).key;
    return s;
}

}  // namespace

TEST(KeyboardLayout, KeysFollowTheUsRowsWithShiftAndAltAtTheirPlaces) {
    EXPECT_EQ(plainKeys(1, 13), u"`1234567890-=");
    EXPECT_EQ(plainKeys(14, 26), u"qwertyuiop[]\\");
    EXPECT_EQ(plainKeys(27, 37), u"asdfghjkl;'");
    EXPECT_EQ(plainKeys(39, 48), u"zxcvbnm,./");
    EXPECT_EQ(keyRect(kb, kSpaceKey).key, u' ');
    for (int nr : {kLeftShiftKey, kRightShiftKey}) {
        EXPECT_EQ(keyRect(kb, nr).key, kShiftKeyChar);
        EXPECT_EQ(keyRect(kb, nr).control, kShift);
    }
    for (int nr : {kLeftAltKey, kRightAltKey}) {
        EXPECT_EQ(keyRect(kb, nr).key, kAltKeyChar);
        EXPECT_EQ(keyRect(kb, nr).control, kAlt);
    }
    // Every key rectangle lies inside the picture, with ex and ey allowed to reach its width and
    // height.
    for (int nr = 1; nr <= kKeyCount; ++nr) {
        const tkb& k = keyRect(kb, nr);
        EXPECT_TRUE(k.sx >= 0 && k.ex <= kPictureWidth && k.sy >= 0 && k.ey <= kPictureHeight) << nr;
    }
}

TEST(KeyboardLayout, HitTestIsStrictOnEveryEdge) {
    for (int nr = 1; nr <= kKeyCount; ++nr) {
        const tkb& k = keyRect(kb, nr);
        const QPoint c = centre(nr);
        // Both ends are exclusive: sx + 1 and ex - 1 hit the key, while sx, ex, sy and ey hit
        // nothing.
        EXPECT_EQ(hitKey(kb, c.x(), c.y()), nr);
        EXPECT_EQ(hitKey(kb, k.sx + 1, k.sy + 1), nr);
        EXPECT_EQ(hitKey(kb, k.ex - 1, k.ey - 1), nr);
        EXPECT_EQ(hitKey(kb, k.sx, c.y()), 0) << nr;
        EXPECT_EQ(hitKey(kb, k.ex, c.y()), 0) << nr;
        EXPECT_EQ(hitKey(kb, c.x(), k.sy), 0) << nr;
        EXPECT_EQ(hitKey(kb, c.x(), k.ey), 0) << nr;
    }
    // The rectangles follow the picture: w starts a row lower than q and e, the bottom
    // row ends at three different heights.
    EXPECT_EQ(hitKey(kb, 198, 86), 0);
    // w begins at row 87 while q at the same height is already hit at row 86, so the rectangles
    // are not one uniform grid.
    EXPECT_EQ(hitKey(kb, 198, 87), 15);
    EXPECT_EQ(hitKey(kb, 136, 86), 14);
    EXPECT_EQ(hitKey(kb, 400, 329), kSpaceKey);
    EXPECT_EQ(hitKey(kb, 150, 328), kLeftAltKey);
    EXPECT_EQ(hitKey(kb, 700, 328), 0);
    // Points in a gap, outside the keys or outside the picture all give 0.
    for (QPoint p : {QPoint(0, 0), QPoint(-5, -5), QPoint(73, 50), QPoint(850, 300), QPoint(2000, 100)})
        EXPECT_EQ(hitKey(kb, p.x(), p.y()), 0) << p.x() << "," << p.y();
}

TEST(KeyboardLayout, CharactersAndUsageIdsOfEveryKey) {
    const KeyCodes aSC = KeyboardScanCodeSet(kb);
    // Keys 1-37 and 39-48, in key order.
    const std::u16string shifted = u"~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?";
    const int codes[] = {53, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 45, 46, 20, 26, 8, 21, 23, 28, 24, 12, 18, 19, 47,
                         48, 49, 4,  22, 7,  9,  10, 11, 13, 14, 15, 51, 52, 29, 27, 6, 25, 5,  17, 16, 54, 55, 56};
    // i counts only the keys that are checked, so key 27 is entry 26 of both lists: 'A' and usage
    // id 4.
    int i = 0;
    for (int nr = 1; nr <= 48; ++nr) {
        if (nr == kLeftShiftKey) continue;
        const tScanCode& sc = keyCodes(aSC, nr);
        EXPECT_EQ(sc.ident, keyRect(kb, nr).key) << nr;
        EXPECT_EQ(sc.key, keyRect(kb, nr).key) << nr;
        EXPECT_EQ(sc.keyS, shifted[static_cast<std::size_t>(i)]) << nr;
        EXPECT_EQ(sc.Code, codes[i]) << nr;
        // Looking up a key's plain character with no modifier gives back that key's id.
        EXPECT_EQ(ScanCode(aSC, sc.key, kNoModifier), sc.Code) << nr;
        ++i;
    }
    // The Polish letters on Alt, capitals on Shift with Alt; nothing on Alt elsewhere.
    const std::u16string polish = u"aąĄcćĆeęĘlłŁnńŃoóÓsśŚxźŹzżŻ";
    for (int nr = 1; nr <= kKeyCount; ++nr) {
        const tScanCode& sc = keyCodes(aSC, nr);
        const auto at = nr == kSpaceKey ? std::u16string::npos : polish.find(sc.key);
        if (at != std::u16string::npos && at % 3 == 0) {
            EXPECT_EQ(sc.keyA, polish[at + 1]);
            EXPECT_EQ(sc.keyAS, polish[at + 2]);
            EXPECT_EQ(keyCharacter(sc, kAlt), polish[at + 1]);
            EXPECT_EQ(keyCharacter(sc, kShiftAlt), polish[at + 2]);
        } else if (nr != kSpaceKey) {
            EXPECT_EQ(sc.keyA, 0) << nr;
            EXPECT_EQ(sc.keyAS, 0) << nr;
        }
    }
    const tScanCode& space = keyCodes(aSC, kSpaceKey);
    // The space bar carries a blank in all five character slots and id 44.
    EXPECT_EQ(std::u16string({space.ident, space.key, space.keyS, space.keyA, space.keyAS}), u"     ");
    EXPECT_EQ(space.Code, 44);
    // Modifier keys carry no characters and id 0.
    for (int nr : {kLeftShiftKey, kRightShiftKey, kLeftAltKey, kRightAltKey}) {
        const tScanCode& m = keyCodes(aSC, nr);
        EXPECT_EQ(std::u16string({m.ident, m.key, m.keyS, m.keyA, m.keyAS, char16_t(m.Code)}),
                  std::u16string(6, u'\0'));
    }
}

TEST(KeyboardLayout, ScanCodeFindsAnyCharacterOfAKeyWhateverTheModifiers) {
    const KeyCodes aSC = KeyboardScanCodeSet(kb);
    const std::pair<char16_t, int> cases[] = {
        {u'a', 4},  {u' ', 44}, {u'0', 39}, {u'`', 53}, {u'A', 4}, {u'ą', 4},
        {u'Ż', 29}, {u'?', 56}, {u')', 39}, {u'|', 49}, {u'€', 0}, {u'\x02', 0},
    };
    // Any character of a key, whether plain, shifted or Polish, finds the key's id in all four
    // modifier states; characters on no key give 0.
    for (auto [c, code] : cases)
        for (std::uint8_t control = 0; control < 4; ++control) EXPECT_EQ(ScanCode(aSC, c, control), code) << int(c);
}

// --- mouse rules ---------------------------------------------------------------------------

TEST(KeyboardInput, ModifierKeysToggleAndOtherKeysSelect) {
    KeyboardInput in;
    const QPoint gap(73, 50);
    // A press that misses every key returns false but still sets KeyNr to 1.
    EXPECT_FALSE(keyboardMouseDown(in, kb, gap.x(), gap.y()));
    EXPECT_EQ(in.KeyNr, 1);  // taken as 1 even without a hit
    EXPECT_FALSE(in.Key_Press);

    struct Step {
        int key;
        bool shift, alt;
    };
    const Step steps[] = {{kLeftShiftKey, true, false}, {kRightShiftKey, false, false}, {kRightAltKey, false, true},
                          {kLeftShiftKey, true, true},  {kLeftAltKey, true, false},     {kRightShiftKey, false, false}};
    for (const Step& s : steps) {
        const QPoint c = centre(s.key);
        EXPECT_TRUE(keyboardMouseDown(in, kb, c.x(), c.y()));
        EXPECT_EQ(in.ShiftPress, s.shift) << s.key;
        EXPECT_EQ(in.AltPress, s.alt) << s.key;
        // modifiers() packs the state as 2 for Shift plus 1 for Alt, so Shift with Alt is 3.
        EXPECT_EQ(in.modifiers(), 2 * s.shift + s.alt);
        EXPECT_FALSE(in.Key_Press);
    }

    const QPoint a = centre(27);
    EXPECT_TRUE(keyboardMouseDown(in, kb, a.x(), a.y()));
    EXPECT_TRUE(in.Key_Press);
    EXPECT_EQ(in.KeyNr, 27);
    // Releasing over a modifier key changes nothing but still counts as a hit.
    const QPoint shift = centre(kLeftShiftKey);
    // A release over a modifier counts as a hit, yet it neither toggles the modifier nor moves the
    // selection.
    EXPECT_TRUE(keyboardMouseUp(in, kb, shift.x(), shift.y()));
    EXPECT_EQ(in.KeyNr, 27);
    EXPECT_FALSE(in.ShiftPress);
    // Releasing over another key selects it; between keys nothing happens.
    const QPoint s = centre(28);
    EXPECT_TRUE(keyboardMouseUp(in, kb, s.x(), s.y()));
    EXPECT_EQ(in.KeyNr, 28);
    // A release in a gap returns false and keeps the selection.
    EXPECT_FALSE(keyboardMouseUp(in, kb, gap.x(), gap.y()));
    EXPECT_EQ(in.KeyNr, 28);

    KeyboardInput odd;
    odd.KeyNr = 99;
    // A KeyNr outside the layout is reset to 1 by a release over a modifier.
    EXPECT_TRUE(keyboardMouseUp(odd, kb, shift.x(), shift.y()));
    EXPECT_EQ(odd.KeyNr, 1);
}

TEST(KeyboardInput, HoverFrameFollowsThePointer) {
    KeyboardInput in;
    const QPoint a = centre(27), s = centre(28), gap(73, 50);
    const tkb& ka = keyRect(kb, 27);
    struct Move {
        QPoint at;
        HoverStep step;
        int key;
    };
    // DrawFrame comes with the key to frame; a move that stays on the framed key, or that stays
    // off the keys, gives None.
    const Move moves[] = {
        {gap, HoverStep::None, 0},                          // nothing drawn yet
        {a, HoverStep::DrawFrame, 27},                      // onto a key
        {a + QPoint(5, 3), HoverStep::None, 0},             // within it
        {QPoint(ka.sx, a.y()), HoverStep::RemoveFrame, 0},  // its edge is outside
        {QPoint(ka.sx + 1, a.y()), HoverStep::DrawFrame, 27},
        {s, HoverStep::DrawFrame, 28},  // straight to the next key
        {gap, HoverStep::RemoveFrame, 0},
        {gap + QPoint(1, 0), HoverStep::None, 0},
    };
    for (const Move& m : moves) {
        const HoverResult r = keyboardMouseMove(in, kb, m.at.x(), m.at.y());
        EXPECT_EQ(r.step, m.step) << m.at.x() << "," << m.at.y();
        if (m.step == HoverStep::DrawFrame) {
            EXPECT_EQ(r.key, m.key);
        }
        // After every move the two reaction fields are equal.
        EXPECT_EQ(in.reaction, in.reactionoff);
    }
    // A click does not forget the framed key: moving within it draws nothing.
    keyboardMouseMove(in, kb, a.x(), a.y());
    keyboardMouseDown(in, kb, a.x(), a.y());
    keyboardMouseUp(in, kb, a.x(), a.y());
    // The press and release on the framed key leave it remembered as framed, so a move within it
    // draws nothing.
    EXPECT_EQ(keyboardMouseMove(in, kb, a.x() + 1, a.y()).step, HoverStep::None);
}
