/*
 * Drives the TFormKeyboard dialog through its modal loop with simulated mouse clicks and moves,
 * and checks what it shows pixel by pixel. Each test opens the dialog through openWith: a callback
 * is registered with onNextModal, runs inside the open dialog, and then closes it. Helpers cut a
 * key's rectangle, taken from keyRect(d.kb, nr), out of the shown picture (Img->picture()) and out
 * of the blank keyboardPicture() and compare the two, or probe the pixels of the frames. The
 * modifier and selection state lives in d.input and, like the charset, outlasts a closing of the
 * same dialog object.
 */
#include "keyboard/formkeyboard.h"

#include "editors/modal.h"
#include "image/bitmap.h"
#include "keyboard/devanagari.h"
#include "keyboard/keyboardpicture.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace vorn;
using vorn::test::onNextModal;

namespace {

// Runs `act` inside the next opening of `d`, then closes it with the close box unless
// `act` closed it; returns what ShowModals returned.
bool openWith(TFormKeyboard& d, const std::function<void(TFormKeyboard&)>& act) {
    // The callback has to be registered before ShowModals, because ShowModals does not return
    // until the dialog closes.
    onNextModal<TFormKeyboard>([&](TFormKeyboard* shown) {
        act(*shown);
        // The dialog is closed only if it is still visible, so an act that pressed Ok or Cancel is
        // not closed a second time.
        if (shown->isVisible()) shown->close();
    });
    return d.ShowModals();
}

QPoint centre(const TFormKeyboard& d, int nr) {
    const tkb& k = keyRect(d.kb, nr);
    // Integer midpoint of a key; the hit test rejects edge pixels, so a click or move aimed at the
    // key must land strictly inside it.
    return {(k.sx + k.ex) / 2, (k.sy + k.ey) / 2};
}

void click(TFormKeyboard& d, int nr) { QTest::mouseClick(d.Img, Qt::LeftButton, {}, centre(d, nr)); }
void move(TFormKeyboard& d, QPoint p) { QTest::mouseMove(d.Img, p); }

// The right and bottom edges are exclusive, so a key with sx 10 and ex 60 copies 50 columns.
QImage keyArea(const QImage& img, const tkb& k) { return img.copy(k.sx, k.sy, k.ex - k.sx, k.ey - k.sy); }
QImage shownKey(const TFormKeyboard& d, int nr) { return keyArea(d.Img->picture(), keyRect(d.kb, nr)); }
QImage blankKey(const TFormKeyboard& d, int nr) { return keyArea(d.keyboardPicture(), keyRect(d.kb, nr)); }

QImage inverted(QImage img) {
    img.invertPixels();
    return img;
}

// Sets the modifier state through the check boxes, as a user would.
void setModifiers(TFormKeyboard& d, std::uint8_t control) {
    // A box is clicked only when its state differs from the wanted one, so each click toggles it
    // exactly once; the assert then checks that the boxes really changed d.input.
    if (d.cbShift->isChecked() != bool(control & kShift)) QTest::mouseClick(d.cbShift, Qt::LeftButton);
    if (d.cbAlt->isChecked() != bool(control & kAlt)) QTest::mouseClick(d.cbAlt, Qt::LeftButton);
    ASSERT_EQ(d.input.modifiers(), control);
}

// Which character keys (1-37, 39-48) show a cap: their area differs from the blank picture.
std::vector<int> keysWithCaps(const TFormKeyboard& d) {
    std::vector<int> out;
    // A key counts as having a cap only if its shown area differs from the blank one, so a cap
    // that draws nothing, such as a blank, counts as none.
    for (int nr = 1; nr <= kKeyCount; ++nr)
        if (shownKey(d, nr) != blankKey(d, nr)) out.push_back(nr);
    return out;
}

std::vector<int> characterKeys() {
    std::vector<int> out;
    // Keys 1 to 48 without the left Shift key leave 47 character keys; the space bar is not among
    // them.
    for (int nr = 1; nr <= 48; ++nr)
        if (nr != kLeftShiftKey) out.push_back(nr);
    return out;
}

constexpr QPoint kGap{73, 50};  // between keys 1 and 2

// The same 0x00BBGGRR order as the constants, so a pixel set with qRgb(1, 2, 3) reads back as
// 0x030201.
TColor shownPixel(const TFormKeyboard& d, int x, int y) { return getPixel(d.Img->picture(), x, y); }

// The light-grey rim of a marked key, probed on each side at the middle of the key.
bool hasKeyFrames(const TFormKeyboard& d, int nr) {
    const tkb& k = keyRect(d.kb, nr);
    const int cx = (k.sx + k.ex) / 2, cy = (k.sy + k.ey) / 2;
    // All twelve probes, one to three pixels outside each side at the key's middle, must be
    // 0xCECECE; a single mismatch means the key is unmarked.
    for (int i = 1; i <= 3; ++i)
        if (shownPixel(d, k.sx - i, cy) != 0xCECECE || shownPixel(d, k.ex - 1 + i, cy) != 0xCECECE ||
            shownPixel(d, cx, k.sy - i) != 0xCECECE || shownPixel(d, cx, k.ey - 1 + i) != 0xCECECE)
            return false;
    return true;
}

// The hover frame: red on the key's own edge, dark red one pixel inside and outside.
bool hasHoverFrame(const TFormKeyboard& d, int nr) {
    const tkb& k = keyRect(d.kb, nr);
    const int cy = (k.sy + k.ey) / 2;
    // ex - 1 is the key's last column, so the red pixels sit on both edges and the dark red ones
    // one pixel to either side of each edge.
    return shownPixel(d, k.sx, cy) == 0x0000F0 && shownPixel(d, k.ex - 1, cy) == 0x0000F0 &&
           shownPixel(d, k.sx + 1, cy) == 0x404090 && shownPixel(d, k.sx - 1, cy) == 0x404090 &&
           shownPixel(d, k.ex - 2, cy) == 0x404090 && shownPixel(d, k.ex, cy) == 0x404090;
}

bool anyHoverFrame(const TFormKeyboard& d) {
    // Only the left edge at the middle of each key is probed, which is enough to find a frame
    // drawn by hasHoverFrame's rule.
    for (int nr = 1; nr <= kKeyCount; ++nr)
        if (shownPixel(d, keyRect(d.kb, nr).sx, (keyRect(d.kb, nr).sy + keyRect(d.kb, nr).ey) / 2) == 0x0000F0)
            return true;
    return false;
}

}  // namespace

