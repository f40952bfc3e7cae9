/*
 * Tests what test::newImages and resetImage lay down in fresh flash images. The cases cover the
 * mono header and first effect, the colour modes and mask, slot defaults per mode, bank sizes with
 * their key tables, and which bytes a reset of one image must leave alone. The last case checks
 * sampled entries of DefaultPolishKey and ControlPolishKey code by code.
 */
#include "image/newimage.h"

#include "image/keytables.h"
#include "support/newimages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace vorn;

TEST(NewImage, StateIsZeroBeforeTheFirstReset) {
    auto s = FlashState::create();
    // A state from create() is all zero bytes before any reset.
    for (auto b : recordBytes(*s)) ASSERT_EQ(b, 0);
}

TEST(NewImage, MonoImageBeginsWithHeaderAndEmptyEffect) {
    auto s = test::newImages();
    auto bytes = recordBytes(s->flashMono);
    ASSERT_EQ(bytes.size(), 913488u);
    const std::vector<std::uint8_t> head = {1, 0, 1, 0, 0, 32, 16, 0, 0};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    // Bytes 9 to 22 are zero, then a length byte 5 precedes the text Empty.
    for (int i = 9; i < 9 + 14; ++i) EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(bytes[23], 5);
    EXPECT_EQ(std::memcmp(&bytes[24], "Empty", 5), 0);
    // The rest of the 270 bytes from offset 9 stays zero.
    for (int i = 29; i < 9 + 270; ++i) ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(bytes[70409], 0);
}

TEST(NewImage, HeadersColourModesAndMask) {
    auto s = test::newImages();
    EXPECT_EQ(s->colorMode(), kModeColor);
    EXPECT_EQ(s->flashMono.Color, 0);
    EXPECT_EQ(s->flashDual.Color, 1);
    EXPECT_EQ(s->flashcolor.Color, 2);
    EXPECT_EQ(s->VornMask.Mask_C1, 0x0000FFu);
    EXPECT_EQ(s->VornMask.Mask_C2, 0x00FF00u);
    EXPECT_TRUE(s->VornMask.Red);
    EXPECT_TRUE(s->VornMask.Green);
    EXPECT_FALSE(s->VornMask.Blue);
}

TEST(NewImage, SlotDefaultsPerMode) {
    auto s = test::newImages();
    EXPECT_EQ(s->flashMono.logo[63].sizeX, 128);
    EXPECT_EQ(s->flashMono.logo[63].sizeY, 64);
    // Mono stores rate before frames, the others frames before rate.
    const auto& m = recordBytes(s->flashMono.anim[29]);
    EXPECT_EQ(m[0], 64);
    EXPECT_EQ(m[1], 32);
    EXPECT_EQ(m[2], 25);
    EXPECT_EQ(m[3], 1);
    const auto& d = recordBytes(s->flashDual.anim[14]);
    EXPECT_EQ(d[2], 1);
    EXPECT_EQ(d[3], 25);
    const auto& c = recordBytes(s->flashcolor.anim[9]);
    EXPECT_EQ(c[2], 1);
    EXPECT_EQ(c[3], 25);
}

TEST(NewImage, DualTailPadIsZero) {
    auto s = test::newImages();
    auto bytes = recordBytes(s->flashDual);
    ASSERT_EQ(bytes.size(), 929768u);
    // The last 4 bytes of the dual image are pad and start at zero.
    for (int i = 929764; i < 929768; ++i) EXPECT_EQ(bytes[i], 0);
}

TEST(NewImage, ResetLeavesWhatItMustNotTouch) {
    auto s = test::newImages();
    // As if a file had been read: a drawing in dual slot 30, long effect texts,
    // pad bytes and `empty` set, glyphs drawn.
    s->flashDual.logo[30].dataC1[7] = 0xAB;
    s->flashDual.logo[30].sizeX = 17;
    s->flashDual.logo[3].dataC2[0] = 0xFF;
    s->flashDual.effect[4].text[0] = 12;
    std::memcpy(s->flashDual.effect[4].text + 1, "Hello world!", 12);
    s->flashDual.empty = 9;
    s->flashDual.pad70409 = 7;
    s->flashDual.pad929764[3] = 8;
    s->flashDual.font64[1].data[200][63] = ~0ull;
    s->flashMono.logo[0].data[0] = 0x55;
    // Only the dual image is reset.
    resetImage(*s, kModeDual);

    EXPECT_EQ(s->flashDual.logo[30].dataC1[7], 0xAB);
    EXPECT_EQ(s->flashDual.logo[30].sizeX, 17);
    // Logo 3 is cleared while logo 30 keeps its drawing and size, so a reset leaves some logo
    // slots as they were.
    EXPECT_EQ(s->flashDual.logo[3].dataC2[0], 0);
    // The effect text gets length 5 and Empty, but the bytes after the new text keep the old tail.
    EXPECT_EQ(s->flashDual.effect[4].text[0], 5);
    EXPECT_EQ(std::memcmp(s->flashDual.effect[4].text + 1, "Empty", 5), 0);
    EXPECT_EQ(std::memcmp(s->flashDual.effect[4].text + 7, "world!", 6), 0);
    EXPECT_EQ(s->flashDual.empty, 9);
    EXPECT_EQ(s->flashDual.pad70409, 7);
    EXPECT_EQ(s->flashDual.pad929764[3], 8);
    // Glyph data is cleared, while the pad bytes and empty keep the values set above.
    EXPECT_EQ(s->flashDual.font64[1].data[200][63], 0u);
    EXPECT_EQ(s->flashMono.logo[0].data[0], 0x55);  // other images untouched
    EXPECT_EQ(s->colorMode(), kModeDual);
}

TEST(NewImage, EveryBankGetsSizesAndKeyTables) {
    auto s = test::newImages();
    // Every bank is square at its size, has no widths yet and has its key and control tables
    // filled.
    auto check = [](const auto& bank, int n) {
        EXPECT_EQ(bank.sizeX, n);
        EXPECT_EQ(bank.sizeY, n);
        EXPECT_EQ(bank.width[65], 0);
        EXPECT_EQ(bank.key[65], u'A');
        EXPECT_EQ(bank.control[65], 2);
    };
    for (const auto& b : s->flashcolor.font8) check(b, 8);
    for (const auto& b : s->flashcolor.font16) check(b, 16);
    for (const auto& b : s->flashcolor.font32) check(b, 32);
    for (const auto& b : s->flashcolor.font64) check(b, 64);
}

TEST(KeyTables, EntriesFromTheRuleAndItsExceptions) {
    struct Case {
        int code;
        char16_t key;
        int control;
    };
    // Each row gives code, key and control. The samples take the ends of each run, such as 1 and
    // 9, 10 and 18, 65 and 90, plus single codes where the rule has exceptions, such as 87.
    const Case cases[] = {
        {0, 0, 0},           {1, u'\u0104', 3},   {9, u'\u017B', 3},   {10, u'\u0105', 1},  {18, u'\u017C', 1},
        {19, 0, 0},          {31, 0, 0},          {32, u' ', 0},       {34, u'\'', 0},      {65, u'A', 2},
        {87, u'w', 2},       {90, u'Z', 2},       {97, u'a', 0},       {126, u'~', 0},      {127, 0, 0},
        {128, u'\u00C7', 0}, {176, u'\u2591', 0}, {212, u'\u00D4', 0}, {224, u'\u03B1', 0}, {248, u'\u2248', 0},
        {254, u'\u25A0', 0}, {255, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultPolishKey[c.code], c.key) << c.code;
        EXPECT_EQ(ControlPolishKey[c.code], c.control) << c.code;
    }
}
