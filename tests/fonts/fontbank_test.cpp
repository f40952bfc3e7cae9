/*
 * Tests the glyph and bank helpers: how a glyph row's bits map to pixels and stored bytes, that
 * the size table matches the struct layouts, and how bank records and whole bank arrays are copied
 * to and from byte spans across colour modes.
 */
#include "fonts/fontbank.h"

#include "image/newimage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace vorn;

TEST(FontBank, RowBitsAndStoredBytes) {
    auto s = FlashState::create();
    auto& f16 = s->flashMono.font16[0];
    // Row 0x8001 is stored low byte first, as 0x01 then 0x80; bit 15 is pixel x=0 and bit 0 is
    // x=15.
    setGlyphRow(f16, 3, 0, 0x8001);
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&f16.data[3][0]);
    EXPECT_EQ(raw[0], 0x01);
    EXPECT_EQ(raw[1], 0x80);
    EXPECT_TRUE(glyphPixel(f16, 3, 0, 0));
    EXPECT_TRUE(glyphPixel(f16, 3, 15, 0));
    EXPECT_FALSE(glyphPixel(f16, 3, 1, 0));

    auto& f8 = s->flashMono.font8[0];
    // In an 8-pixel row, 0x80 is pixel x=0 alone.
    setGlyphRow(f8, 0, 0, 0x80);
    EXPECT_TRUE(glyphPixel(f8, 0, 0, 0));
    for (int x = 1; x < 8; ++x) EXPECT_FALSE(glyphPixel(f8, 0, x, 0));

    auto& f64 = s->flashMono.font64[1];
    // A 64-pixel row is 8 bytes, low byte first, so pixel 0 is the top bit of byte 7 and pixel 63
    // the low bit of byte 0.
    setGlyphPixel(f64, 255, 0, 63, true);
    const auto* r64 = reinterpret_cast<const std::uint8_t*>(&f64.data[255][63]);
    EXPECT_EQ(std::vector<std::uint8_t>(r64, r64 + 8), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80}));
    setGlyphPixel(f64, 255, 0, 63, false);
    setGlyphPixel(f64, 255, 63, 63, true);
    EXPECT_EQ(std::vector<std::uint8_t>(r64, r64 + 8), (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(FontBank, SizesAddUpAndTableMatchesLayouts) {
    EXPECT_EQ(8 * 3076 + 4 * 9220 + 2 * 33796 + 2 * 132104, 393288);
    // Each table offset must equal offsetof of the font array in its layout, so a layout change
    // that moves an array fails here.
    EXPECT_EQ(kFontSizes[0].offsetInFlash, int(offsetof(sflashMono, font8)));
    EXPECT_EQ(kFontSizes[3].offsetInFlash, int(offsetof(sflashColor, font64)));
    EXPECT_EQ(kFontSizes[2].offsetInZRB, int(offsetof(sflashMonoZRB, font32)));
    EXPECT_EQ(kFontSizes[1].offsetInWLT, int(offsetof(sflashColorWLT, font16)));
    EXPECT_EQ(kFontSizes[3].offsetInFonts, int(offsetof(sfonts, font64)));
    EXPECT_EQ(kFontSizes[1].recordBytes, int(sizeof(sfont16)));
}

TEST(FontBank, BankAndArrayCopiesRoundTripWithPadBytes) {
    auto s = FlashState::create();
    resetImage(*s, kModeDual);
    sfont16* banks = activeBanks<sfont16>(*s);
    ASSERT_EQ(banks, s->flashDual.font16);
    banks[2].pad259 = 0xEE;
    banks[2].sizeY = 0;  // any byte value travels unchanged
    // The raw record bytes carry pad259 and any sizeY value unchanged.
    std::vector<std::uint8_t> file(recordBytes(banks[2]).begin(), recordBytes(banks[2]).end());

    auto t = FlashState::create();
    t->setColorMode(kModeDual);
    replaceLeadingBytes(recordBytes(t->flashDual.font16[2]), file);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), recordBytes(t->flashDual.font16[2]).begin()));

    // A short file replaces only its leading bytes.
    const std::vector<std::uint8_t> shortFile(10, 0x11);
    // The return value is the count of bytes replaced: 10 from a 10-byte file, which reach bank
    // 0's sizeY but not bank 2.
    EXPECT_EQ(replaceLeadingBytes(bankArrayBytes(activeBanks<sfont16>(*t)), shortFile), 10u);
    EXPECT_EQ(t->flashDual.font16[0].sizeY, 0x11);
    EXPECT_EQ(t->flashDual.font16[2].pad259, 0xEE);

    sfonts all{};
    copyActiveFontsTo(*s, all);
    EXPECT_EQ(all.font16[2].pad259, 0xEE);
    // Moving the fonts from dual to mono through sfonts keeps every byte, pads included.
    s->setColorMode(kModeMono);
    copyFontsToActive(all, *s);
    EXPECT_EQ(std::memcmp(s->flashMono.font8, all.font8, sizeof all.font8), 0);
    EXPECT_EQ(std::memcmp(s->flashMono.font64, all.font64, sizeof all.font64), 0);
    EXPECT_EQ(s->flashMono.font16[2].pad259, 0xEE);
}

TEST(FontBank, InvalidModeHasNoBanks) {
    auto s = FlashState::create();
    // 3 is no valid mode, so there are no banks and the image span is empty.
    s->VornColor = 3;
    EXPECT_EQ(activeBanks<sfont8>(*s), nullptr);
    EXPECT_TRUE(activeImageBytes(*s).empty());
}