TEST(FormKeyboard, FirstOpeningShowsPlainUsCapsInGreyAndEmptyReadOuts) {
    TFormKeyboard d;
    EXPECT_EQ(d.windowTitle(), "Keyboard");
    QStringList items;
    for (int i = 0; i < d.cbCharset->count(); ++i) items << d.cbCharset->itemText(i);
    EXPECT_EQ(items, QStringList({"Standard ASCII", "Polskie", "Devanagari India"}));
    EXPECT_EQ(d.cbShift->text(), "Shift key");
    EXPECT_EQ(d.cbAlt->text(), "Alt key");
    EXPECT_EQ(d.btnOK->text(), "Ok");
    EXPECT_EQ(d.btnCancel->text(), "Cancel");
    EXPECT_FALSE(d.Img->accessibleName().isEmpty());

    const bool result = openWith(d, [](TFormKeyboard& f) {
        // The picture takes the top 336 of the 432 rows; the controls sit below it.
        EXPECT_EQ(f.size(), QSize(935, 432));
        EXPECT_EQ(f.Img->geometry(), QRect(0, 0, 935, 336));
        // Polskie is selected on first opening, although it is the second entry.
        EXPECT_EQ(f.cbCharset->currentText(), "Polskie");
        EXPECT_FALSE(f.cbShift->isChecked());
        EXPECT_FALSE(f.cbAlt->isChecked());
        EXPECT_TRUE(f.edSign->text().isEmpty());
        EXPECT_TRUE(f.edScanCode->text().isEmpty());
        EXPECT_FALSE(f.edSign->isEnabled());
        EXPECT_FALSE(f.edScanCode->isEnabled());
        // Exactly the character keys show caps: neither the modifier keys nor the space bar change
        // the blank picture.
        EXPECT_EQ(keysWithCaps(f), characterKeys());  // the space bar's blank leaves no trace
        for (int nr : characterKeys()) EXPECT_EQ(f.KeyCap(nr, kNoModifier), QChar(keyRect(f.kb, nr).key)) << nr;
        // Caps are grey on white: fully covered pixels are exactly 0x808080, nothing is coloured.
        const QImage a = shownKey(f, 27);
        bool grey = false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const TColor c = getPixel(a, x, y);
                grey |= c == 0x808080;
                EXPECT_TRUE((c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == (c >> 16)) << x << "," << y;
            }
        EXPECT_TRUE(grey);
    });
    // The dialog was closed before any Ok, so ShowModals gives false.
    EXPECT_FALSE(result);  // the close box before any "Ok"
}

