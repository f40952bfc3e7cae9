/*
 * Tests the conversion between a logo or animation slot's bit planes and a QImage in mono, dual
 * and colour modes. Rendering reads the slot's size bytes and planes and ORs one colour for each
 * lit bit. Packing writes a picture back, keeping the bits inside it and lighting every bit right
 * of it or below it. Planes are read as bands of 8-pixel columns, one byte per row, with the most
 * significant bit leftmost. Byte snapshots of the whole active image show that a pack touches only
 * its own slot and frame, and out-of-range modes, slots, frames and sizes leave the bitmap as
 * given, clamp it or make it null.
 */
#include "editors/slotcodec.h"

#include "image/bitmap.h"
#include "image/imagetraits.h"
#include "image/newimage.h"
#include "support/newimages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

using namespace vorn;

namespace {

// Reads one pixel of a 128x64 logo plane, where each 8-pixel column band is 64 consecutive bytes.
// For (11,9) it reads byte 1*64+9 = 73 at bit 7-3 = 4, the mask 0b00010000.
bool bitOf(const std::uint8_t* plane, int x, int y) { return (plane[(x / 8) * 64 + y] >> (7 - x % 8)) & 1; }

// A fixed pattern of bytes: neighbouring bytes differ, and so do the planes of one pixel.
std::uint8_t patternByte(std::size_t i) {
    // Only the spread of values matters to the tests; no result is compared against fixed byte
    // values from this function.
    const std::uint32_t x = std::uint32_t(i) * 0x9E3779B1u;
    return std::uint8_t((x >> 24) ^ (x >> 9));
}

// The colour each plane shows: mono, dual (the default masks), colour.
const std::vector<TColor> kPlaneColours[3] = {{0xFFFFFF}, {0x0000FF, 0x00FF00}, {0x0000FF, 0x00FF00, 0xFF0000}};

// Renders, packs and renders again slot `nr` of the active image at every size its record
// allows; an animation slot uses frame 0, 1, ... 49, 0, ... in turn. Before each round the area
// takes the pattern's bytes again, so every size starts from an unrepeated picture.
// `expected` follows the whole image as each step must leave it.
template <class Slot>
void roundTripEverySize(FlashState& s, int nr, Slot& slot, std::span<const std::uint8_t> pattern,
                        std::vector<std::uint8_t>& expected) {
    // A slot type counts as an animation when it has a member named rate, so one template serves
    // both record kinds.
    constexpr bool anim = requires(Slot & a) { a.rate; };
    // An animation frame is 8 column bytes by 32 rows (64x32 pixels) and a logo is 16 by 64
    // (128x64); colBytes*rows is one plane's bytes for one frame.
    constexpr int colBytes = anim ? 8 : 16, rows = anim ? 32 : 64;
    const auto planes = planesOf(slot);
    // VornColor indexes the table directly, so mode values 0, 1 and 2 must mean mono, dual and
    // colour.
    const std::vector<TColor>& colours = kPlaneColours[std::size_t(s.VornColor)];
    const std::span<const std::uint8_t> image = activeImageBytes(std::as_const(s));
    // Offsets into the active image index pattern and expected, which are copies of that image, at
    // the same place as a slot byte.
    const auto offsetOf = [&](const void* p) { return static_cast<const std::uint8_t*>(p) - image.data(); };
    const auto* slotBytes = reinterpret_cast<const std::uint8_t*>(&slot);
    const auto slotAt = offsetOf(&slot);
    int frame = 0;
    const auto render = [&](QImage& bmp) {
        if constexpr (anim)
            AnimMakeBitmap(s, bmp, nr, frame);
        else
            LogoMakeBitmap(s, bmp, nr);
    };
    const auto pack = [&](const QImage& bmp) {
        if constexpr (anim)
            AnimMakeRAW(s, bmp, nr, frame);
        else
            LogoMakeRAW(s, bmp, nr);
    };
    // The frame advances once per size and wraps at kAnimFrames, so successive sizes land on
    // different frames; for a logo base stays 0 whatever the frame is.
    for (int w = 8; w <= 8 * colBytes; ++w)
        for (int h = 8; h <= rows; ++h, frame = (frame + 1) % kAnimFrames) {
            // The text is built on demand so a failure names the size and frame of its own round.
            const auto where = [&] {
                testing::Message m;
                m << "mode " << int(s.VornColor) << (anim ? ", animation " : ", logo ") << w << "x" << h;
                if (anim) m << ", frame " << frame;
                return m;
            };
            // This is the byte offset of the frame inside each plane, since a plane holds all
            // frames back to back.
            const int base = anim ? frame * kFramePlaneBytes : 0;
            // The previous round lit bits outside its picture, so this frame's area is reset from
            // the pattern in both the slot and expected.
            for (std::uint8_t* plane : planes) {
                const auto at = offsetOf(plane + base);
                std::copy_n(pattern.begin() + at, colBytes * rows, plane + base);
                std::copy_n(pattern.begin() + at, colBytes * rows, expected.begin() + at);
            }
            slot.sizeX = expected[std::size_t(offsetOf(&slot.sizeX))] = std::uint8_t(w);
            slot.sizeY = expected[std::size_t(offsetOf(&slot.sizeY))] = std::uint8_t(h);

            QImage first, second;
            render(first);
            ASSERT_EQ(first.size(), QSize(w, h)) << where();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // The wanted colour is the OR of the colours of every lit plane; in dual mode
                    // both planes lit give 0x0000FF | 0x00FF00 = 0x00FFFF.
                    TColor want = 0;
                    for (std::size_t i = 0; i < planes.size(); ++i)
                        if ((planes[i][base + (x / 8) * rows + y] >> (7 - x % 8)) & 1) want |= colours[i];
                    ASSERT_EQ(getPixel(first, x, y), want) << where() << ", pixel " << x << "," << y;
                }

            pack(first);
            // The picture's bits stay; those right of it and below it become lit.
            for (const std::uint8_t* plane : planes)
                for (int c = 0; c < colBytes; ++c)
                    for (int y = 0; y < rows; ++y) {
                        // For w=12, h=10, column byte c=1 covers x 8..15, so k=4..7 give 0x0F, and
                        // every row y>=10 gets 0xFF.
                        std::uint8_t outside = 0;
                        for (int k = 0; k < 8; ++k)
                            if (8 * c + k >= w || y >= h) outside |= std::uint8_t(0x80 >> k);
                        expected[std::size_t(offsetOf(plane + base + c * rows + y))] |= outside;
                    }
            // Only the slot's own bytes are compared here; bytes outside it are checked once at
            // the end of the test.
            const auto diff = std::mismatch(slotBytes, slotBytes + sizeof(Slot), expected.begin() + slotAt);
            ASSERT_TRUE(diff.first == slotBytes + sizeof(Slot)) << where() << ", byte " << diff.first - slotBytes;

            // Rendering the packed planes must give the first picture back exactly, so nothing
            // inside the picture was lost.
            render(second);
            ASSERT_EQ(second, first) << where();
        }
}

}  // namespace