TEST(FormKeyboard, ShiftAndAltKeysToggleTheirStateMarksAndCaps) {
    struct Case {
        int first, second;
        std::uint8_t control;
        CaptionCheckBox* TFormKeyboard::*box;
    };
    const Case cases[] = {{kLeftShiftKey, kRightShiftKey, kShift, &TFormKeyboard::cbShift},
                          {kRightAltKey, kLeftAltKey, kAlt, &TFormKeyboard::cbAlt}};
    // Each case clicks the first key of a pair (on) and then the second (off), so the two keys of
    // a pair toggle one shared state; a fresh dialog is used for each modifier.
    for (const Case& c : cases) {
        TFormKeyboard d;
        openWith(d, [&](TFormKeyboard& f) {
            const QImage plain = f.Img->picture();
            const QImage a = shownKey(f, 27);
            for (int toggle : {c.first, c.second}) {
                click(f, toggle);
                const bool on = toggle == c.first;
                EXPECT_EQ(f.input.modifiers(), on ? c.control : kNoModifier);
                EXPECT_EQ((f.*c.box)->isChecked(), on);
                for (int nr : {c.first, c.second}) {
                    EXPECT_EQ(hasKeyFrames(f, nr), on) << nr;
                    const tkb& k = keyRect(f.kb, nr);
                    const QImage inner = f.Img->picture().copy(k.sx + 4, k.sy + 4, 8, 8);
                    // A marked modifier key shows the inverse of the blank picture in the 8 by 8
                    // square that starts four pixels inside its corner.
                    EXPECT_EQ(inner == inverted(f.keyboardPicture().copy(k.sx + 4, k.sy + 4, 8, 8)), on) << nr;
                }
                // Key 27 changes with either modifier: "A" with Shift, "ą" with Alt.
                EXPECT_EQ(shownKey(f, 27) != a, on);  // "A" or "ą" against "a"
                // Clicking a modifier selects no key; the sign field stays empty or shows "`", key
                // 1's sign, as the release rule below explains.
                EXPECT_FALSE(f.input.Key_Press);
                EXPECT_TRUE(f.edSign->text().isEmpty() || f.edSign->text() == "`");
            }
            // After the second click the picture matches the first one exactly, marks and caps
            // included.
            EXPECT_EQ(f.Img->picture(), plain);  // a second click undoes everything
        });
    }
    TFormKeyboard d;
    openWith(d, [](TFormKeyboard& f) {
        click(f, kLeftShiftKey);
        EXPECT_EQ(f.KeyCap(27, f.input.modifiers()), "A");
        EXPECT_EQ(f.KeyCap(2, f.input.modifiers()), "!");
        EXPECT_EQ(f.KeyCap(37, f.input.modifiers()), "\"");
        // The check boxes drive the same state.
        QTest::mouseClick(f.cbShift, Qt::LeftButton);
        EXPECT_FALSE(f.input.ShiftPress);
        EXPECT_FALSE(hasKeyFrames(f, kLeftShiftKey));
        QTest::mouseClick(f.cbAlt, Qt::LeftButton);
        EXPECT_TRUE(f.input.AltPress);
        EXPECT_TRUE(hasKeyFrames(f, kRightAltKey));
    });
}

TEST(FormKeyboard, PolishAltCapsOnNineKeysOnly) {
    TFormKeyboard d;
    openWith(d, [](TFormKeyboard& f) {
        // The nine keys are listed in the order of the letter strings below; the sorted copy is
        // needed because keysWithCaps returns keys in ascending order.
        const std::vector<int> nine = {16, 27, 28, 35, 39, 40, 41, 44, 22};  // e a s l z x c n o
        std::vector<int> sorted = nine;
        std::sort(sorted.begin(), sorted.end());
        for (std::uint8_t control : {kAlt, kShiftAlt}) {
            setModifiers(f, control);
            std::vector<int> caps;
            // Modifier keys are filtered out because the Alt key now carries a mark that differs
            // from the blank picture.
            for (int nr : keysWithCaps(f))
                if (keyRect(f.kb, nr).control == 0) caps.push_back(nr);
            EXPECT_EQ(caps, sorted);
        }
        const QString small = QStringLiteral("ęąśłżźćńó"), capital = QStringLiteral("ĘĄŚŁŻŹĆŃÓ");
        for (std::size_t i = 0; i < nine.size(); ++i) {
            EXPECT_EQ(f.KeyCap(nine[i], kAlt), small.at(qsizetype(i)));
            EXPECT_EQ(f.KeyCap(nine[i], kShiftAlt), capital.at(qsizetype(i)));
        }
        // Key 18 (t) has no Polish letter, so its Alt cap is empty.
        EXPECT_TRUE(f.KeyCap(18, kAlt).isEmpty());
    });
}

TEST(FormKeyboard, DevanagariCapsComeThroughTheLookup) {
    QList<std::pair<char16_t, std::uint8_t>> asked;
    // The injected lookup records every question that the dialog asks before it answers with
    // GetDevanagari.
    TFormKeyboard d([&](char16_t key, std::uint8_t control) {
        asked.append({key, control});
        return GetDevanagari(key, control);
    });
    openWith(d, [&](TFormKeyboard& f) {
        const QImage polish = shownKey(f, 18);
        f.cbCharset->setCurrentIndex(TFormKeyboard::DevanagariIndia);
        EXPECT_NE(shownKey(f, 18), polish);
        // Switching the charset asks once for each of the 48 keys in the current, unmodified
        // state: 47 character keys and the space bar.
        EXPECT_EQ(asked.size(), 48);  // the 47 character keys and the space bar
        EXPECT_TRUE(asked.contains({u't', kNoModifier}));
        const QString t[4] = {QStringLiteral("\u0924"), QStringLiteral("\u091F"), QStringLiteral("\u0925"),
                              QStringLiteral("\u0920")};
        // Control 1 is Alt and 2 is Shift, so t[1] is the Alt cap of t and t[2] its Shift cap.
        for (std::uint8_t control = 0; control < 4; ++control) {
            setModifiers(f, control);
            EXPECT_EQ(f.KeyCap(18, control), t[control]);
            EXPECT_EQ(shownKey(f, kSpaceKey), blankKey(f, kSpaceKey));
            for (int digit = 2; digit <= 11; ++digit) {
                const char16_t c = f.KeyCap(digit, control).at(0).unicode();
                const bool devanagari = c >= 0x0966 && c <= 0x096F;
                // The digit keys 2-11 show Devanagari digits only with Alt alone, not with Shift
                // and Alt.
                EXPECT_EQ(devanagari, control == kAlt) << digit;
            }
        }
        // The loop ends with Shift and Alt set, where y's cap is empty and t's is not.
        EXPECT_EQ(shownKey(f, 19), blankKey(f, 19));  // y with Shift and Alt: the empty cap
        EXPECT_NE(shownKey(f, 18), blankKey(f, 18));
    });
}