// A 12x10 picture in logo slot 5 keeps its bits through a pack, every other bit of the 128x64
// plane becomes lit, and the size bytes stay.
TEST(SlotCodec, MonoLogoRoundTripLightsEverythingOutsideThePicture) {
    auto s = test::newImages(kModeMono);
    slogo& slot = s->flashMono.logo[5];
    slot.sizeX = 12;
    slot.sizeY = 10;
    slot.data[0 * 64 + 3] = 0b10100000;  // (0,3) and (2,3)
    slot.data[1 * 64 + 9] = 0b00010000;  // (11,9)
    QImage bmp;
    LogoMakeBitmap(*s, bmp, 5);
    ASSERT_EQ(bmp.size(), QSize(12, 10));
    EXPECT_EQ(getPixel(bmp, 0, 3), 0xFFFFFFu);
    EXPECT_EQ(getPixel(bmp, 1, 3), 0u);
    EXPECT_EQ(getPixel(bmp, 11, 9), 0xFFFFFFu);

    // The copy is taken before packing so the bits expected inside the picture come from the old
    // planes.
    const slogo before = slot;
    LogoMakeRAW(*s, bmp, 5);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool expected = (x >= 12 || y >= 10) ? true : bitOf(before.data, x, y);
            ASSERT_EQ(bitOf(slot.data, x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(slot.sizeX, 12);
    EXPECT_EQ(slot.sizeY, 10);
}

// Each row gives the colour drawn at (9,4), the mode's plane count, which planes must hold a lit
// bit and the colour rendered back; 0xFF0000 in dual mode lights neither plane and renders black.
TEST(SlotCodec, PackingRulesPerMode) {
    struct Case {
        ColorMode mode;
        TColor pixel;
        int planes;
        bool lit[3];
        TColor rendered;
    };
    const Case cases[] = {
        {kModeMono, 0x000000, 1, {false}, 0x000000},
        {kModeMono, 0x000001, 1, {true}, 0xFFFFFF},
        {kModeDual, 0x0000FF, 2, {true, false}, 0x0000FF},
        {kModeDual, 0x00FF00, 2, {false, true}, 0x00FF00},
        {kModeDual, 0x00FFFF, 2, {true, true}, 0x00FFFF},
        {kModeDual, 0xFF0000, 2, {false, false}, 0x000000},
        {kModeColor, 0x010101, 3, {true, true, true}, 0xFFFFFF},
        {kModeColor, 0xFF00FF, 3, {true, false, true}, 0xFF00FF},
    };
    for (const Case& c : cases) {
        auto s = test::newImages(c.mode);
        QImage bmp = makeBitmap(128, 64);
        setPixel(bmp, 9, 4, c.pixel);
        LogoMakeRAW(*s, bmp, 1);
        const std::uint8_t* planes[3] = {};
        if (c.mode == kModeMono) planes[0] = s->flashMono.logo[1].data;
        if (c.mode == kModeDual) {
            planes[0] = s->flashDual.logo[1].dataC1;
            planes[1] = s->flashDual.logo[1].dataC2;
        }
        if (c.mode == kModeColor) {
            planes[0] = s->flashcolor.logo[1].dataR;
            planes[1] = s->flashcolor.logo[1].dataG;
            planes[2] = s->flashcolor.logo[1].dataB;
        }
        for (int i = 0; i < c.planes; ++i) {
            EXPECT_EQ(bitOf(planes[i], 9, 4), c.lit[i])
                << "mode " << storedMode(c.mode) << " pixel " << c.pixel << " plane " << i;
            // Pixel (8,4) shares byte 1*64+4 with (9,4), at bit 7 against bit 6, and must stay
            // dark.
            EXPECT_FALSE(bitOf(planes[i], 8, 4));
        }
        QImage back;
        LogoMakeBitmap(*s, back, 1);
        EXPECT_EQ(getPixel(back, 9, 4), c.rendered) << "mode " << storedMode(c.mode);
    }
}

TEST(SlotCodec, FramePackTouchesOnlyItsFrame) {
    auto s = test::newImages(kModeColor);
    sanimcolor& slot = s->flashcolor.anim[2];
    slot.sizeX = 20;
    slot.frames = 7;
    const sanimcolor before = slot;
    QImage bmp = makeBitmap(64, 32);
    bmp.fill(Qt::red);
    // Packs a 64x32 all-red picture into frame 3 of animation slot 2.
    AnimMakeRAW(*s, bmp, 2, 3);
    // A frame pack must leave the first four bytes of the record as they were.
    EXPECT_EQ(std::memcmp(&slot, &before, 4), 0);
    for (int f = 0; f < 50; ++f) {
        const bool changed = f == 3;
        // Each frame takes 256 bytes of a plane; only frame 3 of the red plane may differ, and the
        // green plane stays because red has no green.
        EXPECT_EQ(std::memcmp(slot.dataR + f * 256, before.dataR + f * 256, 256) != 0, changed) << f;
        EXPECT_EQ(std::memcmp(slot.dataG + f * 256, before.dataG + f * 256, 256), 0) << f;
    }
    QImage back;
    AnimMakeBitmap(*s, back, 2, 3);
    // The width follows sizeX 20, and the corner (19,31) reads back as 0x0000FF, the red plane's
    // colour.
    EXPECT_EQ(back.size(), QSize(20, 32));
    EXPECT_EQ(getPixel(back, 19, 31), 0x0000FFu);
}

TEST(SlotCodec, InvalidModeSlotOrOversizedRecordsAreSafe) {
    auto s = test::newImages(kModeMono);
    s->VornColor = 5;
    QImage bmp = makeBitmap(3, 4);
    // With no valid mode the bitmap keeps its 3x4 size, and the pack leaves the first plane byte
    // at 0.
    LogoMakeBitmap(*s, bmp, 0);
    EXPECT_EQ(bmp.size(), QSize(3, 4));
    LogoMakeRAW(*s, makeBitmap(1, 1), 0);
    EXPECT_EQ(s->flashMono.logo[0].data[0], 0);

    s->setColorMode(kModeMono);
    // Slot 64 and frame 50 lie outside their ranges; the bitmap keeps its 3x4 size.
    LogoMakeBitmap(*s, bmp, 64);  // no such slot
    AnimMakeBitmap(*s, bmp, 0, 50);
    EXPECT_EQ(bmp.size(), QSize(3, 4));

    s->flashMono.logo[63].sizeX = 255;
    s->flashMono.logo[63].sizeY = 200;
    // Oversized records are held to 128x64 for a logo and 64 wide for an animation, and a height
    // of 0 gives a null image.
    LogoMakeBitmap(*s, bmp, 63);
    EXPECT_EQ(bmp.size(), QSize(128, 64));
    s->flashMono.anim[29].sizeX = 200;
    AnimMakeBitmap(*s, bmp, 29, 49);
    EXPECT_EQ(bmp.size(), QSize(64, 32));
    s->flashMono.anim[29].sizeY = 0;
    AnimMakeBitmap(*s, bmp, 29, 0);
    EXPECT_TRUE(bmp.isNull());
}

TEST(SlotCodec, RenderPackRenderKeepsThePictureAtEverySizeInEveryMode) {
    for (const ColorMode mode : {kModeMono, kModeDual, kModeColor}) {
        auto s = test::newImages(mode);
        const std::span<std::uint8_t> image = activeImageBytes(*s);
        // Every byte of the active image gets a pattern value, so a stray write anywhere shows as
        // a mismatch against expected.
        for (std::size_t i = 0; i < image.size(); ++i) image[i] = patternByte(i);
        const std::vector<std::uint8_t> pattern(image.begin(), image.end());
        std::vector<std::uint8_t> expected = pattern;
        // The last slots: a write past them would land in what follows them.
        withActiveImage(*s, [&](auto& img) {
            const int logo = int(std::size(img.logo)) - 1, anim = int(std::size(img.anim)) - 1;
            roundTripEverySize(*s, logo, img.logo[logo], pattern, expected);
            // An ASSERT inside roundTripEverySize returns only from that call, so the animation
            // round is skipped once the logo round has failed fatally.
            if (!testing::Test::HasFatalFailure()) roundTripEverySize(*s, anim, img.anim[anim], pattern, expected);
        });
        if (testing::Test::HasFatalFailure()) return;
        // Nothing else changed: no other slot, no frame left alone, no size, rate or frame count.
        const auto diff = std::mismatch(image.begin(), image.end(), expected.begin());
        EXPECT_TRUE(diff.first == image.end()) << "mode " << int(mode) << ": byte " << diff.first - image.begin();
    }
}