TEST(FormKeyboard, DevanagariCapsRenderAsGlyphsNotBoxes) {
    // The font that the dialog uses for Devanagari caps has to cover every character of every cap
    // column.
    const QFont font = TFormKeyboard::capFont(TFormKeyboard::DevanagariIndia);
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Devanagari);
    ASSERT_TRUE(raw.isValid());
    QString all;
    for (const auto& row : ckDev)
        for (int c = 1; c < 5; ++c) all += QString::fromUtf16(row[c].data(), qsizetype(row[c].size()));
    for (QChar c : all)
        EXPECT_TRUE(raw.supportsCharacter(c))
            << std::hex << int(c.unicode()) << " in " << raw.familyName().toStdString();
    // Glyph index 0 is a font's missing-glyph slot, so no character may map to it.
    for (quint32 g : raw.glyphIndexesForString(all)) EXPECT_NE(g, 0u);

    auto render = [&](const QString& s) {
        QImage img(60, 60, kBitmapFormat);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(10, 45), s);
        return img;
    };
    // A code point with no glyph in any font renders as the fallback box; each cap must differ
    // both from that and from an empty drawing.
    const QImage box = render(QStringLiteral("\u0378"));  // unassigned: no face has a glyph for it
    const QImage blank = render(QString());
    for (const char16_t* cap : {u"\u0924", u"\u0915", u"\u0937", u"\u0967", u"\u0930\u0970"}) {
        const QImage img = render(QString::fromUtf16(cap));
        EXPECT_NE(img, blank);
        EXPECT_NE(img, box);
    }
}

TEST(FormKeyboard, StandardAsciiShowsNoCapsButTheMarks) {
    TFormKeyboard d;
    openWith(d, [](TFormKeyboard& f) {
        f.cbCharset->setCurrentIndex(TFormKeyboard::StandardAscii);
        // With Standard ASCII no key has a cap in any state, and with no modifier set the shown
        // picture is the blank picture itself.
        for (std::uint8_t control = 0; control < 4; ++control) {
            setModifiers(f, control);
            for (int nr : characterKeys()) EXPECT_TRUE(f.KeyCap(nr, control).isEmpty());
            if (control == 0) {
                EXPECT_EQ(f.Img->picture(), f.keyboardPicture());
            }
        }
        // Selecting a key still marks it, and no cap appears on its neighbour.
        click(f, 27);
        EXPECT_TRUE(hasKeyFrames(f, 27));
        EXPECT_EQ(shownKey(f, 28), blankKey(f, 28));
    });
}

TEST(FormKeyboard, SignAndScanCodeOfTheSelectedKeyInEveryCharsetAndState) {
    TFormKeyboard d;
    openWith(d, [](TFormKeyboard& f) {
        struct Case {
            int nr;
            const char* sign;
            const char* code;
        };
        // The sign and the usage id depend only on the key, never on the charset or the modifiers,
        // so key 27 shows "a" and 4 in all twelve combinations.
        const Case cases[] = {{27, "a", "4"}, {kSpaceKey, " ", "44"}, {11, "0", "39"}};
        for (int charset = 0; charset < 3; ++charset) {
            f.cbCharset->setCurrentIndex(charset);
            for (std::uint8_t control = 0; control < 4; ++control) {
                setModifiers(f, control);
                for (const Case& c : cases) {
                    click(f, c.nr);
                    EXPECT_EQ(f.edSign->text(), c.sign);
                    EXPECT_EQ(f.edScanCode->text(), c.code);
                    EXPECT_TRUE(hasKeyFrames(f, c.nr));
                }
            }
        }
    });
}

TEST(FormKeyboard, ReleaseOverAModifierShowsTheSelectedKeyOrTheFirst) {
    TFormKeyboard d;
    openWith(d, [](TFormKeyboard& f) {
        // Released over a modifier before any key is selected, the fields show key 1 ("`", 53)
        // while key 1 stays unmarked.
        click(f, kLeftShiftKey);
        EXPECT_EQ(f.edSign->text(), "`");
        EXPECT_EQ(f.edScanCode->text(), "53");
        EXPECT_FALSE(hasKeyFrames(f, 1));  // key 1 is not marked: nothing is selected yet
        // Once key 37 is selected, a release over Alt keeps showing it: "'" and 52.
        click(f, 37);
        click(f, kLeftAltKey);
        EXPECT_EQ(f.edSign->text(), "'");
        EXPECT_EQ(f.edScanCode->text(), "52");
    });
}

TEST(FormKeyboard, PressOnOneKeyAndReleaseOnAnother) {
    TFormKeyboard d;
    openWith(d, [](TFormKeyboard& f) {
        QTest::mousePress(f.Img, Qt::LeftButton, {}, centre(f, 27));
        // The key under the release wins over the key under the press: 28 (s) is selected and
        // framed, and key 27 loses its frame.
        QTest::mouseRelease(f.Img, Qt::LeftButton, {}, centre(f, 28));
        EXPECT_EQ(f.input.KeyNr, 28);
        EXPECT_EQ(f.edSign->text(), "s");
        EXPECT_FALSE(hasKeyFrames(f, 27));
        EXPECT_TRUE(hasKeyFrames(f, 28));
        // Released between keys: the press selected d, the read-outs stay.
        QTest::mousePress(f.Img, Qt::RightButton, {}, centre(f, 29));
        // The right button works too. A release in a gap leaves key 29 (d) selected and framed by
        // the press, but the fields keep s and its id 22.
        QTest::mouseRelease(f.Img, Qt::RightButton, {}, kGap);
        EXPECT_EQ(f.input.KeyNr, 29);
        EXPECT_TRUE(hasKeyFrames(f, 29));
        EXPECT_EQ(f.edSign->text(), "s");
        EXPECT_EQ(f.edScanCode->text(), "22");
        // A click exactly on a key's edge selects nothing.
        const tkb& g = keyRect(f.kb, 31);
        // sx is the key's edge and counts as outside, so the selection stays on 29.
        QTest::mouseClick(f.Img, Qt::LeftButton, {}, QPoint(g.sx, (g.sy + g.ey) / 2));
        EXPECT_EQ(f.input.KeyNr, 29);
    });
}

TEST(FormKeyboard, HoverFrameFollowsThePointerAndAClickRemovesIt) {
    TFormKeyboard d;
    openWith(d, [](TFormKeyboard& f) {
        move(f, centre(f, 27));
        EXPECT_TRUE(hasHoverFrame(f, 27));
        // Moving within the key redraws nothing: a mark of ours survives.
        f.Img->picture().setPixel(5, 5, qRgb(1, 2, 3));
        move(f, centre(f, 27) + QPoint(6, 4));
        EXPECT_EQ(shownPixel(f, 5, 5), 0x030201u);
        // Straight to the next key: the frame moves with a full redraw.
        move(f, centre(f, 28));
        EXPECT_TRUE(hasHoverFrame(f, 28));
        EXPECT_FALSE(hasHoverFrame(f, 27));
        EXPECT_NE(shownPixel(f, 5, 5), 0x030201u);
        // Into a gap: the frame goes.
        move(f, kGap);
        EXPECT_FALSE(anyHoverFrame(f));
        // Without a hover frame the shown picture equals bmp, the composed picture kept by the
        // dialog.
        EXPECT_EQ(f.Img->picture(), f.bmp);

        move(f, centre(f, 30));
        ASSERT_TRUE(hasHoverFrame(f, 30));
        // A press removes the hover frame, and it does not return while the pointer stays on the
        // clicked key.
        QTest::mousePress(f.Img, Qt::LeftButton, {}, centre(f, 30));
        EXPECT_FALSE(anyHoverFrame(f));
        QTest::mouseRelease(f.Img, Qt::LeftButton, {}, centre(f, 30));
        move(f, centre(f, 30) + QPoint(1, 1));
        EXPECT_FALSE(anyHoverFrame(f));  // not again until the pointer leaves the key
        EXPECT_TRUE(hasKeyFrames(f, 30));
        // Leaving the key and coming back draws the frame again.
        move(f, kGap);
        move(f, centre(f, 30));
        EXPECT_TRUE(hasHoverFrame(f, 30));
    });
}

TEST(FormKeyboard, EverythingPersistsBetweenOpeningsWithoutLeftovers) {
    TFormKeyboard d;
    openWith(d, [](TFormKeyboard& f) {
        f.cbCharset->setCurrentIndex(TFormKeyboard::DevanagariIndia);
        click(f, kRightShiftKey);
        click(f, 33);
        move(f, centre(f, 40));  // closed while x carries the hover frame
        ASSERT_TRUE(hasHoverFrame(f, 40));
    });
    EXPECT_FALSE(d.isVisible());
    // Closing releases both working pictures, which the reopening must then rebuild.
    EXPECT_TRUE(d.bmp.isNull());
    EXPECT_TRUE(d.bmpSrc.isNull());

    // The same state reached afresh, for the picture a reopening must show.
    TFormKeyboard fresh;
    fresh.cbCharset->setCurrentIndex(TFormKeyboard::DevanagariIndia);
    // The same state is set straight on a new dialog's input instead of through clicks, to produce
    // the picture that a reopening must match.
    fresh.input.ShiftPress = fresh.input.Key_Press = true;
    fresh.input.KeyNr = 33;
    QImage expected;
    openWith(fresh, [&](TFormKeyboard& f) { expected = f.Img->picture(); });

    openWith(d, [&](TFormKeyboard& f) {
        EXPECT_EQ(f.Img->picture(), expected);
        EXPECT_EQ(f.cbCharset->currentIndex(), TFormKeyboard::DevanagariIndia);
        EXPECT_TRUE(f.cbShift->isChecked());
        EXPECT_FALSE(f.cbAlt->isChecked());
        // Key 33 is j, with usage id 13; the Shift state does not change the sign shown.
        EXPECT_EQ(f.edSign->text(), "j");
        EXPECT_EQ(f.edScanCode->text(), "13");
        // x still counts as framed: entering it draws nothing until the pointer has left.
        move(f, centre(f, 40));
        EXPECT_FALSE(anyHoverFrame(f));
        move(f, kGap);
        move(f, centre(f, 40));
        EXPECT_TRUE(hasHoverFrame(f, 40));
    });
}

TEST(FormKeyboard, ResultIsOkCancelOrWhatTheLastOpeningLeft) {
    TFormKeyboard d;
    struct Step {
        const char* button;  // nullptr: the close box
        bool result;
    };
    // The close box returns whatever the last button left: false at first, true after Ok, false
    // after Cancel.
    const Step steps[] = {{nullptr, false}, {"btnOK", true}, {nullptr, true}, {"btnCancel", false}, {nullptr, false}};
    for (const Step& s : steps) {
        const bool result = openWith(d, [&](TFormKeyboard& f) {
            if (s.button) QTest::mouseClick(f.findChild<QPushButton*>(QLatin1String(s.button)), Qt::LeftButton);
        });
        EXPECT_EQ(result, s.result) << (s.button ? s.button : "close box");
        EXPECT_FALSE(d.isVisible());
    }
}
